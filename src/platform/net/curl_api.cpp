/*
 * Opens libcurl at run time and looks up each entry point by name. The caller gets either a handle
 * with a full table or null; when a symbol is missing the library is closed again.
 */
#include "platform/net/curl_api.h"

#include <dlfcn.h>

namespace tr {
namespace {
constexpr const char* kLibrary = "libcurl.so.4";  // the soname of every libcurl 7 and 8
}  // namespace

void* openCurl(CurlApi& api, std::string& why) {
  void* lib = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* e = dlerror();
    why = std::string("cannot load ") + kLibrary + (e ? std::string(": ") + e : std::string());
    return nullptr;
  }
  bool ok = true;
  // The pointer types come from curl's own declarations, so the cast follows the field it fills.
  // Only the first missing name is kept in the message.
  auto bind = [&](auto& fn, const char* name) {
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
    if (!fn && ok) {
      ok = false;
      why = std::string(kLibrary) + " has no " + name;
    }
  };
  bind(api.global_init, "curl_global_init");
  bind(api.global_cleanup, "curl_global_cleanup");
  bind(api.easy_init, "curl_easy_init");
  bind(api.easy_setopt, "curl_easy_setopt");
  bind(api.easy_perform, "curl_easy_perform");
  bind(api.easy_getinfo, "curl_easy_getinfo");
  bind(api.easy_cleanup, "curl_easy_cleanup");
  bind(api.easy_strerror, "curl_easy_strerror");
  bind(api.multi_init, "curl_multi_init");
  bind(api.multi_cleanup, "curl_multi_cleanup");
  bind(api.multi_add_handle, "curl_multi_add_handle");
  bind(api.multi_remove_handle, "curl_multi_remove_handle");
  bind(api.multi_perform, "curl_multi_perform");
  bind(api.multi_info_read, "curl_multi_info_read");
  // The pointers already bound lead into the library being closed, so the table is reset with it.
  if (!ok) {
    dlclose(lib);
    api = CurlApi{};
    return nullptr;
  }
  return lib;
}

void closeCurl(void* library) {
  if (library) dlclose(library);
}

}  // namespace tr
