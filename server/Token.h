// Unguessable identifiers made by the server (player ids, leaderboard row ids), from the operating
// system's random source.
#pragma once
#include <string>

namespace corvane::server {

// `prefix` followed by `length` characters of [0-9a-z]. Throws when the random source fails.
std::string RandomToken(const std::string& prefix, size_t length);

}  // namespace corvane::server
