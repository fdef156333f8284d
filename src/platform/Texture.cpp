/*
 * Holds images as rows of RGBA bytes, four per pixel, and decodes them with stb_image. Decode
 * unpacks the data at once, while DecodeWhenRead takes only the size from the header and keeps the
 * encoded bytes. The first call to pixels(), directly or through PixelAt, then decodes them and
 * drops the encoded copy.
 */
#include "platform/Texture.h"

#include <climits>

#include <stb_image.h>

#include "platform/Log.h"

namespace corvane::platform {

Texture::Texture(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : Asset(std::move(name)),
      width_(width < 0 ? 0 : width),
      height_(height < 0 ? 0 : height),
      pixels_(std::move(rgba)) {
    // Forces the buffer to match the size: short input is padded with transparent black, and extra
    // bytes are cut off.
    pixels_.resize(size_t(width_) * size_t(height_) * 4, 0);
}

const std::vector<uint8_t>& Texture::pixels() const {
    if (!encoded_.empty()) {
        std::string why;
        // The size was already visible to callers, so a decoded image with other dimensions is
        // rejected like a failed decode.
        if (auto decoded = Decode(name(), encoded_.data(), encoded_.size(), &why);
            decoded && decoded->width() == width_ && decoded->height() == height_)
            pixels_ = std::move(decoded->pixels_);
        else
            Debug::LogError("texture " + name() + ": " + (why.empty() ? "the image changed size" : why));
        pixels_.resize(size_t(width_) * size_t(height_) * 4, 0);
        // Swapping frees the memory, and the empty buffer marks the decode as done, so a failure
        // is logged once and leaves a transparent image.
        std::vector<uint8_t>().swap(encoded_);
    }
    return pixels_;
}

std::shared_ptr<Texture> Texture::DecodeWhenRead(std::string name, std::vector<uint8_t> encoded, std::string* error) {
    int w = 0, h = 0;
    if (!ReadSize(encoded.data(), encoded.size(), w, h)) {
        if (error) *error = encoded.empty() ? "empty image data" : "not a readable image (no image header)";
        return nullptr;
    }
    // Built as 0 x 0 so that the constructor allocates no pixels; the real size is set afterwards.
    auto tex = std::make_shared<Texture>(std::move(name), 0, 0, std::vector<uint8_t>{});
    tex->width_ = w;
    tex->height_ = h;
    tex->encoded_ = std::move(encoded);
    return tex;
}

Color Texture::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    const uint8_t* p = &pixels()[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

std::shared_ptr<Texture> Texture::Decode(std::string name, const uint8_t* data, size_t size, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<Texture> {
        if (error) *error = why;
        return nullptr;
    };
    if (!data || size == 0) return fail("empty image data");
    // stb_image takes the length as an int.
    if (size > size_t(INT_MAX)) return fail("image data too large");
    int w = 0, h = 0, comp = 0;
    // The final 4 requests RGBA whatever channels the source has, so the copy below can count on
    // four bytes per pixel.
    stbi_uc* px = stbi_load_from_memory(data, int(size), &w, &h, &comp, 4);
    if (!px) {
        const char* why = stbi_failure_reason();
        return fail(std::string("not a readable image (") + (why ? why : "unknown reason") + ")");
    }
    std::vector<uint8_t> rgba(px, px + size_t(w) * size_t(h) * 4);
    stbi_image_free(px);
    return std::make_shared<Texture>(std::move(name), w, h, std::move(rgba));
}

bool Texture::ReadSize(const uint8_t* data, size_t size, int& width, int& height) {
    int comp = 0;
    if (!data || size == 0 || size > size_t(INT_MAX)) return false;
    return stbi_info_from_memory(data, int(size), &width, &height, &comp) != 0;
}

std::shared_ptr<Texture> Texture::Decode(std::string name, const std::string& bytes, std::string* error) {
    return Decode(std::move(name), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
}

}  // namespace corvane::platform
