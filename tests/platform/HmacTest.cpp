// Our SHA-256 and HMAC against OpenSSL's, across the lengths where padding and key handling change
// (empty, one block less the length field, exactly a block, longer than a block).
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <string>

#include "platform/Hmac.h"

namespace corvane::platform {
namespace {

std::string Hex(const unsigned char* p, size_t n) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out.push_back(kHex[p[i] >> 4]);
        out.push_back(kHex[p[i] & 15]);
    }
    return out;
}

TEST(Hmac, MatchesOpenSslForEveryLengthThatMatters) {
    for (size_t keyLen : {0u, 1u, 32u, 64u, 65u, 200u})
        for (size_t msgLen : {0u, 1u, 55u, 56u, 63u, 64u, 65u, 119u, 120u, 1000u}) {
            std::string key(keyLen, '\0'), msg(msgLen, '\0');
            for (size_t i = 0; i < keyLen; ++i) key[i] = char(i * 7 + 3);
            for (size_t i = 0; i < msgLen; ++i) msg[i] = char(i * 13 + 1);
            unsigned char mac[EVP_MAX_MD_SIZE];
            unsigned int len = 0;
            HMAC(EVP_sha256(), key.data(), int(key.size()), reinterpret_cast<const unsigned char*>(msg.data()),
                 msg.size(), mac, &len);
            EXPECT_EQ(Hmac::Sha256Hex(key, msg), Hex(mac, len)) << keyLen << " " << msgLen;
            unsigned char digest[32];
            EVP_Digest(msg.data(), msg.size(), digest, nullptr, EVP_sha256(), nullptr);
            const auto ours = Hmac::Sha256(msg);
            EXPECT_EQ(Hex(ours.data(), ours.size()), Hex(digest, 32)) << msgLen;
        }
}

}  // namespace
}  // namespace corvane::platform
