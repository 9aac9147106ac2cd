// The endpoint's side of the event cipher: Base64, then AES-128-ECB with PKCS#7 padding.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessery::services {

class EventCipher {
public:
    // None for text that is not strict Base64 (standard alphabet, "=" padding, no breaks).
    static std::optional<std::string> Base64Decode(std::string_view text);
    // The plaintext, or none when the text does not decode, the key does not fit or the
    // padding is wrong.
    static std::optional<std::string> Decrypt(std::string_view base64, std::string_view key);
};

}  // namespace tessery::services
