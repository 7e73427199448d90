/*
 * Tests base64url encoding and the PKCE helpers: encoding at every tail length, deriving a
 * verifier and its challenge from fixed example bytes, and the lengths and alphabet of random
 * texts.
 */
#include "client/src/account/pkce.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace zumi {
namespace {

// True when every character is in the base64url alphabet, so '=', '+' and '/' all make it false.
bool urlsafe(const std::string& text) {
    return text.find_first_not_of(
               "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_") ==
           std::string::npos;
}

TEST(Base64UrlTest, EncodesEveryTailLengthWithoutPaddingInTheUrlSafeAlphabet) {
    struct Case {
        std::string input, expected;
    };
    // Inputs leaving 1, 2 or 0 bytes after full 3-byte groups give 2, 3 or 4 trailing characters
    // with no '='. 0xFB 0xFF splits into the six-bit values 62, 63 and 60, showing that 62 and 63
    // map to '-' and '_'.
    const Case cases[] = {
        {"", ""},
        {"f", "Zg"},
        {"fo", "Zm8"},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg"},
        {"\xfb\xff", "-_8"},
        {"\xff\xfe\xfd", "__79"},
    };
    for (const Case& c : cases) {
        const auto* data = reinterpret_cast<const unsigned char*>(c.input.data());
        EXPECT_EQ(base64url(std::span(data, c.input.size())), c.expected) << c.input;
    }
}

// RFC 7636, appendix B.
TEST(PkceTest, MatchesTheRfcExample) {
    const std::array<unsigned char, 32> random{
        116, 24,  223, 180, 151, 153, 224, 37,  79, 250, 96, 125, 216, 173, 187, 186,
        22,  212, 37,  77,  105, 214, 191, 240, 91, 88,  5,  88,  83,  132, 141, 121};
    const std::string verifier = base64url(random);
    EXPECT_EQ(verifier, "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");
    EXPECT_EQ(pkce_challenge(verifier), "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(PkceTest, RandomTextsHaveTheirLengthsAndDiffer) {
    const auto state = random_urlsafe(16), verifier = random_urlsafe(32);
    ASSERT_TRUE(state && verifier);
    // 16 bytes are five 3-byte groups (20 characters) plus one byte (2), giving 22; 32 bytes are
    // ten groups plus two bytes, 40 + 3 = 43.
    EXPECT_EQ(state->size(), 22u);
    EXPECT_EQ(verifier->size(), 43u);
    EXPECT_TRUE(urlsafe(*state) && urlsafe(*verifier));
    EXPECT_NE(*verifier, *random_urlsafe(32));

    const std::string challenge = pkce_challenge(*verifier);
    // The challenge is 43 characters as well, since it encodes a 32-byte digest.
    EXPECT_EQ(challenge.size(), 43u);
    EXPECT_TRUE(urlsafe(challenge));
}

}  // namespace
}  // namespace zumi
