/*
 * Issues session tokens of 40 random hex digits and recognises them later; one mutex guards the
 * set, and tokens are generated before it is taken.
 */
#include "tools/tessery-services/TokenRegistry.h"

#include "tools/tessery-services/ServiceSecrets.h"

namespace tessery::services {

std::string TokenRegistry::Issue() {
    auto token = ServiceSecrets::Random(40, "0123456789abcdef");
    std::lock_guard lock(mutex_);
    tokens_.insert(token);
    return token;
}

bool TokenRegistry::IsValid(std::string_view token) {
    if (token.empty()) return false;
    std::lock_guard lock(mutex_);
    return tokens_.contains(token);
}

}  // namespace tessery::services
