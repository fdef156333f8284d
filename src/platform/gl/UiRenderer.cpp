/*
 * Batches textured quads and fans into one vertex list and draws it whenever the texture or clip
 * rectangle changes. DrawOverlay and DrawWorld open a pass with Begin, walk the event system's
 * graphics through DrawItem, and close it with End. Each drawing path calls SetTexture before
 * adding vertices, because that call both flushes the previous batch and decides whether plain
 * colour is taken from the glyph atlas. Positions are transformed on the CPU, so graphics with
 * different matrices can share a draw call.
 */
#include "platform/gl/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/Transform.h"
#include "platform/Texture.h"
#include "platform/gl/GlTextureCache.h"
#include "platform/gl/TextRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace corvane::platform::gl {

namespace {
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aGrey;
uniform mat4 uVP;
out vec2 vUv;
out vec4 vColor;
out float vGrey;
void main() {
    vUv = aUv;
    vColor = aColor;
    vGrey = aGrey;
    gl_Position = uVP * vec4(aPos, 1.0);
}
)";
// Grey is mixed in after tinting, using luma weights: pure red at full grey becomes 0.299 in each
// channel. Alpha is left alone.
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vGrey;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vUv) * vColor;
    c.rgb = mix(c.rgb, vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114))), vGrey);
    fragColor = c;
}
)";

// Column-major, mapping pixels to clip space with the origin at the lower left. For a width of
// 800, x = 0 gives -1, 400 gives 0 and 800 gives 1.
Matrix4x4 Ortho(float w, float h) {
    Matrix4x4 m;
    m.m[0] = 2.0f / w;
    m.m[5] = 2.0f / h;
    m.m[10] = -1;
    m.m[12] = -1;
    m.m[13] = -1;
    return m;
}
}  // namespace

UiRenderer::UiRenderer(GlTextureCache& textures, TextRenderer& text) : textures_(textures), text_(text) {}

UiRenderer::~UiRenderer() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Attribute numbers and offsets must follow both the shader's locations and the Vertex struct:
// position at float 0, uv at 3, colour at 5, grey at 9. Changing one means changing the others.
// The vertex array remembers the buffer bound while the pointers are set.
bool UiRenderer::Init() {
    if (!program_.Build("ui", kVertex, kFragment)) return false;
    uVP_ = program_.Uniform("uVP");
    uTex_ = program_.Uniform("uTex");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(5 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(9 * sizeof(float)));
    glBindVertexArray(0);
    vertices_.reserve(6 * 1024);
    return true;
}

// Sets the GL state for a pass and resets the cached texture and clip to match, since SetTexture
// and SetClip skip work when their cached values agree.
void UiRenderer::Begin(const Matrix4x4& vp, bool world) {
    program_.Use();
    glUniformMatrix4fv(uVP_, 1, GL_FALSE, vp.m);
    glUniform1i(uTex_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnable(GL_BLEND);
    // Alpha has its own factors so the target's coverage accumulates: 0.5 drawn over 0.5 gives
    // 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (world) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    texture_ = 0;
    solid_ = false;
    clipOn_ = false;
    vertices_.clear();
}

void UiRenderer::BeginScreen(int width, int height) {
    fbHeight_ = height;
    Begin(Ortho(float(width), float(height)), false);
}

void UiRenderer::End() {
    // The last batch must go out while its scissor rectangle is still active.
    Flush();
    glDisable(GL_SCISSOR_TEST);
    // Depth writes come back on because the mask also governs depth clears.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void UiRenderer::Flush() {
    if (vertices_.empty()) return;
    // Glyphs laid out since the last draw reach the atlas texture first.
    if (texture_ == text_.textureName()) text_.Texture();
    // Bound after the atlas update, which may itself have changed the binding. A texture of 0
    // falls back to white.
    glBindTexture(GL_TEXTURE_2D, texture_ ? texture_ : textures_.white());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size()));
    ++drawCalls_;
    vertices_.clear();
}

