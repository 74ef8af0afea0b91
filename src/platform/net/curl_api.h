// The libcurl entry points the platform calls, loaded from the library when
// a service first goes online (CurlUser::use), so a run that never downloads
// neither loads libcurl nor the two dozen libraries under it (TLS, Kerberos,
// LDAP, SSH...) that the dynamic linker would otherwise map and relocate at
// every start.
#pragma once
#include <curl/curl.h>

#include <string>

namespace tr {

struct CurlApi {
  decltype(&::curl_global_init) global_init = nullptr;
  decltype(&::curl_global_cleanup) global_cleanup = nullptr;
  decltype(&::curl_easy_init) easy_init = nullptr;
  decltype(&::curl_easy_setopt) easy_setopt = nullptr;
  decltype(&::curl_easy_perform) easy_perform = nullptr;
  decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&::curl_easy_strerror) easy_strerror = nullptr;
  decltype(&::curl_multi_init) multi_init = nullptr;
  decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&::curl_multi_perform) multi_perform = nullptr;
  decltype(&::curl_multi_info_read) multi_info_read = nullptr;
};

// Opens libcurl and fills `api`; the handle to close with closeCurl, or null
// with `why` naming the library and what failed.
void* openCurl(CurlApi& api, std::string& why);
void closeCurl(void* library);

}  // namespace tr
