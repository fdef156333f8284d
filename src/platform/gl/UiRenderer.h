// Draws widget trees: the screen canvases over everything (pixels, origin lower-left, masks as
// scissor rectangles) and world-space canvases in the scene (depth-tested against it, not written).
// Quads and fans of one texture and clip go out in one draw call.
#pragma once
#include "platform/gl/GlApi.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/gl/GlProgram.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/UiTypes.h"

namespace corvane::platform {
class Canvas;
class EventSystem;
class Image;
struct UiDrawItem;
}  // namespace corvane::platform

namespace corvane::platform::gl {

class GlTextureCache;
class TextRenderer;

class UiRenderer {
public:
    UiRenderer(GlTextureCache& textures, TextRenderer& text);
    ~UiRenderer();
    bool Init();

    // The screen canvases, on a framebuffer of this size (the event system's screen size must match).
    void DrawOverlay(const EventSystem& es, int width, int height, int64_t frame);
    // The world-space canvases, seen through viewProjection.
    void DrawWorld(const EventSystem& es, const Matrix4x4& viewProjection, int64_t frame);

    // Low level, for the debug overlay: a rectangle in screen pixels with a texture (0 = white).
    void BeginScreen(int width, int height);
    void Rect2D(Rect r, Color c, GLuint texture = 0, Rect uv = {0, 1, 1, -1});
    // One line of text with its top-left corner at `topLeft` (screen pixels); returns its size.
    Vector2 Label2D(Vector2 topLeft, const std::string& line, int pixelSize, Color c, int64_t frame);
    void End();

    int drawCalls() const { return drawCalls_; }
    void ResetCounters() { drawCalls_ = 0; }

private:
    struct Vertex {
        float x, y, z, u, v, r, g, b, a;
        float grey;  // how far the texel is turned to grey (a disabled widget's picture)
    };
    void Begin(const Matrix4x4& vp, bool world);
    void DrawItem(const UiDrawItem& item, bool world, int64_t frame);
    // Glyph quads of the runs placed in the local rectangle r by their alignment; `scale` is label
    // pixels per local unit.
    const TextLayout* Label(const Matrix4x4& m, Rect r, const std::vector<TextRun>& runs, int pixelSize, int wrapWidth,
                            TextAnchor align, float scale, Color tint, int64_t frame);
    float textScale_ = 1;  // the event system's, for the walk in progress
    void SetTexture(GLuint t);
    void SetClip(bool on, Rect r);
    // A quad of local rectangle `r` placed by m; uv given as lower-left (u0, v0) to upper-right (u1, v1) in GL terms.
    void Quad(const Matrix4x4& m, Rect r, float u0, float v0, float u1, float v1, Color c);
    // The nine parts of a Sliced image over local rectangle r, the sprite's uv given as for Quad.
    void SlicedQuads(const Matrix4x4& m, Rect r, const Image& img, float u0, float v0, float u1, float v1, Color c);
    void Flush();

    GlTextureCache& textures_;
    TextRenderer& text_;
    GlProgram program_;
    GLint uVP_ = -1, uTex_ = -1;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<Vertex> vertices_;
    GLuint texture_ = 0;
    bool solid_ = false;  // the current quads are plain colour from the atlas's solid block
    float grey_ = 0;      // the grey share of the graphic being drawn
    bool clipOn_ = false;
    Rect clip_;
    int fbHeight_ = 0;
    int drawCalls_ = 0;
};

}  // namespace corvane::platform::gl
