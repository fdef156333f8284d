/*
 * Derives player secrets and checks sign-in proofs, both with HMAC-SHA256 written as hex. Nothing
 * is looked up here: a check computes the expected text again from its inputs and a key, then
 * compares it with what was given. The two keys are set in the constructor and not changed by the
 * methods, which keep no other state.
 */
#include "server/Credentials.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdexcept>

#include "server/Token.h"

namespace corvane::server {

namespace {

// SHA-256 gives 32 bytes, so the result has 64 digits, high half of each byte first: 0xa7 becomes
// "a7". A failure throws, so no caller can go on with an empty or partial code.
std::string HmacHex(std::string_view key, std::string_view message) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!HMAC(EVP_sha256(), key.data(), int(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
              message.size(), mac, &len))
        throw std::runtime_error("HMAC failed");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        out.push_back(kHex[mac[i] >> 4]);
        out.push_back(kHex[mac[i] & 15]);
    }
    return out;
}

// CRYPTO_memcmp needs equal lengths, so the size is tested first. Its running time does not depend
// on where the texts differ.
bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

// With a random key, the same pid and salt give a different secret after a restart, so secrets
// handed out before no longer match.
Credentials::Credentials(std::string accountKey, std::string signinKey)
    : accountKey_(accountKey.empty() ? RandomToken("", 48) : std::move(accountKey)), signinKey_(std::move(signinKey)) {}

std::string Credentials::SecretFor(std::string_view pid, std::string_view salt) const {
    std::string message(pid);
    // The separator keeps the two parts apart: without it pid "ab" with salt "c" and pid "a" with
    // salt "bc" would share a secret.
    message.push_back('\n');
    message.append(salt);
    return HmacHex(accountKey_, message);
}

bool Credentials::Matches(std::string_view given, std::string_view pid, std::string_view salt) const {
    if (salt.empty() || given.empty()) return false;
    return SameText(given, SecretFor(pid, salt));
}

std::string Credentials::MakeProof(std::string_view key, std::string_view userId, int64_t seconds) {
    std::string message(userId);
    message.push_back('\n');
    message += std::to_string(seconds);
    // The time stands in clear for the reader and is also covered by the HMAC, so a proof with an
    // altered time no longer matches.
    return std::to_string(seconds) + "." + HmacHex(key, message);
}

bool Credentials::ProofValid(std::string_view userId, std::string_view proof, int64_t nowSeconds) const {
    if (!proofsOn() || proof.empty() || proof.size() > 100) return false;
    const size_t dot = proof.find('.');
    // At most 12 digits are accepted, so the sum below cannot overflow an int64_t.
    if (dot == std::string_view::npos || dot == 0 || dot > 12) return false;
    int64_t seconds = 0;
    for (char c : proof.substr(0, dot)) {
        if (c < '0' || c > '9') return false;
        seconds = seconds * 10 + (c - '0');
    }
    // Both ends are included: at time 1000, proofs made from 700 to 1300 pass.
    if (seconds < nowSeconds - kProofSeconds || seconds > nowSeconds + kProofSeconds) return false;
    // The whole proof is rebuilt and compared, not just the hex part, so a time with leading zeros
    // fails: "007" is rebuilt as "7".
    return SameText(proof, MakeProof(signinKey_, userId, seconds));
}

}  // namespace corvane::server
