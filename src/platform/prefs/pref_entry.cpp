/*
 * Turns a value type into the word used in logs and listings.
 */
#include "platform/prefs/pref_entry.h"

namespace tr {

const char* prefTypeName(PrefType type) { return type == PrefType::Int ? "int" : "string"; }

}  // namespace tr
