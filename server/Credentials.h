// Who may write for a player, and who signed in as whom.
//
// Player secrets: each account stores a random salt, never the secret itself; the secret is an HMAC of
// the pid and that salt under the server's account key, so the database alone hands out nothing and a
// new salt replaces the secret. Sign-in proofs: the sign-in service signs "user id, time" with a key it
// shares with this server; a proof is good for kProofSeconds either side of now.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane::server {

class Credentials {
public:
    static constexpr int64_t kProofSeconds = 300;

    // `accountKey`: any bytes (empty: a random key for this process only). `signinKey`: empty turns
    // sign-in proofs off.
    Credentials(std::string accountKey, std::string signinKey);

    // The player's secret: 64 lower-case hex digits.
    std::string SecretFor(std::string_view pid, std::string_view salt) const;
    // Compared in constant time; an account without a salt has no secret yet and matches nothing.
    bool Matches(std::string_view given, std::string_view pid, std::string_view salt) const;

    bool proofsOn() const { return !signinKey_.empty(); }
    // "SECONDS.HEX": HEX is the HMAC-SHA256 of user id, a line break and SECONDS under the sign-in key.
    bool ProofValid(std::string_view userId, std::string_view proof, int64_t nowSeconds) const;
    static std::string MakeProof(std::string_view key, std::string_view userId, int64_t seconds);

private:
    std::string accountKey_;
    std::string signinKey_;
};

}  // namespace corvane::server
