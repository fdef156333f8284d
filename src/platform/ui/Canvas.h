// The root of a widget tree: sizes its rectangle to the screen, scaled from a reference resolution.
//
// A canvas on a root object (no parent) places its RectTransform so that world x-y equal screen
// pixels (origin lower-left, y up): its rectangle is the screen divided by scaleFactor, and its
// scale is scaleFactor. The layout is therefore written for referenceResolution (1080 x 1920 by
// default) and scales to the real screen, following its width (matchWidthOrHeight 0), its height
// (1) or a blend. The screen size is the event system's (a setting of the window backend).
// Canvases draw in sortingOrder (then in the order they were enabled); inside one, children draw in
// sibling order after their parent, so the last sibling is on top.
//
// A WorldSpace canvas instead stays where its transform puts it in the world (a health label under a
// monster's object): its rectangle is in canvas units, scaled by its transform (0.01 makes 100 units
// one metre), and with faceCamera on it turns to face the main camera every LateUpdate while the
// engine presents frames (a headless run shows nobody). World canvases are drawn after the scene,
// depth-tested against it, and take no pointer presses.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace corvane::platform {

class RectTransform;

class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode m);
    bool isWorldSpace() const { return renderMode_ == RenderMode::WorldSpace; }
    // WorldSpace only: turn to the main camera each frame (on by default).
    bool faceCamera = true;
    // Turns the canvas to the main camera now (what LateUpdate does); false without a camera.
    bool FaceCamera();

    Vector2 referenceResolution() const { return reference_; }
    void SetReferenceResolution(Vector2 r);
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int o) { sortingOrder_ = o; }

    float scaleFactor() const;
    RectTransform* rectTransform() const;
    // True unless an enabled canvas sits above it (a nested canvas is just part of its parent's tree).
    bool isRootCanvas() const;

    // Re-places the rectangle for the event system's current screen size (root canvases only).
    void ApplyScreen();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Facing the camera is for the eye alone: in a run nobody sees, a canvas takes no frame phase.
    uint8_t FramePhases() const override;

private:
    friend class EventSystem;
    static constexpr size_t kNotRegistered = ~size_t(0);
    size_t registeredAt_ = kNotRegistered;  // its place in the event system's list while registered
    bool registeredWorld_ = false;          // which list: the world-space canvases' or the screen's
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Vector2 reference_{1080, 1920};
    float match_ = 0;
    int sortingOrder_ = 0;
};

}  // namespace corvane::platform
