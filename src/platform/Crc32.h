// The CRC-32 of IEEE 802.3 (the one zip and PNG use), computed here so that every build checks the
// stored files the same way without a compression library.
#pragma once
#include <cstddef>
#include <cstdint>

namespace corvane::platform {

class Crc32 {
public:
    static uint32_t Of(const void* data, size_t size);
};

}  // namespace corvane::platform
