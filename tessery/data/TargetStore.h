// The store a build is made for; its name prefixes every remote configuration key.
#pragma once

#include <string>

namespace tessery {

enum class TargetStore { GoogleStore = 0, AmazonStore = 1, AppStore = 2 };

// "google", "amazon", "apple"; "unknown" for any other value.
std::string StoreName(TargetStore store);
// The store named by the setting text ("GoogleStore", "AmazonStore", "AppStore" or its number);
// GoogleStore for anything else.
TargetStore TargetStoreFromSetting(const std::string& text);

}  // namespace tessery
