#include "platform/foundation/SqliteFile.h"

#include "platform/foundation/Console.h"

#include <chrono>
#include <string>

namespace foundation {

namespace {

constexpr int busyTimeoutMilliseconds = 10000;

bool isDamage(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Answers the failing step's result code, SQLITE_OK when the database is usable.
int prepareDatabase(sqlite3* db, std::string_view setupSql) {
    sqlite3_busy_timeout(db, busyTimeoutMilliseconds);
    if (const int code = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr))
        return code;
    bool healthy = true;
    const int checked = sqlite3_exec(
        db, "PRAGMA quick_check",
        [](void* result, int, char** values, char**) {
            if (!values[0] || std::string_view(values[0]) != "ok")
                *static_cast<bool*>(result) = false;
            return 0;
        },
        &healthy, nullptr);
    if (checked != SQLITE_OK)
        return checked;
    if (!healthy)
        return SQLITE_CORRUPT;
    return sqlite3_exec(db, std::string(setupSql).c_str(), nullptr, nullptr, nullptr);
}

SqliteOpenResult openDatabase(const std::filesystem::path& file, std::string_view setupSql) {
    SqliteOpenResult result;
    result.code = sqlite3_open_v2(
        file.c_str(), &result.db,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (result.code == SQLITE_OK)
        result.code = prepareDatabase(result.db, setupSql);
    if (result.code != SQLITE_OK) {
        sqlite3_close(result.db);
        result.db = nullptr;
    }
    return result;
}

// Moves the damaged database and its journal files aside under one new name.
std::filesystem::path keepAside(const std::filesystem::path& file) {
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    auto aside = file;
    aside += ".corrupt-" + std::to_string(stamp);
    std::error_code ignored;
    std::filesystem::rename(file, aside, ignored);
    for (const char* suffix : {"-wal", "-shm"}) {
        auto journal = file, journalAside = aside;
        journal += suffix;
        journalAside += suffix;
        std::filesystem::rename(journal, journalAside, ignored);
    }
    return aside;
}

} // namespace

SqliteOpenResult openSqliteFile(const std::filesystem::path& file, std::string_view setupSql,
                                std::string_view description) {
    auto opened = openDatabase(file, setupSql);
    if (isDamage(opened.code)) {
        const auto aside = keepAside(file);
        consolePrint(std::string(description) + " " + file.string() +
                     " is damaged; it was kept as " + aside.string() + " and a new one started");
        opened = openDatabase(file, setupSql);
    }
    return opened;
}

} // namespace foundation
