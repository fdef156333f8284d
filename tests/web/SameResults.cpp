// Prints digests of the floating-point text and the trigonometry the save and the simulation use.
// Built natively and for WebAssembly (run under Node) by the test SameResultsUnderNode, which needs
// the two outputs to be the same: the browser build's C library formats, reads and computes alike.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "platform/FloatText.h"
#include "platform/Math.h"

using namespace corvane::platform;

int main() {
    std::mt19937_64 rng(7);
    uint64_t text = 1469598103934665603ull;
    auto mix = [&](const std::string& s) {
        for (unsigned char c : s) text = (text ^ c) * 1099511628211ull;
    };
    int unread = 0;
    for (int i = 0; i < 20000; ++i) {
        const uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        const uint32_t fbits = uint32_t(rng());
        float f;
        std::memcpy(&f, &fbits, sizeof f);
        if (d == d && d - d == 0) {
            mix(FloatText::Scientific(d));
            double back = 0;
            if (!FloatText::Parse(FloatText::Scientific(d), back) || back != d) ++unread;
        }
        if (f == f && f - f == 0) mix(FloatText::Scientific(f));
        mix(FloatText::Scientific(double(i) / 7, i % 30));
    }
    uint32_t math = 0;
    for (int i = -20000; i <= 20000; ++i) {
        const float x = float(i) * 0.00313f;
        const float v[] = {Mathf::Sin(x), Mathf::Cos(x), Mathf::Tan(x), Mathf::Atan2(x, 1.5f), Mathf::Asin(x / 63),
                           Mathf::Acos(x / 63)};
        for (float y : v) {
            uint32_t u;
            std::memcpy(&u, &y, sizeof u);
            math = math * 31 + u;
        }
    }
    std::printf("text %016llx math %08x unread %d\n", static_cast<unsigned long long>(text), math, unread);
    return unread == 0 ? 0 : 1;
}
