/*
 * Enciphers a text with OpenSSL in one pass and returns it as Base64. Empty input gives no result,
 * while a wrong key length or a failing cipher call throws.
 */
#include "tessery/other/QuenvaleAES.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace tessery {

std::optional<std::string> QuenvaleAES::AesEncrypt(std::string_view str, std::string_view key) {
    if (str.empty()) return std::nullopt;
    if (key.size() != 16) throw std::invalid_argument("the AES-128 key must be 16 bytes");

    // The deleter frees the context on every way out, the throws below included.
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context) throw std::runtime_error("AES context could not be created");
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    // ECB with the cipher's own padding, which is PKCS#7.
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, keyBytes, nullptr) != 1)
        throw std::runtime_error("AES encryption could not start");

    // Padding adds 1 to 16 bytes, so a 16-byte text becomes 32 and fills this buffer exactly.
    std::vector<unsigned char> cipher(str.size() + 16);
    int written = 0;
    int last = 0;
    if (EVP_EncryptUpdate(context.get(), cipher.data(), &written, reinterpret_cast<const unsigned char*>(str.data()),
                          static_cast<int>(str.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), cipher.data() + written, &last) != 1)
        throw std::runtime_error("AES encryption failed");
    const int cipherSize = written + last;

    // Four characters for each started group of three bytes: 16 bytes make 6 groups, hence 24
    // characters. EVP_EncodeBlock also writes a terminating zero, which falls on the string's own
    // terminator.
    std::string base64(4 * ((cipherSize + 2) / 3), '\0');
    const int encoded = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()), cipher.data(), cipherSize);
    base64.resize(static_cast<size_t>(encoded));
    return base64;
}

}  // namespace tessery
