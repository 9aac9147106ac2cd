// The secrets the services and the app share. A secret that is not set yet is made up at
// random and written to the user's settings file (private to the user), where the app on this
// machine reads it too. Values are never printed.
#pragma once

#include <string>
#include <string_view>

namespace tessery::services {

class ServiceSecrets {
public:
    // Fills in "line_art_auth", "line_art_password" and "analytics_key" when missing.
    static void EnsureGenerated();
    // `length` characters drawn from `alphabet` with a cryptographic generator.
    static std::string Random(size_t length, std::string_view alphabet);
    // Comparison whose time does not depend on where the texts differ.
    static bool Equal(std::string_view a, std::string_view b);
};

}  // namespace tessery::services
