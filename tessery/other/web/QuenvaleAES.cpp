// The analytics cipher in a browser, where there is no OpenSSL: mbedtls gives AES and Base64.
#include "tessery/other/QuenvaleAES.h"

#include <mbedtls/aes.h>
#include <mbedtls/base64.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace tessery {

std::optional<std::string> QuenvaleAES::AesEncrypt(std::string_view str, std::string_view key) {
    if (str.empty()) return std::nullopt;
    if (key.size() != 16) throw std::invalid_argument("the AES-128 key must be 16 bytes");

    // PKCS#7: always at least one byte of padding, a whole block when the text fills its last.
    const size_t padding = 16 - str.size() % 16;
    std::vector<unsigned char> plain(str.begin(), str.end());
    plain.insert(plain.end(), padding, static_cast<unsigned char>(padding));

    mbedtls_aes_context context;
    mbedtls_aes_init(&context);
    std::unique_ptr<mbedtls_aes_context, decltype(&mbedtls_aes_free)> release(&context, &mbedtls_aes_free);
    if (mbedtls_aes_setkey_enc(&context, reinterpret_cast<const unsigned char*>(key.data()), 128) != 0)
        throw std::runtime_error("AES encryption could not start");
    std::vector<unsigned char> cipher(plain.size());
    for (size_t block = 0; block < plain.size(); block += 16) {
        if (mbedtls_aes_crypt_ecb(&context, MBEDTLS_AES_ENCRYPT, plain.data() + block, cipher.data() + block) != 0)
            throw std::runtime_error("AES encryption failed");
    }

    std::string base64(4 * ((cipher.size() + 2) / 3) + 1, '\0');
    size_t encoded = 0;
    if (mbedtls_base64_encode(reinterpret_cast<unsigned char*>(base64.data()), base64.size(), &encoded, cipher.data(),
                              cipher.size()) != 0)
        throw std::runtime_error("Base64 encoding failed");
    base64.resize(encoded);
    return base64;
}

}  // namespace tessery
