/*
 * One SQLite connection is opened by the constructor and shared by all callers. Append and All
 * each take the mutex, prepare a statement, run it and release it before unlocking. SQLite
 * failures while opening, preparing or inserting surface as std::runtime_error.
 */
#include "tools/tessery-services/EventStore.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace tessery::services {

namespace {
using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// The returned owner finalizes the statement on every way out, including when a later step throws.
Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("event store: ") + sqlite3_errmsg(db));
    return Statement(statement, &sqlite3_finalize);
}

// Copies the text at once, because SQLite's pointer lasts only until the next step or finalize.
// NULL becomes an empty string.
std::string Column(sqlite3_stmt* statement, int index) {
    const auto* text = sqlite3_column_text(statement, index);
    return text ? reinterpret_cast<const char*>(text) : "";
}
}  // namespace

EventStore::EventStore(const std::filesystem::path& file) {
    // SQLite creates the database file but not the directories above it.
    std::filesystem::create_directories(file.parent_path());
    if (sqlite3_open(file.string().c_str(), &db_) != SQLITE_OK) {
        // A failed open usually still leaves a handle that must be closed. The message is copied
        // first because it belongs to that handle, and the destructor does not run when a
        // constructor throws.
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("event store " + file.string() + ": " + why);
    }
    // Waits up to two seconds for a lock held by another connection before failing.
    sqlite3_busy_timeout(db_, 2000);
    char* error = nullptr;
    if (sqlite3_exec(db_,
                     "CREATE TABLE IF NOT EXISTS events ("
                     " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                     " received_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,"
                     " origin TEXT NOT NULL,"
                     " event_name TEXT NOT NULL,"
                     " custom_params TEXT NOT NULL)",
                     nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string why = error ? error : "unknown error";
        sqlite3_free(error);
        sqlite3_close(db_);
        throw std::runtime_error("event store: " + why);
    }
}

EventStore::~EventStore() { sqlite3_close(db_); }

void EventStore::Append(const StoredEvent& event) {
    // Taken before the statement exists, so the statement is finalized while the lock is still
    // held. It also keeps sqlite3_errmsg from reporting another thread's error.
    std::lock_guard lock(mutex_);
    auto insert = Prepare(db_, "INSERT INTO events (origin, event_name, custom_params) VALUES (?, ?, ?)");
    // Parameters count from 1, while the columns read in All count from 0.
    sqlite3_bind_text(insert.get(), 1, event.origin.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert.get(), 2, event.eventName.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert.get(), 3, event.customParams.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(insert.get()) != SQLITE_DONE)
        throw std::runtime_error(std::string("event store: ") + sqlite3_errmsg(db_));
}

std::vector<StoredEvent> EventStore::All() {
    std::lock_guard lock(mutex_);
    // The ids grow with each insert, so events come back in the order they were stored.
    auto select = Prepare(db_, "SELECT origin, event_name, custom_params FROM events ORDER BY id");
    std::vector<StoredEvent> events;
    while (sqlite3_step(select.get()) == SQLITE_ROW)
        events.push_back({Column(select.get(), 0), Column(select.get(), 1), Column(select.get(), 2)});
    return events;
}

}  // namespace tessery::services
