// The analytics cipher against known answers, whole Base64 texts padding included. The file needs
// nothing but the cipher, so the web build runs it too, against its own cipher library.
#include <gtest/gtest.h>

#include "tessery/other/QuenvaleAES.h"
#include "tests/support/Bytes.h"

namespace tessery::testing {
namespace {

// Encrypts fixed texts under fixed keys and compares the complete Base64 answer, so a change in
// cipher, padding or encoding shows up. The other tests cover the length of the answer, the empty
// text and a key of the wrong length.
TEST(QuenvaleAESTest, KnownAnswers) {
    struct Case {
        const char* name;
        // Held as std::string because the bytes may include zero: the first key begins with 0x00,
        // where a C string would end.
        std::string key, plain;
        const char* base64;
    };
    const Case cases[] = {
        {"FIPS-197 appendix C.1, then a whole block of padding",
         Bytes({0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f}),
         Bytes({0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff}),
         "acTg2Gp7BDDYzbeAcLTFWpVPZPLk6G6e7oLSAhZoSJk="},
        {"FIPS-197 appendix B, then a whole block of padding",
         Bytes({0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6, 0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c}),
         Bytes({0x32, 0x43, 0xf6, 0xa8, 0x88, 0x5a, 0x30, 0x8d, 0x31, 0x31, 0x98, 0xa2, 0xe0, 0x37, 0x07, 0x34}),
         "OSWEHQLcCfvcEYWXGWoLMqJUvojgN93Z15+2QRw/nfg="},
        {"one byte of padding", "KEY4567890123456", "fifteen chars!!", "JPA/TafxPp+j31A/kHCW5g=="},
        {"an event over two blocks", "KEY4567890123456", R"({"eventName":"app_open"})",
         "UDX7vtxnbH5nUFWuZVILOCFJGKAIK+wUrYnIXXm6mxQ="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuenvaleAES::AesEncrypt(c.plain, c.key), std::optional<std::string>(c.base64));
    }
}

TEST(QuenvaleAESTest, SixteenCharactersGiveFortyFourBase64Characters) {
    const auto base64 = QuenvaleAES::AesEncrypt("0123456789abcdef", "KEY4567890123456");
    ASSERT_TRUE(base64);
    // Sixteen characters fill a block, so padding adds a whole second one. The 32 bytes make
    // eleven Base64 groups of four characters, the last holding two bytes and so ending in one
    // "=".
    EXPECT_EQ(base64->size(), 44u);
    EXPECT_TRUE(base64->ends_with("="));
    EXPECT_EQ(base64->find_first_of("\r\n"), std::string::npos);
    // Fifteen characters need one byte of padding: 16 bytes, six groups, 24 characters.
    EXPECT_EQ(QuenvaleAES::AesEncrypt("fifteen chars!!", "KEY4567890123456")->size(), 24u);
}

TEST(QuenvaleAESTest, EmptyTextIsNoneAndAWrongKeyLengthThrows) {
    // An empty text gives an empty optional, not the encryption of a lone padding block.
    EXPECT_FALSE(QuenvaleAES::AesEncrypt("", "KEY4567890123456"));
    // The text is not empty here, so the exception can only come from the five-character key.
    EXPECT_THROW(QuenvaleAES::AesEncrypt("x", "short"), std::invalid_argument);
}

}  // namespace
}  // namespace tessery::testing
