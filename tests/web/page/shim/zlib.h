// This page's build only: the checksum the store's file carries, where the toolchain has no zlib.
#pragma once
#include <cstddef>
#include <cstdint>
using uLong = unsigned long;
using uInt = unsigned int;
using Bytef = unsigned char;
inline uLong crc32_z(uLong crc, const Bytef* buf, size_t len) {
    if (!buf) return 0;
    uint32_t c = ~uint32_t(crc);
    for (size_t i = 0; i < len; ++i) {
        c ^= buf[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}
