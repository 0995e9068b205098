#include "platform/foundation/SqliteFile.h"

#include "platform/foundation/Console.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <random>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace foundation {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto busyTimeout = std::chrono::milliseconds(10000);
constexpr auto longestPause = std::chrono::milliseconds(100);

int primary(int code) {
    return code & 0xFF;
}

bool isDamage(int code) {
    return primary(code) == SQLITE_NOTADB || primary(code) == SQLITE_CORRUPT;
}

bool isContention(int code) {
    return primary(code) == SQLITE_BUSY || primary(code) == SQLITE_LOCKED;
}

// Reading would succeed where writing does not: the file, its folder or the
// medium is read-only.
bool isWriteRefusal(int code) {
    return primary(code) == SQLITE_READONLY || primary(code) == SQLITE_CANTOPEN ||
           primary(code) == SQLITE_PERM;
}

ErrorKind kindOf(int code) {
    switch (primary(code)) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ErrorKind::busy;
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
        return ErrorKind::permissionDenied;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return ErrorKind::corrupt;
    case SQLITE_IOERR:
    case SQLITE_FULL:
        return ErrorKind::io;
    default:
        return ErrorKind::failed;
    }
}

// Runs `step` until it answers something other than contention or the busy
// timeout has passed, pausing a little longer (with some jitter, so processes
// that collided do not collide again) between tries.
int retryingWhileBusy(const std::function<int()>& step) {
    thread_local std::minstd_rand jitter{std::random_device{}()};
    const auto deadline = Clock::now() + busyTimeout;
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        const int code = step();
        if (!isContention(code) || Clock::now() >= deadline)
            return code;
        std::this_thread::sleep_for(pause + std::chrono::microseconds(jitter() % 1000));
        pause = std::min(pause * 2, longestPause);
    }
}

int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// SQLITE_OK when PRAGMA quick_check reports no damage.
int checkIntegrity(sqlite3* db) {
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
    return healthy ? SQLITE_OK : SQLITE_CORRUPT;
}

// Answers the failing step's result code, SQLITE_OK when the database is usable.
int prepareDatabase(sqlite3* db, const std::string& setupSql) {
    if (const int code = exec(db, "PRAGMA journal_mode=WAL"))
        return code;
    if (const int code = checkIntegrity(db))
        return code;
    return exec(db, setupSql.c_str());
}

struct Attempt {
    sqlite3* db = nullptr;
    int code = SQLITE_OK;
};

Attempt attemptOpen(const std::string& name, int flags,
                    const std::function<int(sqlite3*)>& prepare) {
    Attempt attempt;
    attempt.code =
        sqlite3_open_v2(name.c_str(), &attempt.db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (attempt.code == SQLITE_OK) {
        sqlite3_busy_timeout(attempt.db, static_cast<int>(busyTimeout.count()));
        attempt.code = retryingWhileBusy([&] { return prepare(attempt.db); });
    }
    if (attempt.code != SQLITE_OK) {
        sqlite3_close(attempt.db);
        attempt.db = nullptr;
    }
    return attempt;
}

Attempt openForWriting(const std::filesystem::path& file, const std::string& setupSql) {
    return attemptOpen(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                       [&](sqlite3* db) { return prepareDatabase(db, setupSql); });
}

// A URI naming the file, so that query parameters can be given.
std::string uriFor(const std::filesystem::path& file, const char* parameters) {
    std::string uri = "file:";
    for (const char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            constexpr char digits[] = "0123456789ABCDEF";
            uri += '%';
            uri += digits[static_cast<unsigned char>(c) >> 4];
            uri += digits[c & 0x0F];
        } else {
            uri += c;
        }
    }
    return uri + "?" + parameters;
}

// A write-ahead database in a folder nobody may write to has no shared-memory
// file and cannot make one (SQLite refuses it as CANTOPEN or READONLY_CANTINIT);
// it then opens as immutable, which is what such a folder guarantees.
Attempt openForReading(const std::filesystem::path& file) {
    Attempt attempt;
    for (const char* parameters : {"mode=ro", "immutable=1"}) {
        attempt = attemptOpen(uriFor(file, parameters), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                              checkIntegrity);
        if (primary(attempt.code) != SQLITE_CANTOPEN && primary(attempt.code) != SQLITE_READONLY)
            break;
    }
    return attempt;
}

// Holds "<file>.lock" exclusively while it lives, so that processes open the file
// one at a time: a process must never set aside a file that another one is
// opening, whose connection would then work on the file set aside through the
// journal files of the new one. Without a lock file (a read-only folder) nothing
// can be set aside, and the opening goes ahead unlocked.
class OpeningLock {
public:
    explicit OpeningLock(const std::filesystem::path& file) {
        auto lockFile = file;
        lockFile += ".lock";
        m_fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (m_fd < 0)
            m_fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
        while (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~OpeningLock() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpeningLock(const OpeningLock&) = delete;
    OpeningLock& operator=(const OpeningLock&) = delete;

private:
    int m_fd = -1;
};

// Moves the damaged database and its journal files aside under one new name,
// never over an earlier one set aside in the same second; the journal files go
// first, so none started for a new database is ever taken along.
std::optional<std::filesystem::path> keepAside(const std::filesystem::path& file) {
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    for (int number = 1; number < 1000; ++number) {
        auto aside = file;
        aside += ".corrupt-" + std::to_string(stamp);
        if (number > 1)
            aside += "-" + std::to_string(number);
        std::error_code ignored;
        if (std::filesystem::exists(aside, ignored))
            continue;
        for (const char* suffix : {"-wal", "-shm"}) {
            auto journal = file, journalAside = aside;
            journal += suffix;
            journalAside += suffix;
            std::filesystem::rename(journal, journalAside, ignored);
        }
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
            return aside;
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

Error openingError(const std::filesystem::path& file, int code) {
    return {kindOf(code), file.string() + " (" + sqlite3_errstr(code) + ")"};
}

} // namespace

Result<OpenedSqliteFile> openSqliteFile(const std::filesystem::path& file,
                                        std::string_view setupSql, std::string_view description) {
    const std::string setup(setupSql);
    OpenedSqliteFile opened;
    const OpeningLock lock(file);
    auto attempt = openForWriting(file, setup);
    if (isDamage(attempt.code)) {
        opened.setAside = keepAside(file);
        if (opened.setAside) {
            consolePrint(std::string(description) + " " + file.string() +
                         " is damaged; it was kept as " + opened.setAside->string() +
                         " and a new one started");
            attempt = openForWriting(file, setup);
        }
    }
    std::error_code ignored;
    if (isWriteRefusal(attempt.code) && std::filesystem::is_regular_file(file, ignored)) {
        const auto reading = openForReading(file);
        if (reading.db)
            attempt = reading;
    }
    if (!attempt.db)
        return openingError(file, attempt.code);
    opened.db = attempt.db;
    if (sqlite3_db_readonly(opened.db, "main") == 1) {
        opened.access = SqliteAccess::readOnly;
        consolePrint(std::string(description) + " " + file.string() +
                     " can only be read; changes are not kept");
    }
    return opened;
}

} // namespace foundation
