/*
 * Keeps every default as one row of a single SQLite table, keyed by suite and key, with a kind
 * column that says which DefaultsValue alternative the value column holds. Each UserDefaults
 * handle owns a Store with its own connection. set() and removeObject() go through Store::write,
 * reads go through object() and Store::run, and the typed readers convert what object() returns.
 * The Store's refusal decides what still works: with no connection every call is refused, and with
 * a read-only one only writes are.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/Console.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/SqliteFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <mutex>
#include <sqlite3.h>

namespace foundation {

namespace {

// The kind column: how the value column is to be read, numbered after the
// alternatives of DefaultsValue.
enum class Kind : int { data = 1, text = 2, real = 3, boolean = 4, integer = 5, json = 6 };

// The standard defaults are the suite with no name; suite() refuses that name.
constexpr std::string_view standardSuiteName;

// The composite key lets upsertSql's ON CONFLICT clause replace a key's row within its suite. The
// value column has no declared type, so it keeps blobs, text, reals and integers as they were
// bound.
constexpr std::string_view defaultsSchema =
    "CREATE TABLE IF NOT EXISTS defaults ("
    " suite TEXT NOT NULL, key TEXT NOT NULL, kind INTEGER NOT NULL, value,"
    " PRIMARY KEY (suite, key))";

// from_chars accepts no leading spaces and no trailing text, so " 1" and "1x" give nothing, while
// "1e3" gives 1000.
std::optional<double> parseNumber(const std::string& text) {
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

// Data, JSON and text that is not a number all give 0; true gives 1.
double numberOf(const DefaultsValue& value) {
    if (const auto* real = std::get_if<double>(&value))
        return *real;
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return static_cast<double>(*integer);
    if (const auto* boolean = std::get_if<bool>(&value))
        return *boolean ? 1 : 0;
    if (const auto* text = std::get_if<std::string>(&value))
        return parseNumber(*text).value_or(0);
    return 0;
}

} // namespace

// Each Store has its own connection, so the mutex only orders threads that share one handle; other
// handles and processes rely on SQLite's locking.
struct UserDefaults::Store {
    std::mutex mutex;
    sqlite3* db = nullptr;
    // Why writes are not stored: the database could not be opened, or only for reading.
    std::optional<Error> refusal;

    // Ends in one of three states: no connection with refusal set, a read-only connection with
    // refusal set, or a writable connection with no refusal. run() relies on refusal being set
    // whenever db is null.
    explicit Store(const std::filesystem::path& path) {
        auto opened =
            openSqliteFile(path, defaultsSchema, "UserDefaults: the preferences database");
        if (!opened) {
            refusal = opened.error().prefixed("cannot open ");
            consolePrint("UserDefaults: " + refusal->message +
                         "; values set in this run are not stored");
            return;
        }
        db = opened.value().db;
        if (opened.value().access == SqliteAccess::readOnly)
            refusal = Error{ErrorKind::permissionDenied, path.string() + " can only be read"};
    }
    // sqlite3_close does nothing with a null pointer, so a Store whose open failed needs no check
    // here.
    ~Store() { sqlite3_close(db); }

    // Runs one statement with the suite and key bound to ?1 and ?2 and the rest
    // bound by `bind`; `row` sees each result row. Answers why it failed.
    Result<void> run(const char* sql, std::string_view suite, std::string_view key,
                     const std::function<void(sqlite3_stmt*)>& bind,
                     const std::function<void(sqlite3_stmt*)>& row) {
        std::lock_guard lock(mutex);
        // With no connection, the stored refusal is the answer. A read-only connection still runs
        // statements, which is how values are read from a file that can only be read.
        if (!db)
            return *refusal;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
            return Error{sqlite3_errmsg(db)};
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since the views need not end in a null
        // character and may not outlive the statement.
        sqlite3_bind_text(statement, 1, suite.data(), static_cast<int>(suite.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (bind)
            bind(statement);
        int code;
        // Steps until SQLite stops returning rows. Any final code other than SQLITE_DONE becomes
        // the error, and the statement is finalized either way.
        while ((code = sqlite3_step(statement)) == SQLITE_ROW)
            if (row)
                row(statement);
        Result<void> outcome;
        if (code != SQLITE_DONE)
            outcome = Error{sqlite3_errmsg(db)};
        sqlite3_finalize(statement);
        return outcome;
    }

    // Runs a statement that changes the database; a change that is not stored is
    // reported on the console, naming the key.
    bool write(const char* sql, std::string_view suite, std::string_view key,
               const std::function<void(sqlite3_stmt*)>& bind, const char* what) {
        // A refusal skips the statement entirely, so a read-only database never tries a write, and
        // the console line gives the refusal's message.
        auto outcome = refusal ? Result<void>(*refusal) : run(sql, suite, key, bind, nullptr);
        if (outcome)
            return true;
        consolePrint("UserDefaults: cannot " + std::string(what) + " the value for \"" +
                     std::string(key) + "\": " + outcome.error().message);
        return false;
    }
};

std::filesystem::path UserDefaults::databasePath() {
    return homeSubdirectory("Library/Preferences") / "defaults.sqlite";
}

std::shared_ptr<UserDefaults> UserDefaults::standard() {
    // A function-local static is created once, on the first call, even when threads race to it;
    // every caller then shares this one handle and its connection.
    static const auto defaults = std::make_shared<UserDefaults>(
        ConstructionKey(), std::string(standardSuiteName), std::make_unique<Store>(databasePath()));
    return defaults;
}

std::shared_ptr<UserDefaults> UserDefaults::suite(std::string suiteName) {
    // The empty name belongs to the standard defaults, so refusing it keeps a suite from reading
    // or writing the standard values.
    if (suiteName.empty())
        return nullptr;
    return std::make_shared<UserDefaults>(ConstructionKey(), std::move(suiteName),
                                          std::make_unique<Store>(databasePath()));
}

UserDefaults::UserDefaults(ConstructionKey, std::string suiteName, std::unique_ptr<Store> store)
    : m_suiteName(std::move(suiteName)), m_store(std::move(store)) {
}

UserDefaults::~UserDefaults() = default;

namespace {

constexpr const char* upsertSql =
    "INSERT INTO defaults (suite, key, kind, value) VALUES (?1, ?2, ?3, ?4)"
    " ON CONFLICT (suite, key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

} // namespace

bool UserDefaults::set(std::string_view key, const DefaultsValue& value) {
    // The kind is the variant index plus one, so DefaultsValue must keep the order of its
    // alternatives: a string, at index 1, is stored with kind 2 and read back as text. Reordering
    // them would misread every stored row.
    const auto kind = static_cast<Kind>(value.index() + 1);
    const auto bind = [&](sqlite3_stmt* statement) {
        sqlite3_bind_int(statement, 3, static_cast<int>(kind));
        std::visit(
            [&](const auto& held) {
                using Held = std::decay_t<decltype(held)>;
                // The last branch covers both bool and int64_t, bound as 64-bit integers, so true
                // is stored as 1; JSON is stored as its printed text.
                if constexpr (std::is_same_v<Held, Data>)
                    sqlite3_bind_blob(statement, 4, held.data(), static_cast<int>(held.size()),
                                      SQLITE_TRANSIENT);
                else if constexpr (std::is_same_v<Held, std::string>)
                    bindText(statement, 4, held);
                else if constexpr (std::is_same_v<Held, double>)
                    sqlite3_bind_double(statement, 4, held);
                else if constexpr (std::is_same_v<Held, Json>)
                    bindText(statement, 4, printJson(held));
                else
                    sqlite3_bind_int64(statement, 4, static_cast<sqlite3_int64>(held));
            },
            value);
    };
    // The upsert replaces kind and value together, so a key whose value changes type keeps a
    // single row.
    return m_store->write(upsertSql, m_suiteName, key, bind, "store");
}

bool UserDefaults::set(std::string_view key, const Data& value) {
    return set(key, DefaultsValue(std::in_place_type<Data>, value));
}
bool UserDefaults::set(std::string_view key, std::string value) {
    return set(key, DefaultsValue(std::in_place_type<std::string>, std::move(value)));
}
bool UserDefaults::set(std::string_view key, double value) {
    return set(key, DefaultsValue(std::in_place_type<double>, value));
}
bool UserDefaults::set(std::string_view key, bool value) {
    return set(key, DefaultsValue(std::in_place_type<bool>, value));
}
bool UserDefaults::set(std::string_view key, std::int64_t value) {
    return set(key, DefaultsValue(std::in_place_type<std::int64_t>, value));
}
bool UserDefaults::setObject(std::string_view key, const Json& value) {
    return set(key, DefaultsValue(std::in_place_type<Json>, value));
}

bool UserDefaults::removeObject(std::string_view key) {
    return m_store->write("DELETE FROM defaults WHERE suite = ?1 AND key = ?2", m_suiteName, key,
                          nullptr, "remove");
}

std::optional<DefaultsValue> UserDefaults::object(std::string_view key) const {
    std::optional<DefaultsValue> value;
    const auto read = [&](sqlite3_stmt* statement) {
        // The value is fetched as a blob first, then its size; a NULL value gives a null pointer,
        // which is read as empty.
        const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, 1));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, 1));
        const std::string_view text(reinterpret_cast<const char*>(bytes), bytes ? size : 0);
        // An unknown kind leaves value empty, and so does stored JSON that does not parse.
        switch (static_cast<Kind>(sqlite3_column_int(statement, 0))) {
        case Kind::data:
            value.emplace(std::in_place_type<Data>, bytes, bytes ? size : 0);
            break;
        case Kind::text:
            value.emplace(std::in_place_type<std::string>, text);
            break;
        case Kind::real:
            value.emplace(std::in_place_type<double>, sqlite3_column_double(statement, 1));
            break;
        case Kind::boolean:
            value.emplace(std::in_place_type<bool>, sqlite3_column_int64(statement, 1) != 0);
            break;
        case Kind::integer:
            value.emplace(std::in_place_type<std::int64_t>, sqlite3_column_int64(statement, 1));
            break;
        case Kind::json:
            if (auto json = parseJson(text, {}))
                value.emplace(std::in_place_type<Json>, std::move(json).value());
            break;
        }
    };
    // A failed read is printed only when a connection exists; a store that never opened has
    // already said so once, and every read would repeat it.
    if (auto found = m_store->run("SELECT kind, value FROM defaults WHERE suite = ?1 AND key = ?2",
                                  m_suiteName, key, nullptr, read);
        !found && m_store->db)
        consolePrint("UserDefaults: cannot read the value for \"" + std::string(key) +
                     "\": " + found.error().message);
    return value;
}

std::optional<Data> UserDefaults::data(std::string_view key) const {
    auto value = object(key);
    // A value of any other kind reads as absent and is never converted.
    if (auto* data = value ? std::get_if<Data>(&*value) : nullptr)
        return std::move(*data);
    return std::nullopt;
}

std::optional<std::string> UserDefaults::string(std::string_view key) const {
    auto value = object(key);
    if (auto* text = value ? std::get_if<std::string>(&*value) : nullptr)
        return std::move(*text);
    return std::nullopt;
}

std::optional<Json> UserDefaults::json(std::string_view key) const {
    auto value = object(key);
    if (auto* json = value ? std::get_if<Json>(&*value) : nullptr)
        return std::move(*json);
    return std::nullopt;
}

double UserDefaults::doubleValue(std::string_view key) const {
    const auto value = object(key);
    return value ? numberOf(*value) : 0;
}

std::int64_t UserDefaults::integer(std::string_view key) const {
    const auto value = object(key);
    if (!value)
        return 0;
    // A stored integer is returned as it is, without the trip through double that would round
    // values beyond 2^53.
    if (const auto* integer = std::get_if<std::int64_t>(&*value))
        return *integer;
    // The cast truncates toward zero, so 2.9 and "2.9" give 2 and -3.7 gives -3. 2^63 itself is
    // refused because it does not fit, while -2^63 is accepted.
    const double number = numberOf(*value);
    // Out-of-range and not-a-number values have no integer reading.
    if (!std::isfinite(number) || number >= 0x1p63 || number < -0x1p63)
        return 0;
    return static_cast<std::int64_t>(number);
}

bool UserDefaults::boolValue(std::string_view key) const {
    const auto value = object(key);
    if (!value)
        return false;
    // Text is compared without regard to case, so "YES" and "True" read as true. Other text falls
    // through to numberOf, where "0.5" reads as true and "no", which is not a number, reads as
    // false.
    if (const auto* text = std::get_if<std::string>(&*value)) {
        std::string lower(*text);
        std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
            return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        });
        if (lower == "yes" || lower == "true")
            return true;
    }
    return numberOf(*value) != 0;
}

} // namespace foundation
