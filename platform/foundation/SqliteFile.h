//===- platform/foundation/SqliteFile.h - The platform's SQLite files ------===//
//
// User defaults and the photo library keep SQLite files in the home, shared by
// every process of the program. They open them alike: a 10-second busy timeout and
// a write-ahead journal so processes can share the file, a quick integrity check,
// then the caller's own setup (pragmas and schema).
//
// Opening holds up under contention. Processes open a file one at a time, each
// holding "<file>.lock" (flock(2)) while it opens, checks and perhaps sets the
// file aside. SQLite also answers "database is locked" at once, without waiting
// on the busy timeout, when a connection switches the journal mode while another
// uses the file; every step of opening is therefore retried with a growing pause
// until the busy timeout has passed.
//
// A file the program may read but not write (a read-only folder or file, a home
// on a read-only medium) is opened read-only, without the caller's setup: its
// stored content stays readable and every write fails. The console says so once.
//
// A damaged file (not a database, or failing the check) is never thrown away: it
// is moved aside with its journal files as "<file>.corrupt-<seconds>" (with "-2",
// "-3"... after it should that name be taken), the console says so in one line
// beginning with `description`, a new file is started in its place, and the
// caller learns where the old one went.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"

#include <filesystem>
#include <optional>
#include <sqlite3.h>
#include <string_view>

namespace foundation {

enum class SqliteAccess { readWrite, readOnly };

struct OpenedSqliteFile {
    sqlite3* db = nullptr; // the caller closes it
    SqliteAccess access = SqliteAccess::readWrite;
    // Where a damaged file found at the path was moved before a new one was started.
    std::optional<std::filesystem::path> setAside;
};

// `description` names the file for people, for example "Photos: the library database".
// The error's message names the file and SQLite's reason.
Result<OpenedSqliteFile> openSqliteFile(const std::filesystem::path& file,
                                        std::string_view setupSql, std::string_view description);

} // namespace foundation