void UiRenderer::SetTexture(GLuint t) {
    // Plain colour samples the atlas's solid block, so it batches with the labels around it.
    solid_ = !t && text_.ok();
    if (!t) t = solid_ ? text_.textureName() : textures_.white();
    // solid_ is already updated at this point, because labels and plain colour can share the atlas
    // texture and switch between them without a flush.
    if (t == texture_) return;
    // Queued vertices belong to the old texture, so they are drawn before texture_ changes.
    Flush();
    texture_ = t;
}

void UiRenderer::SetClip(bool on, Rect r) {
    // While clipping is off the rectangle is irrelevant, so a different one causes no flush.
    if (on == clipOn_ && (!on || r == clip_)) return;
    Flush();
    clipOn_ = on;
    clip_ = r;
    if (!on) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // Rounded outwards so partly covered edge pixels stay visible: 10.3 to 20.2 becomes 10 to 21,
    // a width of 11.
    const int x0 = int(std::floor(r.xMin())), y0 = int(std::floor(r.yMin()));
    const int x1 = int(std::ceil(r.xMax())), y1 = int(std::ceil(r.yMax()));
    // GL rejects a negative scissor size, so an inverted rectangle becomes an empty one.
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void UiRenderer::Quad(const Matrix4x4& m, Rect r, float u0, float v0, float u1, float v1, Color c) {
    const Vector3 p00 = m.MultiplyPoint({r.xMin(), r.yMin(), 0}), p10 = m.MultiplyPoint({r.xMax(), r.yMin(), 0});
    const Vector3 p11 = m.MultiplyPoint({r.xMax(), r.yMax(), 0}), p01 = m.MultiplyPoint({r.xMin(), r.yMax(), 0});
    // For plain colour the four corners sample the same point in the atlas's solid block, whatever
    // uv was passed.
    if (solid_) u0 = v0 = u1 = v1 = text_.solidUv();
    const Vertex a{p00.x, p00.y, p00.z, u0, v0, c.r, c.g, c.b, c.a, grey_};
    const Vertex b{p10.x, p10.y, p10.z, u1, v0, c.r, c.g, c.b, c.a, grey_};
    const Vertex d{p11.x, p11.y, p11.z, u1, v1, c.r, c.g, c.b, c.a, grey_};
    const Vertex e{p01.x, p01.y, p01.z, u0, v1, c.r, c.g, c.b, c.a, grey_};
    // Two triangles sharing the diagonal from lower left to upper right; there is no index buffer,
    // so a quad costs six vertices.
    vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
}

// Cuts the rectangle at the border bands and draws up to nine quads. Bands keep their size while
// the middle stretches. The image must have a sprite of non-zero width and height, as the uv cuts
// divide by them; DrawItem checks this.
void UiRenderer::SlicedQuads(const Matrix4x4& m, Rect r, const Image& img, float u0, float v0, float u1, float v1, Color c) {
    const Image::Slices& s = img.slices();
    const Rect sr = img.sprite()->rect();
    // Shrinks opposite bands together when they don't fit: 40 + 40 in a width of 60 gives a factor
    // of 0.75, so each is 30 wide and the empty middle column is skipped below.
    auto fit = [](float bands, float room) { return bands > room && bands > 0 ? room / bands : 1.0f; };
    const float fx = fit(s.left + s.right, r.width), fy = fit(s.bottom + s.top, r.height);
    const float xs[4] = {r.xMin(), r.xMin() + s.left * fx, r.xMax() - s.right * fx, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + s.bottom * fy, r.yMax() - s.top * fy, r.yMax()};
    // The uv cuts use the unshrunk bands, so a squeezed border still shows its whole picture. A
    // left band of 20 on a sprite 100 wide covers a fifth of the u range.
    const float us[4] = {u0, u0 + (u1 - u0) * s.left / sr.width, u1 - (u1 - u0) * s.right / sr.width, u1};
    const float vs[4] = {v0, v0 + (v1 - v0) * s.bottom / sr.height, v1 - (v1 - v0) * s.top / sr.height, v1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                Quad(m, Rect{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, us[i], vs[j], us[i + 1], vs[j + 1], c);
}

// The default uv has a height of -1, so v runs from 1 at the bottom to 0 at the top, matching
// textures stored from the top row.
void UiRenderer::Rect2D(Rect r, Color c, GLuint texture, Rect uv) {
    SetTexture(texture);
    Quad(Matrix4x4{}, r, uv.x, uv.y, uv.x + uv.width, uv.y + uv.height, c);
}

// Draws one graphic according to its concrete type. Invisible ones leave before any state changes,
// so they don't break a batch.
void UiRenderer::DrawItem(const UiDrawItem& item, bool world, int64_t frame) {
    Graphic* g = item.graphic;
    RectTransform* rt = g->rectTransform();
    if (!rt) return;
    const Color color = item.DrawColor();
    if (color.a <= 0.001f) return;
    grey_ = g->DrawGrey();
    // Resets grey_ on every way out, so direct Rect2D and Label2D calls afterwards aren't drawn
    // grey.
    struct Restore {
        float& grey;
        ~Restore() { grey = 0; }
    } restore{grey_};
    // World canvases skip this, as a screen-aligned scissor rectangle wouldn't follow their
    // transform; Begin left it off.
    if (!world) SetClip(item.clipped, item.clipRect);
    const Matrix4x4& m = rt->LocalToWorld();
    Rect r = rt->rect();

    if (auto* img = dynamic_cast<Image*>(g)) {
        const Sprite* sprite = img->sprite().get();
        if (img->preserveAspect() && sprite && sprite->rect().width > 0 && sprite->rect().height > 0 && r.height > 0) {
            // The picture's own proportions, as large as fits, centred in the rectangle.
            const float want = sprite->rect().width / sprite->rect().height;
            // For a 200 by 100 sprite want is 2. A 300 by 100 rectangle is too wide, so the width
            // becomes 200 with 50 free on each side; a 100 by 100 one gets height 50 with 25 above
            // and below.
            if (r.width / r.height > want) {
                const float w = r.height * want;
                r = Rect{r.x + (r.width - w) / 2, r.y, w, r.height};
            } else {
                const float h = r.width / want;
                r = Rect{r.x, r.y + (r.height - h) / 2, r.width, h};
            }
        }
        float u0 = 0, v0 = 1, u1 = 1, v1 = 0;  // texture rows are stored from the top
        if (sprite) {
            const Texture* tex = sprite->texture().get();
            SetTexture(tex ? textures_.Get(sprite->texture()) : textures_.placeholder());
            if (tex && tex->width() > 0 && tex->height() > 0) {
                const Rect s = sprite->rect();
                u0 = s.xMin() / float(tex->width());
                u1 = s.xMax() / float(tex->width());
                // Sprite rectangles count from the picture's bottom, where v is 1. A sprite at y 0
                // and 64 high in a 256-high texture gets v0 = 1 and v1 = 0.75.
                v0 = 1 - s.yMin() / float(tex->height());
                v1 = 1 - s.yMax() / float(tex->height());
            }
        } else {
            SetTexture(0);
        }
        if (img->type() == Image::Type::Sliced && sprite && !(img->slices() == Image::Slices{}) && sprite->rect().width > 0 &&
            sprite->rect().height > 0) {
            SlicedQuads(m, r, *img, u0, v0, u1, v1, color);
            return;
        }
        // Any fill method other than the two straight ones is drawn as a full-turn fan.
        const bool radial = img->type() == Image::Type::Filled && img->fillMethod() != Image::FillMethod::Horizontal &&
                            img->fillMethod() != Image::FillMethod::Vertical;
        if (radial && img->fillAmount() < 1) {
            // A fan from the centre, clockwise from the top, over fillAmount of the turn.
            const float amount = img->fillAmount();
            if (amount <= 0) return;
            // 48 steps to a full turn, 7.5 degrees each: an amount of 0.25 takes 12.
            const int steps = std::max(2, int(std::ceil(amount * 48)));
            const Vector2 c = r.center();
            // Gives the rim point and its uv at t turns from the top. Clockwise, t = 0.25 is angle
            // 0, the middle of the right edge.
            auto at = [&](float t, Vector3& p, float& u, float& v) {
                const float ang = kPi / 2 - (img->fillClockwise() ? 1 : -1) * t * 2 * kPi;
                // Out to the rectangle's edge along the ray.
                const float dx = std::cos(ang), dy = std::sin(ang);
                // Distances along the ray to the vertical and horizontal edges; the nearer one
                // wins. With half sizes 50 and 20 at 45 degrees they are about 70.7 and 28.3, so
                // the point lies 20 right and 20 up. 1e9 stands in when the ray runs parallel to
                // an edge.
                const float sx = std::fabs(dx) > 1e-6f ? (r.width / 2) / std::fabs(dx) : 1e9f;
                const float sy = std::fabs(dy) > 1e-6f ? (r.height / 2) / std::fabs(dy) : 1e9f;
                const float s = std::min(sx, sy);
                const float lx = c.x + dx * s, ly = c.y + dy * s;
                p = m.MultiplyPoint({lx, ly, 0});
                const float fx = r.width > 0 ? (lx - r.xMin()) / r.width : 0, fy = r.height > 0 ? (ly - r.yMin()) / r.height : 0;
                u = u0 + (u1 - u0) * fx;
                v = v0 + (v1 - v0) * fy;
            };
            // The lambda captures these by reference, so they must collapse before its first call
            // for the rim to sample the solid block too.
            if (solid_) u0 = v0 = u1 = v1 = text_.solidUv();
            const Vector3 pc = m.MultiplyPoint({c.x, c.y, 0});
            const float uc = (u0 + u1) / 2, vc = (v0 + v1) / 2;
            Vector3 prev;
            float pu, pv;
            at(0, prev, pu, pv);
            for (int i = 1; i <= steps; ++i) {
                Vector3 p;
                float u, v;
                at(amount * float(i) / float(steps), p, u, v);
                // Each triangle joins the centre, the previous rim point and the new one, so
                // neighbours share an edge without gaps.
                vertices_.push_back({pc.x, pc.y, pc.z, uc, vc, color.r, color.g, color.b, color.a, grey_});
                vertices_.push_back({prev.x, prev.y, prev.z, pu, pv, color.r, color.g, color.b, color.a, grey_});
                vertices_.push_back({p.x, p.y, p.z, u, v, color.r, color.g, color.b, color.a, grey_});
                prev = p, pu = u, pv = v;
            }
            return;
        }
        const Rect f = img->FilledFraction();
        if (f.width <= 0 || f.height <= 0) return;
        // Rectangle and uv are cut by the same fractions, so a partial fill crops the picture
        // instead of squeezing it: a quarter of a 200 wide image is 50 wide and shows a quarter of
        // the u range.
        const Rect part{r.x + f.x * r.width, r.y + f.y * r.height, f.width * r.width, f.height * r.height};
        Quad(m, part, u0 + (u1 - u0) * f.xMin(), v0 + (v1 - v0) * f.yMin(), u0 + (u1 - u0) * f.xMax(),
             v0 + (v1 - v0) * f.yMax(), color);
        return;
    }
    if (auto* raw = dynamic_cast<RawImage*>(g)) {
        SetTexture(raw->texture() ? textures_.Get(raw->texture()) : 0);
        const Rect uv = raw->uvRect();
        Quad(m, r, uv.xMin(), 1 - uv.yMin(), uv.xMax(), 1 - uv.yMax(), color);
        return;
    }
    if (auto* text = dynamic_cast<Text*>(g)) {
        if (text->runs().empty()) return;
        // Screen canvases lay glyphs out at their on-screen size; world ones at the font size in canvas units.
        const float scale = world ? 1.0f : std::max(1e-3f, Vector3{m.m[0], m.m[1], m.m[2]}.magnitude());
        // Without a font the whole text rectangle becomes one placeholder box that keeps only the
        // text's alpha.
        if (!text_.ok()) {
            SetTexture(textures_.placeholder());
            Quad(m, r, 0, 0, 1, 1, {1, 1, 1, color.a});
            return;
        }
        // The runs hold their own colours; tints and group alpha come on top.
        const Color base = text->color();
        // Recovers the tint by dividing the drawn colour by the text's own: 0.4 over a base of 0.8
        // gives 0.5. A base channel near zero can't be divided by and counts as untinted.
        auto ratio = [](float d, float b) { return b > 1e-4f ? std::min(d / b, 1.0f) : 1.0f; };
        const Color tint{ratio(color.r, base.r), ratio(color.g, base.g), ratio(color.b, base.b), ratio(color.a, base.a)};
        // textScale_ enlarges the glyphs but isn't part of the scale handed to Label, so it isn't
        // divided out again: at 1.25 text appears a quarter larger inside the same rectangle.
        const int px = int(std::lround(float(text->fontSize()) * scale * textScale_));
        const int wrap = int(std::floor(r.width * scale));
        // A rectangle narrower than one label pixel gives a wrap of 0, which means no wrapping.
        Label(m, r, text->runs(), px, wrap > 0 ? wrap : 0, text->alignment(), scale, tint, frame);
    }
}

const TextLayout* UiRenderer::Label(const Matrix4x4& m, Rect r, const std::vector<TextRun>& runs, int pixelSize,
                                    int wrapWidth, TextAnchor align, float scale, Color tint, int64_t frame) {
    // The callback draws queued quads if the atlas has to be emptied, while their coordinates
    // still hold.
    const TextLayout* layout = text_.Layout(runs, pixelSize, wrapWidth, align, frame, [this] { Flush(); });
    if (!layout || layout->quads.empty()) return layout;
    // Layout sizes are in label pixels; dividing by scale returns them to local units, so 300
    // pixels at scale 1.5 span 200.
    const float w = float(layout->width) / scale, h = float(layout->height) / scale;
    const float ha = AlignmentOnAxis(align, 0), va = AlignmentOnAxis(align, 1);
    // The alignment share distributes the spare room: 0 starts at the left edge, 0.5 centres, 1
    // ends at the right. Vertically it is measured down from the top.
    const float x = r.xMin() + (r.width - w) * ha;
    const float top = r.yMax() - (r.height - h) * va;
    SetTexture(text_.textureName());
    for (const TextLayout::Quad& q : layout->quads) {
        const Color c{q.color.r * tint.r, q.color.g * tint.g, q.color.b * tint.b, q.color.a * tint.a};
        // Layout y grows downwards from the first line while local y grows upwards, hence the
        // subtraction and the swapped v values below.
        const Rect g{x + q.x / scale, top - (q.y + q.height) / scale, q.width / scale, q.height / scale};
        Quad(m, g, q.u0, q.v1, q.u1, q.v0, c);
    }
    return layout;
}

Vector2 UiRenderer::Label2D(Vector2 topLeft, const std::string& line, int pixelSize, Color c, int64_t frame) {
    const std::vector<TextRun> runs{TextRun{line, c}};
    // This call measures the line so the rectangle can be made to fit it; Label then asks for the
    // same layout and normally finds it cached. Without a font the result is a zero size and
    // nothing is drawn.
    const TextLayout* layout = text_.Layout(runs, pixelSize, 0, TextAnchor::UpperLeft, frame, [this] { Flush(); });
    if (!layout) return {};
    const Rect r{topLeft.x, topLeft.y - float(layout->height), float(layout->width), float(layout->height)};
    Label(Matrix4x4{}, r, runs, pixelSize, 0, TextAnchor::UpperLeft, 1.0f, Color::white(), frame);
    return {float(layout->width), float(layout->height)};
}

void UiRenderer::DrawOverlay(const EventSystem& es, int width, int height, int64_t frame) {
    BeginScreen(width, height);
    textScale_ = es.textScale();
    es.ForEachGraphic([&](const UiDrawItem& item) { DrawItem(item, false, frame); });
    End();
}

// Leaves GL state untouched when there are no world canvases. Nothing here writes depth, so among
// overlapping canvases the later one in the list covers the earlier.
void UiRenderer::DrawWorld(const EventSystem& es, const Matrix4x4& viewProjection, int64_t frame) {
    const auto& canvases = es.worldCanvases();
    if (canvases.empty()) return;
    Begin(viewProjection, true);
    textScale_ = es.textScale();
    for (const Canvas* c : canvases) es.ForEachGraphicOf(c, [&](const UiDrawItem& item) { DrawItem(item, true, frame); });
    End();
}

}  // namespace corvane::platform::gl
