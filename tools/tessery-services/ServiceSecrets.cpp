/*
 * Makes, stores and compares the shared secrets. EnsureGenerated walks a fixed table and fills
 * gaps through Random, which also supplies the session tokens; Equal is the check the request
 * handlers use.
 */
#include "tools/tessery-services/ServiceSecrets.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Settings.h"

namespace tessery::services {

namespace {
constexpr std::string_view kUpperDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// No "%": the HTTP server library percent-decodes header values.
constexpr std::string_view kUpperDigitsPunctuation = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!#$&*+-.=?@^_~";
constexpr std::string_view kPrintable = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#$&*+-.=?@^_~";

struct Secret {
    const char* key;
    size_t length;
    std::string_view alphabet;
};
constexpr Secret kSecrets[] = {
    {"line_art_auth", 39, kUpperDigitsPunctuation},
    {"line_art_password", 12, kPrintable},
    {"analytics_key", 16, kUpperDigits},
};
}  // namespace

// `alphabet` must hold 1 to 256 characters, since one byte picks one character. With 50 characters
// the limit is 256 - 6 = 250: bytes 250 to 255 are dropped, as they would favour the first six.
// Dropped bytes can leave the text short, hence the outer loop.
std::string ServiceSecrets::Random(size_t length, std::string_view alphabet) {
    std::string text;
    while (text.size() < length) {
        unsigned char bytes[64];
        if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes");
        // Rejection keeps every character equally likely.
        const unsigned limit = 256 - 256 % alphabet.size();
        for (unsigned char b : bytes)
            if (b < limit && text.size() < length) text += alphabet[b % alphabet.size()];
    }
    return text;
}

bool ServiceSecrets::Equal(std::string_view a, std::string_view b) {
    // CRYPTO_memcmp reads the same number of bytes from both sides, so the sizes must be known to
    // match first.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

void ServiceSecrets::EnsureGenerated() {
    for (const auto& secret : kSecrets) {
        auto value = engine::Settings::Get(secret.key);
        // An existing value is kept, so restarts do not change the secrets; an empty one counts as
        // missing.
        if (value && !value->empty()) continue;
        engine::Settings::SaveToUserFile(secret.key, Random(secret.length, secret.alphabet));
        engine::Log::Info(std::string("made up setting ") + secret.key + " in " +
                          engine::Settings::UserFile().string());
    }
}

}  // namespace tessery::services
