// Labels drawn from the glyph atlas: the font (the setting "font_path", else the first CJK font
// found among the usual system places) is rasterised glyph by glyph into one page that lives in a
// GL texture, so every label is a run of quads from that texture and labels batch with each other
// and with plain-colour quads. Each distinct label's layout is kept while it keeps being drawn.
#pragma once
#include "platform/gl/GlApi.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/text/TextLayout.h"
#include "platform/ui/Text.h"

namespace corvane::platform {
class Font;
class GlyphAtlas;
}  // namespace corvane::platform

namespace corvane::platform::gl {

class TextRenderer {
public:
    static constexpr const char* kFontSetting = "font_path";

    explicit TextRenderer(int atlasSize = 2048);
    ~TextRenderer();

    // Opens the font; false (logged once) when none can be read: labels then draw as placeholders.
    bool Open(const std::string& fontPath);
    bool ok() const { return atlas_ != nullptr; }
    const std::string& fontPath() const { return path_; }
    static std::string FindFont(const std::string& setting);

    // The runs laid out at `pixelSize`, wrapped at `wrapWidth` pixels (0 = no wrapping), lines placed
    // by `align`; null for empty text. When the atlas must be refilled on the way, `beforeRefill`
    // runs first (draw what still refers to the old page).
    const TextLayout* Layout(const std::vector<TextRun>& runs, int pixelSize, int wrapWidth, TextAnchor align,
                             int64_t frame, const std::function<void()>& beforeRefill);
    // The atlas texture with every glyph laid out so far (uploads what changed).
    GLuint Texture();
    GLuint textureName() const { return texture_; }
    // Where plain-colour quads sample the atlas (its solid block), 0..1.
    float solidUv() const;
    // Forgets layouts not drawn for `frames` frames.
    void Sweep(int64_t frame, int64_t frames = 120);
    size_t cached() const { return labels_.size(); }
    const GlyphAtlas* atlas() const { return atlas_.get(); }

private:
    struct Label {
        TextLayout layout;
        int64_t lastUsed = 0;
        // What it shows, compared on every hit (the map is keyed by a hash of it).
        std::vector<TextRun> runs;
        int pixelSize = 0, wrapWidth = 0;
        TextAnchor align{};
    };

    int atlasSize_;
    std::string path_;
    std::unique_ptr<Font> font_;
    std::unique_ptr<GlyphAtlas> atlas_;
    GLuint texture_ = 0;
    std::vector<uint8_t> upload_;
    // Keyed by a hash of the label's content, so a frame that draws the same labels again builds no
    // key and allocates nothing.
    std::unordered_map<uint64_t, Label> labels_;
};

}  // namespace corvane::platform::gl
