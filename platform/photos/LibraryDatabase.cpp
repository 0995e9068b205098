/*
 * Keeps the photo library's catalogue in SQLite. The read functions each build one SELECT, which a
 * predicate can narrow to one fixed column compared with = to a bound value. apply runs a whole
 * DatabaseChanges through ChangeApplier inside one transaction. Each function that uses the
 * connection first takes m_mutex, so calls on one object never interleave, and writes go through
 * inTransaction, which holds the lock from BEGIN to COMMIT or ROLLBACK. Statement finalises every
 * prepared statement on each return path. createAsset, deleteAsset, markInFlight and
 * forgetInFlight together keep originals_in_flight in step with files written or removed outside
 * the database.
 */
#include "platform/photos/LibraryDatabase.h"

#include "platform/foundation/SqliteFile.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <sqlite3.h>

namespace photos::detail {

namespace {

using foundation::Error;
using foundation::Result;

constexpr int schemaVersion = 2;

// IF NOT EXISTS lets open run this on an existing file unchanged. The cascades on memberships work
// only because open also turns foreign_keys on. AUTOINCREMENT keeps collection ids from being
// reused, so ordering by c.id gives creation order. UNIQUE on file_name keeps two assets from
// sharing one original.
constexpr const char* schema = R"sql(
CREATE TABLE IF NOT EXISTS assets (
    id INTEGER PRIMARY KEY,
    local_identifier TEXT NOT NULL UNIQUE,
    creation_date INTEGER,
    pixel_width INTEGER NOT NULL,
    pixel_height INTEGER NOT NULL,
    media_type INTEGER NOT NULL,
    file_name TEXT NOT NULL UNIQUE);
CREATE TABLE IF NOT EXISTS collections (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    local_identifier TEXT NOT NULL UNIQUE,
    title TEXT,
    type INTEGER NOT NULL,
    subtype INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS memberships (
    collection_id INTEGER NOT NULL REFERENCES collections(id) ON DELETE CASCADE,
    asset_id INTEGER NOT NULL REFERENCES assets(id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    PRIMARY KEY (collection_id, asset_id));
CREATE INDEX IF NOT EXISTS memberships_by_position ON memberships(collection_id, position);
CREATE INDEX IF NOT EXISTS memberships_by_asset ON memberships(asset_id);
CREATE TABLE IF NOT EXISTS originals_in_flight (file_name TEXT PRIMARY KEY);
)sql";

// sqlite3_errmsg describes the connection's most recent failure, so this must be called before any
// other call on the connection replaces that message.
Error sqliteError(sqlite3* db, const std::string& what) {
    return Error{"Photos: " + what + ": " + sqlite3_errmsg(db)};
}

// A prepared statement, finalised when the scope ends.
class Statement {
public:
    // With -1, SQLite reads the SQL up to its terminating NUL. The result is kept for prepared(),
    // which callers check before stepping.
    Statement(sqlite3* db, const char* sql) {
        m_code = sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepared() const { return m_code == SQLITE_OK; }
    // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary string may be bound. The
    // explicit length keeps any embedded NUL characters.
    Statement& bind(int index, const std::string& text) {
        sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int index, std::int64_t value) {
        sqlite3_bind_int64(m_statement, index, value);
        return *this;
    }
    Statement& bindNull(int index) {
        sqlite3_bind_null(m_statement, index);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return sqlite3_step(m_statement); }
    // clear_bindings sets every parameter back to NULL, so a reused statement never carries a
    // value over from the previous row.
    void reset() {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }

    // A NULL column gives an empty string here, so callers that must tell NULL from empty check
    // isNull first, as collections does for the title.
    std::string text(int column) const {
        const auto* value = sqlite3_column_text(m_statement, column);
        return value ? reinterpret_cast<const char*>(value) : std::string();
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    bool isNull(int column) const {
        return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
    }

private:
    sqlite3_stmt* m_statement = nullptr;
    int m_code;
};

// Dates are stored as whole microseconds, and duration_cast truncates any finer part toward zero,
// so a round trip can drop it.
std::int64_t microsecondsSinceEpoch(Date date) {
    return std::chrono::duration_cast<std::chrono::microseconds>(date.time_since_epoch()).count();
}

Date dateFromMicroseconds(std::int64_t microseconds) {
    return Date(
        std::chrono::duration_cast<Date::duration>(std::chrono::microseconds(microseconds)));
}

// The column a predicate's key compares, for the keys each kind of object knows.
Result<std::string> collectionColumn(const Predicate& predicate) {
    // Both title keys map to the one title column. Only fixed column names ever enter the SQL
    // text, and the predicate's value is always bound as a parameter.
    if (predicate.key() == "title" || predicate.key() == "localizedTitle")
        return std::string("c.title");
    if (predicate.key() == "localIdentifier")
        return std::string("c.local_identifier");
    return Error{"Photos: albums cannot be fetched with the predicate \"" + predicate.format() +
                 "\""};
}

// Assets can be filtered only by local identifier; every other key gives an error that quotes the
// predicate.
Result<std::string> assetColumn(const Predicate& predicate) {
    if (predicate.key() == "localIdentifier")
        return std::string("a.local_identifier");
    return Error{"Photos: assets cannot be fetched with the predicate \"" + predicate.format() +
                 "\""};
}

// The order here fixes the column indices 0 to 5 that assetRowFrom reads.
constexpr const char* assetColumns = "a.local_identifier, a.creation_date, a.pixel_width, "
                                     "a.pixel_height, a.media_type, a.file_name";

// A NULL creation_date leaves creationDate empty. The integers are narrowed from 64 bits with
// static_cast.
AssetRow assetRowFrom(const Statement& statement) {
    AssetRow row;
    row.localIdentifier = statement.text(0);
    if (!statement.isNull(1))
        row.creationDate = dateFromMicroseconds(statement.integer(1));
    row.pixelWidth = static_cast<int>(statement.integer(2));
    row.pixelHeight = static_cast<int>(statement.integer(3));
    row.mediaType = static_cast<AssetMediaType>(statement.integer(4));
    row.fileName = statement.text(5);
    return row;
}

// Runs a statement that answers asset rows; `bind` fills its parameters.
Result<std::vector<AssetRow>> queryAssets(sqlite3* db, const std::string& sql,
                                          const std::function<void(Statement&)>& bind) {
    // Callers hold m_mutex. Any step result other than SQLITE_ROW or SQLITE_DONE discards the rows
    // read so far and answers an error.
    Statement statement(db, sql.c_str());
    if (!statement.prepared())
        return sqliteError(db, "cannot read the assets");
    bind(statement);
    std::vector<AssetRow> rows;
    int code;
    while ((code = statement.step()) == SQLITE_ROW)
        rows.push_back(assetRowFrom(statement));
    if (code != SQLITE_DONE)
        return sqliteError(db, "cannot read the assets");
    return rows;
}

// Runs the statements of one change inside an open transaction.
class ChangeApplier {
public:
    // Applies the parts in a fixed order: albums, then assets, then additions, then asset
    // deletions, then album deletions. This lets an addition name an album or asset created
    // earlier in the same change. The first failure returns at once, and inTransaction's rollback
    // undoes the steps already run.
    explicit ChangeApplier(sqlite3* db) : m_db(db) {}

    Result<std::vector<std::string>> apply(const DatabaseChanges& changes) {
        for (const auto& creation : changes.createdCollections) {
            if (auto created = createCollection(creation); !created)
                return created.error();
        }
        for (const auto& row : changes.createdAssets) {
            if (auto created = createAsset(row); !created)
                return created.error();
        }
        for (const auto& addition : changes.additions) {
            if (auto added = addAssets(addition); !added)
                return added.error();
        }
        // File names are collected in deletion order for the caller, since the originals
        // themselves are not touched here.
        std::vector<std::string> deletedFiles;
        for (const auto& identifier : changes.deletedAssets) {
            auto fileName = deleteAsset(identifier);
            if (!fileName)
                return fileName.error();
            deletedFiles.push_back(std::move(fileName).value());
        }
        for (const auto& identifier : changes.deletedCollections) {
            if (auto deleted = deleteCollection(identifier); !deleted)
                return deleted.error();
        }
        return deletedFiles;
    }

private:
    // A statement that failed to prepare is reported like one that failed to step. Anything but
    // SQLITE_DONE, including a returned row, counts as failure.
    Result<void> run(Statement& statement, const std::string& what) {
        if (!statement.prepared() || statement.step() != SQLITE_DONE)
            return sqliteError(m_db, what);
        return {};
    }

    // New albums are always stored with type album and subtype albumRegular. A local identifier
    // that is already in use breaks the UNIQUE constraint, so the insert fails.
    Result<void> createCollection(const CollectionCreation& creation) {
        Statement insert(m_db, "INSERT INTO collections (local_identifier, title, type, subtype)"
                               " VALUES (?1, ?2, ?3, ?4)");
        insert.bind(1, creation.localIdentifier)
            .bind(2, creation.title)
            .bind(3, static_cast<std::int64_t>(AssetCollectionType::album))
            .bind(4, static_cast<std::int64_t>(AssetCollectionSubtype::albumRegular));
        return run(insert, "cannot create the album \"" + creation.title + "\"");
    }

    // A duplicate local identifier or file name makes the insert fail. On success, the note for
    // the file in originals_in_flight is removed in the same transaction, so the row and the
    // note's removal commit together or not at all.
    Result<void> createAsset(const AssetRow& row) {
        Statement insert(m_db, "INSERT INTO assets (local_identifier, creation_date, pixel_width,"
                               " pixel_height, media_type, file_name)"
                               " VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        insert.bind(1, row.localIdentifier);
        if (row.creationDate)
            insert.bind(2, microsecondsSinceEpoch(*row.creationDate));
        else
            insert.bindNull(2);
        insert.bind(3, std::int64_t{row.pixelWidth})
            .bind(4, std::int64_t{row.pixelHeight})
            .bind(5, static_cast<std::int64_t>(row.mediaType))
            .bind(6, row.fileName);
        if (auto added = run(insert, "cannot add the asset " + row.localIdentifier); !added)
            return added;
        Statement landed(m_db, "DELETE FROM originals_in_flight WHERE file_name = ?1");
        landed.bind(1, row.fileName);
        return run(landed, "cannot add the asset " + row.localIdentifier);
    }

    // The table name is one of the literals callers pass and goes into the SQL text; the
    // identifier is bound. SQLITE_DONE on the first step means there is no such row, which is
    // reported as "does not exist".
    Result<std::int64_t> rowId(const char* table, const std::string& identifier, const char* kind) {
        const auto sql = std::string("SELECT id FROM ") + table + " WHERE local_identifier = ?1";
        Statement select(m_db, sql.c_str());
        if (!select.prepared())
            return sqliteError(m_db, std::string("cannot look up the ") + kind);
        select.bind(1, identifier);
        const int code = select.step();
        if (code == SQLITE_ROW)
            return select.integer(0);
        if (code == SQLITE_DONE)
            return Error{std::string("Photos: the ") + kind + " " + identifier + " does not exist"};
        return sqliteError(m_db, std::string("cannot look up the ") + kind);
    }

    // A missing album fails before any membership is written. A missing asset part-way through
    // fails the whole change through the rollback.
    Result<void> addAssets(const CollectionAddition& addition) {
        auto collection = rowId("collections", addition.collectionIdentifier, "album");
        if (!collection)
            return collection.error();
        // The aggregate SELECT always yields one row, whose position is one past the album's
        // highest. For example, positions 1, 2 and 5 give 6, and an empty album gives 1. OR IGNORE
        // skips an asset already in the album, which keeps its old position.
        Statement insert(m_db,
                         "INSERT OR IGNORE INTO memberships (collection_id, asset_id, position)"
                         " SELECT ?1, ?2, COALESCE(MAX(position), 0) + 1"
                         " FROM memberships WHERE collection_id = ?1");
        for (const auto& identifier : addition.assetIdentifiers) {
            auto asset = rowId("assets", identifier, "asset");
            if (!asset)
                return asset.error();
            // Reset rewinds the statement and clears its parameters, so both values are bound
            // again for each asset.
            insert.reset();
            insert.bind(1, collection.value()).bind(2, asset.value());
            if (auto added = run(insert, "cannot add an asset to an album"); !added)
                return added;
        }
        return {};
    }

    // RETURNING yields the deleted row's file_name. SQLITE_DONE on the first step means no asset
    // had the identifier. The second step must reach SQLITE_DONE for the delete to finish. The
    // cascade removes the asset's memberships.
    Result<std::string> deleteAsset(const std::string& identifier) {
        Statement remove(m_db,
                         "DELETE FROM assets WHERE local_identifier = ?1 RETURNING file_name");
        if (!remove.prepared())
            return sqliteError(m_db, "cannot delete the asset " + identifier);
        remove.bind(1, identifier);
        const int code = remove.step();
        if (code == SQLITE_DONE)
            return Error{"Photos: the asset " + identifier + " does not exist"};
        if (code != SQLITE_ROW)
            return sqliteError(m_db, "cannot delete the asset " + identifier);
        auto fileName = remove.text(0);
        if (remove.step() != SQLITE_DONE)
            return sqliteError(m_db, "cannot delete the asset " + identifier);
        // OR IGNORE lets a file that is already noted as in flight be noted again without failing.
        Statement leaving(m_db,
                          "INSERT OR IGNORE INTO originals_in_flight (file_name) VALUES (?1)");
        leaving.bind(1, fileName);
        VELMORA_TRY(run(leaving, "cannot delete the asset " + identifier));
        return fileName;
    }

    // The id is looked up first so that a missing album is an error rather than a delete of
    // nothing. The cascade removes its memberships but leaves the assets.
    Result<void> deleteCollection(const std::string& identifier) {
        auto collection = rowId("collections", identifier, "album");
        if (!collection)
            return collection.error();
        Statement remove(m_db, "DELETE FROM collections WHERE id = ?1");
        remove.bind(1, collection.value());
        return run(remove, "cannot delete the album " + identifier);
    }

    sqlite3* m_db;
};

} // namespace

// foreign_keys must be set on each connection for the cascades to work, so it goes in the setup
// together with the schema and the version.
Result<std::unique_ptr<LibraryDatabase>> LibraryDatabase::open(const std::filesystem::path& file) {
    const auto setup = std::string("PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;") + schema +
                       "PRAGMA user_version=" + std::to_string(schemaVersion) + ";";
    auto opened = foundation::openSqliteFile(file, setup, "Photos: the library database");
    if (!opened)
        return opened.error().prefixed("Photos: cannot open the library database ");
    // The object takes ownership of the connection and closes it in its destructor.
    return std::make_unique<LibraryDatabase>(opened.value().db);
}

LibraryDatabase::LibraryDatabase(sqlite3* db) : m_db(db) {
}

LibraryDatabase::~LibraryDatabase() {
    sqlite3_close(m_db);
}

// BEGIN IMMEDIATE takes the write lock at the start, so a competing writer makes this fail before
// work runs rather than part-way through. When work fails its own error is kept. When COMMIT
// fails, the message is read before ROLLBACK can replace it.
template <typename T>
Result<T> LibraryDatabase::inTransaction(const std::function<Result<T>()>& work) {
    std::lock_guard lock(m_mutex);
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return sqliteError(m_db, "cannot start a change");
    auto done = work();
    if (done && sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return done;
    auto error = done ? sqliteError(m_db, "cannot save the change") : done.error();
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return error;
}

Result<std::vector<std::string>> LibraryDatabase::apply(const DatabaseChanges& changes) {
    return inTransaction<std::vector<std::string>>(
        [&] { return ChangeApplier(m_db).apply(changes); });
}

// OR IGNORE makes noting a name twice harmless.
Result<void> LibraryDatabase::markInFlight(const std::vector<std::string>& fileNames) {
    return eachFileName("INSERT OR IGNORE INTO originals_in_flight (file_name) VALUES (?1)",
                        fileNames, "cannot note the originals being written");
}

// Deleting a name that has no note changes nothing and is not an error.
Result<void> LibraryDatabase::forgetInFlight(const std::vector<std::string>& fileNames) {
    return eachFileName("DELETE FROM originals_in_flight WHERE file_name = ?1", fileNames,
                        "cannot forget the originals no longer written");
}

// An empty list answers success without taking the lock or opening a transaction. Otherwise one
// prepared statement is reused for every name, and any failure rolls back every name in the list.
Result<void> LibraryDatabase::eachFileName(const char* sql,
                                           const std::vector<std::string>& fileNames,
                                           const std::string& what) {
    if (fileNames.empty())
        return {};
    return inTransaction<void>([&]() -> Result<void> {
        Statement statement(m_db, sql);
        if (!statement.prepared())
            return sqliteError(m_db, what);
        for (const auto& fileName : fileNames) {
            statement.reset();
            statement.bind(1, fileName);
            if (statement.step() != SQLITE_DONE)
                return sqliteError(m_db, what);
        }
        return {};
    });
}

// When subtype is any, ?2 = ?3 is true for every row, so the subtype is not filtered. Any other
// subtype makes the second test decide. A NULL title becomes an empty optional.
Result<std::vector<AssetCollection>>
LibraryDatabase::collections(AssetCollectionType type, AssetCollectionSubtype subtype,
                             const std::optional<Predicate>& predicate) {
    std::string sql = "SELECT c.local_identifier, c.title, c.type, c.subtype FROM collections c"
                      " WHERE c.type = ?1 AND (?2 = ?3 OR c.subtype = ?2)";
    if (predicate) {
        auto column = collectionColumn(*predicate);
        if (!column)
            return column.error();
        sql += " AND " + column.value() + " = ?4";
    }
    sql += " ORDER BY c.id";
    // The SQL is built before the lock is taken, because building it needs no connection.
    std::lock_guard lock(m_mutex);
    Statement select(m_db, sql.c_str());
    if (!select.prepared())
        return sqliteError(m_db, "cannot read the albums");
    select.bind(1, static_cast<std::int64_t>(type))
        .bind(2, static_cast<std::int64_t>(subtype))
        .bind(3, static_cast<std::int64_t>(AssetCollectionSubtype::any));
    if (predicate)
        select.bind(4, predicate->value());
    std::vector<AssetCollection> found;
    int code;
    while ((code = select.step()) == SQLITE_ROW) {
        std::optional<std::string> title;
        if (!select.isNull(1))
            title = select.text(1);
        found.emplace_back(select.text(0), std::move(title),
                           static_cast<AssetCollectionType>(select.integer(2)),
                           static_cast<AssetCollectionSubtype>(select.integer(3)));
    }
    if (code != SQLITE_DONE)
        return sqliteError(m_db, "cannot read the albums");
    return found;
}

// The query joins through the album's local identifier, so an unknown album answers an empty list
// rather than an error. Rows come in membership position order.
Result<std::vector<AssetRow>>
LibraryDatabase::assetsInCollection(const std::string& collectionIdentifier,
                                    const std::optional<Predicate>& predicate) {
    std::string sql = std::string("SELECT ") + assetColumns +
                      " FROM memberships m JOIN collections c ON c.id = m.collection_id"
                      " JOIN assets a ON a.id = m.asset_id WHERE c.local_identifier = ?1";
    if (predicate) {
        auto column = assetColumn(*predicate);
        if (!column)
            return column.error();
        sql += " AND " + column.value() + " = ?2";
    }
    sql += " ORDER BY m.position";
    std::lock_guard lock(m_mutex);
    return queryAssets(m_db, sql, [&](Statement& statement) {
        statement.bind(1, collectionIdentifier);
        if (predicate)
            statement.bind(2, predicate->value());
    });
}

// "creation_date IS NULL" is 0 for dated rows and 1 for undated ones, so dated assets come first,
// oldest to newest, with undated ones after them. Ties fall back to row id.
Result<std::vector<AssetRow>>
LibraryDatabase::allAssets(const std::optional<Predicate>& predicate) {
    std::string sql = std::string("SELECT ") + assetColumns + " FROM assets a";
    if (predicate) {
        auto column = assetColumn(*predicate);
        if (!column)
            return column.error();
        sql += " WHERE " + column.value() + " = ?1";
    }
    sql += " ORDER BY a.creation_date IS NULL, a.creation_date, a.id";
    std::lock_guard lock(m_mutex);
    return queryAssets(m_db, sql, [&](Statement& statement) {
        if (predicate)
            statement.bind(1, predicate->value());
    });
}

// Runs one query per identifier, so rows follow the order of the input. Unknown identifiers are
// skipped, and an identifier given twice gives its row twice.
Result<std::vector<AssetRow>>
LibraryDatabase::assetsWithIdentifiers(const std::vector<std::string>& localIdentifiers) {
    const auto sql =
        std::string("SELECT ") + assetColumns + " FROM assets a WHERE a.local_identifier = ?1";
    std::lock_guard lock(m_mutex);
    std::vector<AssetRow> rows;
    for (const auto& identifier : localIdentifiers) {
        auto found =
            queryAssets(m_db, sql, [&](Statement& statement) { statement.bind(1, identifier); });
        if (!found)
            return found.error();
        for (auto& row : std::move(found).value())
            rows.push_back(std::move(row));
    }
    return rows;
}

// Rows come in no stated order.
Result<std::vector<std::string>> LibraryDatabase::fileNames() {
    return column("SELECT file_name FROM assets");
}

Result<std::vector<std::string>> LibraryDatabase::inFlightFileNames() {
    return column("SELECT file_name FROM originals_in_flight");
}

// Every failure uses the "cannot read the assets" message, including reads of the in-flight list.
Result<std::vector<std::string>> LibraryDatabase::column(const char* sql) {
    std::lock_guard lock(m_mutex);
    Statement select(m_db, sql);
    if (!select.prepared())
        return sqliteError(m_db, "cannot read the assets");
    std::vector<std::string> names;
    int code;
    while ((code = select.step()) == SQLITE_ROW)
        names.push_back(select.text(0));
    if (code != SQLITE_DONE)
        return sqliteError(m_db, "cannot read the assets");
    return names;
}

} // namespace photos::detail
