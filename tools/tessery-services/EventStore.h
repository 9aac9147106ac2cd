// The analytics events received, one row each, in a SQLite table "events".
#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

namespace tessery::services {

struct StoredEvent {
    std::string origin;
    std::string eventName;
    std::string customParams;  // the JSON object as received
};

class EventStore {
public:
    // Opens or creates the database; throws std::runtime_error when it cannot.
    explicit EventStore(const std::filesystem::path& file);
    ~EventStore();
    EventStore(const EventStore&) = delete;
    EventStore& operator=(const EventStore&) = delete;

    // Safe from several threads.
    void Append(const StoredEvent& event);
    std::vector<StoredEvent> All();

private:
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace tessery::services
