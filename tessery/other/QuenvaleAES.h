// The cipher of the analytics events: AES-128 in ECB mode with PKCS#7 padding, as Base64 text
// (standard alphabet, "=" padding, no line breaks). The endpoint deciphers with the same key.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessery {

class QuenvaleAES {
public:
    // None when `str` is empty. `key` is the 16 bytes of the key; any other length throws
    // std::invalid_argument.
    static std::optional<std::string> AesEncrypt(std::string_view str, std::string_view key);
};

}  // namespace tessery
