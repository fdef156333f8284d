#include "platform/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/text/Font.h"
#include "platform/text/GlyphAtlas.h"

namespace corvane::platform {

namespace {

// Chinese characters and full-width punctuation: a line may break on either side of each.
bool IsWideCharacter(uint32_t cp) { return cp >= 0x2E80; }

}  // namespace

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
    // Where the current line may break short of the wrap width: after a space, or before and after a
    // Chinese character. A word of Latin letters moves whole to the next line when it can.
    struct Break {
        bool set = false;
        size_t quad = 0;    // the first quad of the next line
        int pen = 0;        // the pen there
        int lineWidth = 0;  // the line's width without the spaces it ends in
    } breakAt;
    const int skip = metrics.lineSkip;
    auto newLine = [&](int width) {
        lineWidth.back() = width;
        lineWidth.push_back(0);
        lineStart.push_back(quads.size());
        breakAt = {};
    };
    for (const TextRun& r : runs) {
        const std::string& s = r.text;
        for (size_t i = 0; i < s.size();) {
            const uint32_t cp = NextCodepoint(s, i);
            if (cp == '\n') {
                newLine(lineWidth.back());
                continue;
            }
            const GlyphAtlas::Glyph* g = atlas.Find(cp, pixelSize);
            if (!g) {
                complete = false;
                continue;
            }
            const bool space = cp == ' ';
            const bool wide = IsWideCharacter(cp);
            if (wrapWidth > 0 && lineWidth.back() > 0 && lineWidth.back() + g->advance > wrapWidth) {
                if (space) {  // the line ends here; the space is not carried over
                    newLine(lineWidth.back());
                    continue;
                }
                if (!wide && breakAt.set && breakAt.pen > 0) {
                    // The word so far moves down a line with the rest of it.
                    const int moved = lineWidth.back() - breakAt.pen;
                    for (size_t q = breakAt.quad; q < quads.size(); ++q) {
                        quads[q].x -= float(breakAt.pen);
                        quads[q].y += float(skip);
                    }
                    lineWidth.back() = breakAt.lineWidth;
                    lineWidth.push_back(moved);
                    lineStart.push_back(breakAt.quad);
                    breakAt = {};
                } else {
                    newLine(lineWidth.back());
                }
            }
            if (g->width > 0) {
                Quad q;
                q.x = float(lineWidth.back() + g->left);
                q.y = float(int(lineWidth.size() - 1) * skip + metrics.ascent + g->top);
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
            const int before = lineWidth.back();
            lineWidth.back() += g->advance;
            if (space) breakAt = {true, quads.size(), lineWidth.back(), breakAt.set && breakAt.pen == before ? breakAt.lineWidth : before};
            else if (wide) breakAt = {true, quads.size(), lineWidth.back(), lineWidth.back()};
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
