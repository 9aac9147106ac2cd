// Stored preferences: 32-bit integers and strings by key, in a SQLite database ("prefs.sqlite")
// in the persistent-data directory. Every write is committed to disk before it returns, so Save
// has nothing left to flush; it is there for callers that flush explicitly.
// The store opens on first use and reopens by itself when the persistent-data directory changes.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class PlayerPrefs {
public:
    static constexpr const char* kFileName = "prefs.sqlite";

    static void SetInt(const std::string& key, int32_t value);
    // `defaultValue` when the key is absent or holds a string.
    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    static void SetString(const std::string& key, const std::string& value);
    // `defaultValue` when the key is absent or holds an integer.
    static std::string GetString(const std::string& key, const std::string& defaultValue = {});
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();

    // Closes the database; the next call opens it again (tests prove persistence this way).
    static void Close();
};

}  // namespace engine
