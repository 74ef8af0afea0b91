// Addresses as they may appear in the log: no user name or password, no
// query and no fragment, for any scheme (each may carry a key or a
// secret). The log runs every line through scrubAddressesIn, so a caller
// cannot forget; scrubAddress is for one address a caller prints itself.
#pragma once
#include <string>
#include <string_view>

namespace tr {

// "ftp://user:secret@host:21/x?key=K#f" -> "ftp://host:21/x". An address
// without "//" ("mailto:a@b?subject=S", "market:details?id=X") keeps its
// scheme and path but loses the query and fragment. Text with no scheme
// comes back as it is.
std::string scrubAddress(std::string_view address);

// Every "scheme://..." in free text (up to a space, quote or bracket) scrubbed.
std::string scrubAddressesIn(std::string_view text);

}  // namespace tr
