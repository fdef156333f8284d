/*
 * Draws a frame in layers on the current GL context and keeps its figures. Open must come before
 * any drawing, since it builds the texture cache and text renderer and then the scene and widget
 * renderers on top of them. Draw paints the scene or a plain background, then the widgets, and
 * copies the counters into stats_, which DrawOverlay prints. FrameShown moves on drawn_, the frame
 * number handed to the text calls, and runs the sweeps.
 */
#include "platform/gl/FrameDrawer.h"

#include <algorithm>
#include <cstdio>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/gl/GlApi.h"
#include "platform/gl/GlTextureCache.h"
#include "platform/gl/SceneRenderer.h"
#include "platform/gl/TextRenderer.h"
#include "platform/gl/UiRenderer.h"
#include "platform/render/Camera.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

namespace corvane::platform::gl {

FrameDrawer::FrameDrawer() = default;

FrameDrawer::~FrameDrawer() {
    // The widgets' and the scene's GL objects go before the textures and glyphs they draw with.
    ui_.reset();
    scene_.reset();
    text_.reset();
    textures_.reset();
}

bool FrameDrawer::Open(int glyphAtlasSize, std::string* error) {
    textures_ = std::make_unique<GlTextureCache>();
    text_ = std::make_unique<TextRenderer>(glyphAtlasSize);
    text_->Open(TextRenderer::FindFont(Application::Get().Setting(TextRenderer::kFontSetting)));
    scene_ = std::make_unique<SceneRenderer>(*textures_);
    ui_ = std::make_unique<UiRenderer>(*textures_, *text_);
    // The widgets' shaders are tried only once the scene's have built; one message serves both
    // failures.
    if (scene_->Init() && ui_->Init()) return true;
    if (error) *error = "the shaders do not build on this GL (" + glDescription() + ")";
    return false;
}

std::string FrameDrawer::glDescription() const {
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(v ? v : "?") + " on " + (r ? r : "?");
}

void FrameDrawer::Draw(Engine& engine, int width, int height) {
    // Reset before drawing so that the counts copied into stats_ below belong to this frame.
    scene_->ResetCounters();
    ui_->ResetCounters();
    glViewport(0, 0, width, height);
    EventSystem& es = EventSystem::current();
    if (Camera* cam = Camera::main()) {
        const Matrix4x4 vp = scene_->Draw(*cam, width, height);
        ui_->DrawWorld(es, vp, drawn_);
    } else {
        // Without a camera nothing else clears the picture. Depth writes must be on, because
        // glClear leaves the depth buffer alone when the mask is off.
        glDepthMask(GL_TRUE);
        glClearColor(0.05f, 0.05f, 0.07f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    ui_->DrawOverlay(es, width, height, drawn_);
    stats_.drawCalls = scene_->drawCalls() + ui_->drawCalls();
    stats_.sceneBatches = scene_->batches();
    stats_.instances = scene_->instances();
    stats_.culled = scene_->culled();
    stats_.objects = int(engine.AllObjects().size());
    stats_.meshUploads = scene_->meshUploads();
    stats_.textureUploads = textures_->uploads();
    stats_.glyphPages = text_->atlas() ? text_->atlas()->generation() : 0;
}

void FrameDrawer::DrawOverlay(int width, int height) {
    if (!overlay_ || !text_->ok()) return;
    char line[160];
    std::snprintf(line, sizeof line, "%.1f fps  %d draw calls  %d objects  %d instances", stats_.fps, stats_.drawCalls,
                  stats_.objects, stats_.instances);
    ui_->BeginScreen(width, height);
    // Laid out here only to measure the text for the dark box behind it. A label 16 high gives h =
    // 24, so in a picture 600 high the box starts at y = 576 and the text at 596.
    const TextLayout* label = text_->Layout({TextRun{line, Color::white()}}, 16, 0, TextAnchor::UpperLeft, drawn_, {});
    if (!label) return;
    const float h = float(label->height) + 8, w = float(label->width) + 12;
    ui_->Rect2D({0, float(height) - h, w, h}, {0, 0, 0, 0.6f});
    ui_->Label2D({6, float(height) - 4}, line, 16, Color::white(), drawn_);
    ui_->End();
}

void FrameDrawer::FrameShown(double realSeconds) {
    ++fpsFrames_;
    // A negative start means no frame has been shown yet.
    if (fpsSince_ < 0) fpsSince_ = realSeconds;
    if (realSeconds - fpsSince_ >= 0.5) {
        // 30 frames over 0.5 seconds give 60.
        stats_.fps = float(fpsFrames_ / (realSeconds - fpsSince_));
        fpsFrames_ = 0;
        fpsSince_ = realSeconds;
    }
    // At 60 frames per second this sweeps about every 5 seconds, while the text renderer is swept
    // every frame.
    if (++drawn_ % 300 == 0) {
        textures_->Sweep();
        scene_->Sweep();
    }
    text_->Sweep(drawn_);
}

std::vector<uint8_t> FrameDrawer::ReadPixels(int width, int height) {
    glFinish();
    std::vector<uint8_t> gl(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, gl.data());
    std::vector<uint8_t> rows(gl.size());
    const size_t stride = size_t(width) * 4;
    // GL hands back the bottom row first, so rows are copied in reverse: with height 3, row 0
    // comes from GL row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(&gl[size_t(height - 1 - y) * stride], stride, &rows[size_t(y) * stride]);
    return rows;
}

}  // namespace corvane::platform::gl
