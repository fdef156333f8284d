#include "platform/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/text/Font.h"
#include "platform/text/GlyphAtlas.h"

namespace corvane::platform {

uint32_t TextLayout::NextCodepoint(std::string_view s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = 1;
    uint32_t cp = c;
    if (c >= 0xF0 && c < 0xF8) n = 4, cp = c & 0x07;
    else if (c >= 0xE0) n = 3, cp = c & 0x0F;
    else if (c >= 0xC0) n = 2, cp = c & 0x1F;
    else if (c >= 0x80) {
        ++i;
        return 0xFFFD;
    }
    if (n == 1 || i + n > s.size()) {
        ++i;
        return n == 1 ? cp : 0xFFFD;
    }
    for (size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += n;
    return cp;
}

bool TextLayout::Build(GlyphAtlas& atlas, const std::vector<TextRun>& runs, int pixelSize, int wrapWidth,
                       TextAnchor align) {
    quads.clear();
    width = height = lines = 0;
    generation = atlas.generation();
    const Font::Metrics metrics = atlas.font().MetricsAt(pixelSize);
    bool complete = true;
    // First pass: pen positions per line; quads keep their line in y until the widths are known.
    std::vector<int> lineWidth(1, 0);
    std::vector<size_t> lineStart(1, 0);
    for (const TextRun& r : runs) {
        const std::string& s = r.text;
        for (size_t i = 0; i < s.size();) {
            const uint32_t cp = NextCodepoint(s, i);
            if (cp == '\n') {
                lineWidth.push_back(0);
                lineStart.push_back(quads.size());
                continue;
            }
            const GlyphAtlas::Glyph* g = atlas.Find(cp, pixelSize);
            if (!g) {
                complete = false;
                continue;
            }
            if (wrapWidth > 0 && lineWidth.back() > 0 && lineWidth.back() + g->advance > wrapWidth) {
                lineWidth.push_back(0);
                lineStart.push_back(quads.size());
            }
            if (g->width > 0) {
                Quad q;
                q.x = float(lineWidth.back() + g->left);
                q.y = float(int(lineWidth.size() - 1) * metrics.lineSkip + metrics.ascent + g->top);
                q.width = float(g->width);
                q.height = float(g->height);
                const float page = float(atlas.size());
                q.u0 = float(g->x) / page;
                q.v0 = float(g->y) / page;
                q.u1 = float(g->x + g->width) / page;
                q.v1 = float(g->y + g->height) / page;
                q.color = r.color;
                quads.push_back(q);
            }
            lineWidth.back() += g->advance;
        }
    }
    lines = int(lineWidth.size());
    width = std::max(1, *std::max_element(lineWidth.begin(), lineWidth.end()));
    height = metrics.lineSkip * lines;
    const float hAlign = AlignmentOnAxis(align, 0);
    lineStart.push_back(quads.size());
    for (size_t li = 0; li + 1 < lineStart.size(); ++li) {
        const float shift = float(std::lround(float(width - lineWidth[li]) * hAlign));
        for (size_t q = lineStart[li]; q < lineStart[li + 1]; ++q) quads[q].x += shift;
    }
    return complete;
}

}  // namespace corvane::platform
