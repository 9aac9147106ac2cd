// Tokens handed out by a service, checked on later requests. Kept in memory: a restart of the
// services ends every session. Safe from several threads.
#pragma once

#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace tessery::services {

class TokenRegistry {
public:
    // A fresh random token.
    std::string Issue();
    bool IsValid(std::string_view token);

private:
    std::mutex mutex_;
    std::set<std::string, std::less<>> tokens_;
};

}  // namespace tessery::services
