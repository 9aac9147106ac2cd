/*
 * Decrypt checks the key length, decodes the text with Base64Decode and runs the bytes through
 * OpenSSL. Each failure returns none without saying which step failed. No state is kept between
 * calls.
 */
#include "tools/tessery-services/EventCipher.h"

#include <openssl/evp.h>

#include <memory>
#include <vector>

namespace tessery::services {

std::optional<std::string> EventCipher::Base64Decode(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    const size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    // EVP_DecodeBlock tolerates surrounding whitespace, so the alphabet is checked here first.
    // This also refuses "=" anywhere but at the end.
    for (size_t i = 0; i < text.size() - padding; ++i) {
        const char c = text[i];
        const bool valid =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (!valid) return std::nullopt;
    }
    std::string bytes(text.size() / 4 * 3, '\0');
    const int decoded =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (decoded < 0) return std::nullopt;
    // The decoder counts padding as zero bytes: "QQ==" decodes to 3, and taking off 2 leaves the
    // one real byte.
    bytes.resize(static_cast<size_t>(decoded) - padding);
    return bytes;
}

std::optional<std::string> EventCipher::Decrypt(std::string_view base64, std::string_view key) {
    // OpenSSL reads 16 key bytes without being told a length, so a shorter key must not get
    // through.
    if (key.size() != 16) return std::nullopt;
    auto cipher = Base64Decode(base64);
    if (!cipher || cipher->empty() || cipher->size() % 16 != 0) return std::nullopt;

    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_128_ecb(), nullptr,
                                       reinterpret_cast<const unsigned char*>(key.data()), nullptr) != 1)
        return std::nullopt;
    // One spare block, as OpenSSL may need more room than the input size while decrypting.
    std::string plain(cipher->size() + 16, '\0');
    int written = 0;
    int last = 0;
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    if (EVP_DecryptUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char*>(cipher->data()),
                          static_cast<int>(cipher->size())) != 1 ||
        EVP_DecryptFinal_ex(context.get(), out + written, &last) != 1)
        return std::nullopt;
    // Update holds back the last block until Final has checked and removed its padding, so the
    // true length is the sum of both.
    plain.resize(static_cast<size_t>(written + last));
    return plain;
}

}  // namespace tessery::services
