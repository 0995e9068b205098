//===- platform/foundation/SqliteFile.h - The platform's SQLite files ------===//
//
// User defaults and the photo library keep SQLite files in the home, shared by
// every process of the program. They open them alike: a 10-second busy timeout and
// a write-ahead journal so processes can share the file, a quick integrity check,
// then the caller's own setup (pragmas and schema).
//
// A damaged file (not a database, or failing the check) is never thrown away: it
// is moved aside with its journal files as "<file>.corrupt-<seconds>", the
// console says so in one line beginning with `description`, and a new file is
// started in its place.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <filesystem>
#include <sqlite3.h>
#include <string_view>

namespace foundation {

struct SqliteOpenResult {
    sqlite3* db = nullptr; // null when the file could not be opened
    int code = SQLITE_OK;  // the failing step's result code otherwise
};

// `description` names the file for people, for example "Photos: the library database".
SqliteOpenResult openSqliteFile(const std::filesystem::path& file, std::string_view setupSql,
                                std::string_view description);

} // namespace foundation
