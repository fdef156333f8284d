// A decoded image: RGBA8 pixels, width and height, named after its catalogue key. A texture nobody may
// draw (a headless run's) can keep its file instead and decode it the first time its pixels are asked for.
//
//   std::string err;
//   auto tex = Texture::Decode("7", pngBytes.data(), pngBytes.size(), &err);   // null + err when bad
//   if (tex) Color c = tex->PixelAt(0, 0);                                     // top-left pixel
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Asset.h"
#include "platform/Math.h"

namespace corvane::platform {

class Texture : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Texture;

    // `rgba` holds width * height * 4 bytes, rows from the top; a buffer of another size is cut or
    // padded with transparent black so the texture is always well formed.
    Texture(std::string name, int width, int height, std::vector<uint8_t> rgba);
    AssetKind kind() const override { return kKind; }

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const;
    // (0, 0) is the top-left pixel, as the file stores it; outside the image gives clear.
    Color PixelAt(int x, int y) const;

    // Decodes PNG (and the other formats stb_image reads: JPEG, BMP, TGA, GIF) into RGBA8. On failure
    // returns null and, when `error` is given, says why.
    static std::shared_ptr<Texture> Decode(std::string name, const uint8_t* data, size_t size, std::string* error);
    static std::shared_ptr<Texture> Decode(std::string name, const std::string& bytes, std::string* error);
    // The width and height an image's header announces, read without decoding it; false when the bytes
    // are not an image of a format Decode reads.
    static bool ReadSize(const uint8_t* data, size_t size, int& width, int& height);
    // Reads only the header now and keeps `encoded`; the pixels are decoded when first read (a body
    // that then fails to decode gives transparent pixels and a logged error). Null and `error` when the
    // header is not one Decode reads.
    static std::shared_ptr<Texture> DecodeWhenRead(std::string name, std::vector<uint8_t> encoded, std::string* error);

private:
    int width_;
    int height_;
    mutable std::vector<uint8_t> pixels_;
    mutable std::vector<uint8_t> encoded_;  // not yet decoded

};

}  // namespace corvane::platform
