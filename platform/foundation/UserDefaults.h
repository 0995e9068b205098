//===- platform/foundation/UserDefaults.h - Small persistent settings ------===//
//
// User defaults keep small values by key: data, text, doubles, Booleans,
// integers and JSON objects. The standard defaults belong to the program; a
// suite is a named set of defaults that other programs may share (the share
// extension's app group), kept apart from the standard ones and from other
// suites.
//
// All suites live in one SQLite database, Library/Preferences/defaults.sqlite
// under the home folder, in WAL mode with a busy timeout, so several processes
// can read and write the same suite, and open it together (SqliteFile.h); every
// write is one transaction and nothing is cached, so a read always sees the
// latest committed value. A damaged database is reported once on the console,
// kept aside as "defaults.sqlite.corrupt-<time>", and replaced by an empty one.
//
// Nothing is ever held in memory in place of the database. A database that can
// only be read (a read-only folder or home) serves its stored values; one that
// cannot be opened at all is said so on the console when the defaults are made,
// and reads answer nothing. Either way, every write then answers false and
// says on the console that the value was not stored, as does any other write
// that fails, so no part of the program believes a setting was kept when it was
// not. Callers that have nothing better to do may ignore the answer: the console
// has already told the person.
//
// Reading: data(), string() and json() answer absent unless the key holds that
// kind. The numeric readers follow the platform's convention and answer 0 /
// false for a missing key; they convert between doubles, integers and Booleans
// and parse text that is a number ("true" and "yes" read as true).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Data.h"
#include "platform/foundation/JsonReading.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace foundation {

using DefaultsValue = std::variant<Data, std::string, double, bool, std::int64_t, Json>;

class UserDefaults {
    struct Store;
    // Only standard() and suite() make defaults.
    struct ConstructionKey {
        explicit ConstructionKey() = default;
    };

public:
    static std::shared_ptr<UserDefaults> standard();
    // A new handle on the named suite; null for an empty name.
    static std::shared_ptr<UserDefaults> suite(std::string suiteName);
    static std::filesystem::path databasePath();

    UserDefaults(ConstructionKey, std::string suiteName, std::unique_ptr<Store> store);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // Writes answer whether the change was stored.
    bool set(std::string_view key, const Data& value);
    bool set(std::string_view key, std::string value);
    bool set(std::string_view key, const char* value) { return set(key, std::string(value)); }
    bool set(std::string_view key, double value);
    bool set(std::string_view key, bool value);
    bool set(std::string_view key, std::int64_t value);
    bool set(std::string_view key, int value) { return set(key, std::int64_t{value}); }
    bool set(std::string_view key, const DefaultsValue& value);
    bool setObject(std::string_view key, const Json& value);
    bool removeObject(std::string_view key);

    std::optional<DefaultsValue> object(std::string_view key) const;
    std::optional<Data> data(std::string_view key) const;
    std::optional<std::string> string(std::string_view key) const;
    std::optional<Json> json(std::string_view key) const;
    double doubleValue(std::string_view key) const;
    bool boolValue(std::string_view key) const;
    std::int64_t integer(std::string_view key) const;

private:
    std::string m_suiteName;
    std::unique_ptr<Store> m_store;
};

} // namespace foundation
