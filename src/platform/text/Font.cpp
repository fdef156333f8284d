/*
 * Reads a font with stb_truetype and answers questions about single characters at a pixel size.
 * Open loads the file and hands its bytes to OpenBytes, which installs a new Impl only after
 * parsing succeeds. Measuring and drawing share one em-to-pixel scale, so advances and bitmaps
 * agree; without a loaded font they return zeros or an empty bitmap.
 */
#include "platform/text/Font.h"

#include <cmath>
#include <filesystem>

#include <stb_truetype.h>

#include "platform/WholeFile.h"

namespace corvane::platform {

struct Font::Impl {
    // info points into these bytes, so both must live and die together.
    std::vector<uint8_t> bytes;
    stbtt_fontinfo info{};
};

Font::Font() = default;
// Defined here because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

bool Font::ok() const { return impl_ != nullptr; }

bool Font::Open(const std::string& path, std::string* why) {
    WholeFile file = WholeFile::Read(path);
    if (!file) {
        if (why) *why = "cannot be opened";
        impl_.reset();
        return false;
    }
    if (!OpenBytes(file.TakeBytes(), why)) return false;
    // Set last, because OpenBytes clears path_.
    path_ = path;
    return true;
}

bool Font::OpenBytes(std::vector<uint8_t> bytes, std::string* why) {
    // The old font is dropped first, so a failed open leaves none loaded.
    impl_.reset();
    path_.clear();
    auto impl = std::make_unique<Impl>();
    impl->bytes = std::move(bytes);
    if (impl->bytes.size() < 12) {
        if (why) *why = "is too short to be a font";
        return false;
    }
    const int offset = stbtt_GetFontOffsetForIndex(impl->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->bytes.data(), offset)) {
        if (why) *why = "is not a TrueType or OpenType font";
        return false;
    }
    impl_ = std::move(impl);
    return true;
}

bool Font::HasGlyph(uint32_t codepoint) const {
    // Glyph index 0 is the font's missing-character glyph.
    return impl_ && stbtt_FindGlyphIndex(&impl_->info, int(codepoint)) != 0;
}

Font::Metrics Font::MetricsAt(int pixelSize) const {
    Metrics m;
    if (!impl_) return m;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, float(pixelSize));
    m.ascent = int(std::ceil(float(ascent) * scale));
    // Font descent is negative below the baseline, hence the sign change. Rounding up keeps whole
    // pixels: at size 36 with 2048 units per em, -500 becomes 8.79, then 9.
    m.descent = int(std::ceil(float(-descent) * scale));
    m.lineSkip = std::max(1, int(std::ceil(float(ascent - descent + gap) * scale)));
    return m;
}

int Font::Advance(uint32_t codepoint, int pixelSize) const {
    if (!impl_) return 0;
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, int(codepoint), &advance, &lsb);
    return int(std::lround(float(advance) * stbtt_ScaleForMappingEmToPixels(&impl_->info, float(pixelSize))));
}

Font::Bitmap Font::Rasterise(uint32_t codepoint, int pixelSize) const {
    Bitmap b;
    if (!impl_) return b;
    const float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, float(pixelSize));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&impl_->info, int(codepoint), scale, scale, &x0, &y0, &x1, &y1);
    // An empty box still returns a valid bitmap of size zero; the pen movement comes from Advance.
    if (x1 <= x0 || y1 <= y0) return b;  // a space
    b.width = x1 - x0;
    b.height = y1 - y0;
    b.left = x0;
    // Negative for ink above the baseline: a box from -27 to 0 gives top -27 and height 27.
    b.top = y0;
    b.coverage.assign(size_t(b.width) * size_t(b.height), 0);
    stbtt_MakeCodepointBitmap(&impl_->info, b.coverage.data(), b.width, b.height, b.width, scale, scale, int(codepoint));
    return b;
}

std::string Font::Find(const std::string& setting) {
    if (!setting.empty()) return setting;
    static const char* const places[] = {
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    };
    std::error_code ec;
    for (const char* p : places)
        if (std::filesystem::exists(p, ec)) return p;
    // With nothing found, a path is still returned, so Open reports the failure.
    return places[0];
}

}  // namespace corvane::platform
