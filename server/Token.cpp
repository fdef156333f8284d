/*
 * Draws random bytes from the kernel and maps the accepted ones to base-36 characters until the
 * token is full.
 */
#include "server/Token.h"

#include <sys/random.h>

#include <cerrno>
#include <stdexcept>

namespace corvane::server {

std::string RandomToken(const std::string& prefix, size_t length) {
    static constexpr char kAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string out = prefix;
    out.reserve(prefix.size() + length);
    while (out.size() < prefix.size() + length) {
        unsigned char bytes[32];
        const ssize_t got = getrandom(bytes, sizeof bytes, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("random source unavailable");
        }
        // Uses only the got bytes actually delivered; if too few survive the filter, the outer
        // loop draws another block.
        for (ssize_t i = 0; i < got && out.size() < prefix.size() + length; ++i)
            if (bytes[i] < 252) out.push_back(kAlphabet[bytes[i] % 36]);  // 252 = 7 * 36: no bias
    }
    return out;
}

}  // namespace corvane::server
