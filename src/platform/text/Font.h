// One outline font read from a TrueType / OpenType file (or the first face of a collection), kept in
// memory: its metrics at a pixel size and its glyphs rasterised as 8-bit coverage. A pixel size is
// the em square's height in pixels, so a label of size 36 is laid out exactly as it was sized.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvane::platform {

class Font {
public:
    struct Metrics {
        int ascent = 0;    // pixels above the baseline
        int descent = 0;   // pixels below it (positive)
        int lineSkip = 0;  // from one baseline to the next
    };
    struct Bitmap {
        int width = 0, height = 0;
        int left = 0, top = 0;  // from the pen position to the bitmap's top-left, y down
        std::vector<uint8_t> coverage;
    };

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads the file; false with the reason when it is not a font we can draw.
    bool Open(const std::string& path, std::string* why);
    // The same from bytes already in memory (kept).
    bool OpenBytes(std::vector<uint8_t> bytes, std::string* why);
    bool ok() const;
    const std::string& path() const { return path_; }

    bool HasGlyph(uint32_t codepoint) const;
    Metrics MetricsAt(int pixelSize) const;
    // The pen's advance for the character, whole pixels.
    int Advance(uint32_t codepoint, int pixelSize) const;
    Bitmap Rasterise(uint32_t codepoint, int pixelSize) const;

    // The first of the usual system places that holds a CJK font (the setting wins when given).
    static std::string Find(const std::string& setting);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
};

}  // namespace corvane::platform
