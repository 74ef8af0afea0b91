// Moving a damaged preferences file out of the way so a fresh one can take
// its place while the old bytes stay on disk for anyone who wants them back.
#pragma once
#include <cstdint>
#include <string>

namespace tr {

// Renames FILE to FILE.corrupt-<unixTime> and its -wal/-shm companions, when
// present, to the same name plus -wal/-shm. Should that name already be taken
// (two failures in one second), ".2", ".3", ... is appended first. Returns
// false with *error set when FILE itself cannot be renamed; *movedTo gets the
// new name of FILE on success. Links are moved as links, never followed.
bool moveCorruptAside(const std::string& file, int64_t unixTime, std::string* movedTo, std::string* error);

// The first of FILE, FILE-wal and FILE-shm that is a symbolic link, with
// where it points ("" when none is). SQLite would follow such a link and
// keep the store wherever it leads, outside the data folder.
std::string linkedStorePath(const std::string& file, std::string* target);

}  // namespace tr
