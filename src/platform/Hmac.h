// SHA-256 and HMAC-SHA256, our own (the browser build has no crypto library): what the sign-in
// stand-in signs its proofs with.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane::platform {

class Hmac {
public:
    static std::array<uint8_t, 32> Sha256(std::string_view data);
    static std::array<uint8_t, 32> Sha256Mac(std::string_view key, std::string_view message);
    // Lower-case hex of the HMAC-SHA256.
    static std::string Sha256Hex(std::string_view key, std::string_view message);
};

}  // namespace corvane::platform
