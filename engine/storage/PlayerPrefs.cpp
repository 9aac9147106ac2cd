/*
 * Keeps one SQLite connection for the process and runs preference reads and writes through it.
 * Each of them takes the store's mutex, has OpenLocked supply a connection for the current data
 * directory, and runs one prepared statement; writes then notify StorageSync with the mutex still
 * held. SQLite failures surface as std::runtime_error, so a getter can throw as well as a setter.
 * A file that will not open is renamed out of the way, and a new one is tried once.
 */
#include "engine/storage/PlayerPrefs.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <mutex>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/StorageSync.h"

namespace engine {

namespace {

// The open database and the directory it lives in. Values keep SQLite's own type, so an integer
// and a string stored under the same key never read as each other.
struct Store {
    // Guards both fields below; functions whose names end in Locked expect the caller to hold it.
    // It is not recursive, so code running under it must not call back into PlayerPrefs.
    std::mutex mutex;
    sqlite3* db = nullptr;
    std::filesystem::path directory;
};

Store& GetStore() {
    static Store store;
    return store;
}

// The text comes from the connection's latest error, so call this straight after the failing
// SQLite call and before `db` is closed.
[[noreturn]] void Fail(sqlite3* db, const char* what) {
    throw std::runtime_error(std::string("preferences: ") + what + ": " + (db ? sqlite3_errmsg(db) : "no database"));
}

void CloseLocked(Store& store) {
    if (store.db) sqlite3_close(store.db);
    store.db = nullptr;
    store.directory.clear();
}

void Execute(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(db, sql);
}

// The database in `file`, its table ready; throws when it cannot be opened or read as one.
sqlite3* OpenFile(const std::string& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open can still hand back a handle that must be closed. Its message is copied
        // first, because closing frees the original.
        const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw std::runtime_error("preferences: cannot open " + file + ": " + message);
    }
    try {
        // A statement waits up to 5000 ms for another connection's lock before it fails as busy.
        sqlite3_busy_timeout(db, 5000);
        // Each statement is its own transaction; FULL syncs it to disk before the call returns.
        Execute(db, "PRAGMA synchronous = FULL");
        // `value` has no declared type, so SQLite converts nothing on insert: the string "12"
        // stays text, and the getters' typeof filters can tell it from the integer 12.
        Execute(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
        sqlite3_stmt* check = nullptr;
        // Opening reads little of the file, so damage may show only here. A sound database answers
        // with a single row, "ok"; otherwise the rows describe problems.
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) Fail(db, "quick_check");
        const bool ok = sqlite3_step(check) == SQLITE_ROW &&
                        std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
        sqlite3_finalize(check);
        if (!ok) throw std::runtime_error("preferences: " + file + " fails its integrity check");
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    return db;
}

// A damaged database would leave the app without preferences for good: it is moved aside, kept
// under a dated name for whoever wants to look, and the app starts with fresh ones.
// The name it was moved to; empty when it could not be moved.
std::string MoveAside(const std::filesystem::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const auto aside = file.string() + ".damaged-" + stamp;
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) return {};
    // SQLite pairs these files with a database by name. An old journal left behind could be
    // applied to the new database; renamed the same way, it stays with the old one.
    for (const char* companion : {"-journal", "-wal", "-shm"})
        if (std::filesystem::exists(file.string() + companion, ec))
            std::filesystem::rename(file.string() + companion, aside + companion, ec);
    return aside;
}

// The store's fields are set only after a successful open, so a throw leaves it closed and the
// next call tries again.
sqlite3* OpenLocked(Store& store) {
    const auto directory = PersistentData::Path();
    if (store.db && store.directory == directory) return store.db;
    CloseLocked(store);
    const auto file = directory / PlayerPrefs::kFileName;
    sqlite3* db = nullptr;
    try {
        db = OpenFile(file.string());
    } catch (const std::exception& e) {
        std::error_code ec;
        // Without a regular file there is nothing to move, as when the directory is missing, so
        // the original error goes to the caller.
        if (!std::filesystem::is_regular_file(file, ec)) throw;
        const auto aside = MoveAside(file);
        if (aside.empty()) throw;
        Log::Warning(std::string(e.what()) + "; it is kept as " + aside + " and the app starts with fresh preferences");
        db = OpenFile(file.string());
    }
    store.db = db;
    store.directory = directory;
    return db;
}

// One prepared statement with its parameters bound as text or integers, finalised on scope exit.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        // A throwing constructor runs no destructor, but a failed prepare leaves stmt_ null, so
        // there is nothing to finalise.
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) Fail(db, sql);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so `text` need not live until Step.
        // Parameter indexes start at 1.
        if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
            Fail(db_, "bind");
        return *this;
    }
    Statement& Bind(int index, int32_t value) {
        if (sqlite3_bind_int(stmt_, index, value) != SQLITE_OK) Fail(db_, "bind");
        return *this;
    }
    // True while a row is available.
    bool Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        Fail(db_, "step");
    }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

template <class Value>
void Set(const std::string& key, const Value& value) {
    auto& store = GetStore();
    std::lock_guard lock(store.mutex);
    // The temporary Statement is finalised at the end of this expression, so the row is committed
    // before AfterWrite runs.
    Statement(OpenLocked(store), "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)")
        .Bind(1, key)
        .Bind(2, value)
        .Step();
    StorageSync::AfterWrite();
}

}  // namespace

void PlayerPrefs::SetInt(const std::string& key, int32_t value) { Set(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }

int32_t PlayerPrefs::GetInt(const std::string& key, int32_t defaultValue) {
    auto& store = GetStore();
    std::lock_guard lock(store.mutex);
    // If the key holds the string "3", the type filter yields no row and GetInt(key, 5) returns 5.
    Statement query(OpenLocked(store), "SELECT value FROM prefs WHERE key = ?1 AND typeof(value) = 'integer'");
    query.Bind(1, key);
    return query.Step() ? sqlite3_column_int(query.get(), 0) : defaultValue;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto& store = GetStore();
    std::lock_guard lock(store.mutex);
    Statement query(OpenLocked(store), "SELECT value FROM prefs WHERE key = ?1 AND typeof(value) = 'text'");
    query.Bind(1, key);
    if (!query.Step()) return defaultValue;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0));
    // The length comes from SQLite rather than from a terminator, so embedded zero bytes survive.
    // It is asked for after the text, so that it counts that same representation.
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(query.get(), 0)));
}

bool PlayerPrefs::HasKey(const std::string& key) {
    auto& store = GetStore();
    std::lock_guard lock(store.mutex);
    // There is no type filter here, so a key counts whether it holds an integer or a string.
    Statement query(OpenLocked(store), "SELECT 1 FROM prefs WHERE key = ?1");
    query.Bind(1, key);
    return query.Step();
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    auto& store = GetStore();
    std::lock_guard lock(store.mutex);
    Statement(OpenLocked(store), "DELETE FROM prefs WHERE key = ?1").Bind(1, key).Step();
    StorageSync::AfterWrite();
}

void PlayerPrefs::DeleteAll() {
    auto& store = GetStore();
    std::lock_guard lock(store.mutex);
    Statement(OpenLocked(store), "DELETE FROM prefs").Step();
    StorageSync::AfterWrite();
}

void PlayerPrefs::Save() {
    auto& store = GetStore();
    std::lock_guard lock(store.mutex);
    // Writes no preference, but opens or creates the database if needed, and so throws when that
    // fails.
    OpenLocked(store);
}

void PlayerPrefs::Close() {
    auto& store = GetStore();
    std::lock_guard lock(store.mutex);
    CloseLocked(store);
}

}  // namespace engine
