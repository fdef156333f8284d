// What every backend draws each turn, on whatever GL ES 3.0 context it made current: the scene from
// Camera::main(), world-space canvases, the screen canvases, and (when asked) a one-line overlay of
// frames per second, draw calls and objects. Also counts the frame's figures and reads the picture back.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvane::platform {
class Engine;
}

namespace corvane::platform::gl {

class GlTextureCache;
class TextRenderer;
class SceneRenderer;
class UiRenderer;

struct FrameStats {
    int drawCalls = 0;   // scene + widgets, last drawn frame
    int sceneBatches = 0;
    int instances = 0;   // renderers drawn
    int culled = 0;      // renderers outside the view, skipped
    int objects = 0;
    float fps = 0;       // averaged over the last half second
    size_t meshUploads = 0;     // since the window opened: each mesh goes up once
    size_t textureUploads = 0;  // likewise each texture
    int glyphPages = 0;         // times the glyph page was (re)filled since the window opened
};

class FrameDrawer {
public:
    FrameDrawer();
    ~FrameDrawer();  // with the context still current
    FrameDrawer(const FrameDrawer&) = delete;
    FrameDrawer& operator=(const FrameDrawer&) = delete;

    // Builds the renderers on the current context; false with the reason when the shaders do not build.
    bool Open(int glyphAtlasSize, std::string* error);

    // Draws one picture of `engine`'s state into a `width` x `height` framebuffer.
    void Draw(Engine& engine, int width, int height);
    void DrawOverlay(int width, int height);
    // After the picture went out: counts the frame for the rate, frees what went unused a while.
    void FrameShown(double realSeconds);
    // RGBA rows from the top of what was last drawn.
    std::vector<uint8_t> ReadPixels(int width, int height);

    const FrameStats& stats() const { return stats_; }
    bool overlayShown() const { return overlay_; }
    void SetOverlayShown(bool on) { overlay_ = on; }
    std::string glDescription() const;
    int64_t framesDrawn() const { return drawn_; }

private:
    std::unique_ptr<GlTextureCache> textures_;
    std::unique_ptr<TextRenderer> text_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    FrameStats stats_;
    bool overlay_ = false;
    int fpsFrames_ = 0;
    double fpsSince_ = -1;
    int64_t drawn_ = 0;
};

}  // namespace corvane::platform::gl
