// The UI service of an engine: the screen size, the canvases, the draw-order walk, pointer hit tests
// and the routing of presses, clicks and drags to widgets.
//
// Screen positions are pixels with the origin at the lower-left and y up, like Input's. Each frame
// (before Update) the event system reads the Input service's primary pointer, if there is one, so a
// window or a scripted Input::Tap clicks the widget under it. Tests may also call PointerDown/Move/Up,
// Click or ClickOn directly.
//
// A press goes to the topmost raycast-target graphic under the pointer (the last drawn) that no
// canvas group above keeps from blocking raycasts and no RectMask2D above clips away; then to the
// first object from there upwards that handles it (PointerEvents.h). Release on the same handler
// without a drag is a click. A move of pixelDragThreshold or more while pressed starts a drag of the
// first drag handler above the hit (a scroll view, a slider); if that is not the pressed object, the
// press is cancelled (no click), so dragging a list never clicks the cell it started on.
// Exceptions from handlers and listeners are logged at this boundary.
#pragma once
#include <type_traits>
#include <vector>

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiTypes.h"

namespace corvane::platform {

class Canvas;
class Graphic;
class Transform;

// One graphic in draw order, with what the tree above it says about it.
struct UiDrawItem {
    Graphic* graphic = nullptr;
    float groupAlpha = 1;         // canvas groups' alphas multiplied
    bool blocksRaycasts = true;   // no canvas group above turns raycasts off
    bool interactable = true;     // no canvas group above turns interaction off
    bool clipped = false;         // a RectMask2D above: draw and hit only inside clipRect
    Rect clipRect;                // world space (= screen pixels)
    Color DrawColor() const;      // the graphic's colour to draw with, groups included
};

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    int depth = 0;  // position in draw order; higher is on top
};

class EventSystem : public EngineSystem {
public:
    static constexpr float kDefaultDragThreshold = 10;

    // The running engine's event system, created on first use.
    static EventSystem& current();

    Vector2 screenSize() const { return screenSize_; }
    void SetScreenSize(Vector2 s);
    // How much larger than their font size labels are drawn (1: as set; a reading-comfort choice).
    float textScale() const { return textScale_; }
    void SetTextScale(float s) { textScale_ = s > 0 ? s : 1.0f; }

    // --- canvases and the draw order ---
    void RegisterCanvas(Canvas* c);    // canvases do this themselves when enabled
    void UnregisterCanvas(Canvas* c);
    // The enabled root canvases drawn over the screen, in draw order (world-space ones are not).
    const std::vector<Canvas*>& rootCanvases() const;
    // The enabled world-space canvases not nested in another canvas, in enable order.
    const std::vector<Canvas*>& worldCanvases() const;
    // Calls f(const UiDrawItem&) for every enabled graphic on an active object, back to front.
    // f must not change the widget tree.
    template <class F>
    void ForEachGraphic(F&& f) const {
        Walk(const_cast<void*>(static_cast<const void*>(&f)), [](void* ctx, const UiDrawItem& item) {
            (*static_cast<std::remove_reference_t<F>*>(ctx))(item);
        });
    }

    // The same walk over one canvas's tree only (a world-space canvas, for the scene pass).
    template <class F>
    void ForEachGraphicOf(const Canvas* canvas, F&& f) const {
        WalkCanvas(canvas, const_cast<void*>(static_cast<const void*>(&f)), [](void* ctx, const UiDrawItem& item) {
            (*static_cast<std::remove_reference_t<F>*>(ctx))(item);
        });
    }

    // --- hit tests ---
    // The graphic a press at this point would land on, or null.
    Graphic* RaycastTop(Vector2 screen) const;
    std::vector<RaycastResult> RaycastAll(Vector2 screen) const;  // topmost first
    bool IsPointerOverGameObject(Vector2 screen) const { return RaycastTop(screen) != nullptr; }

    // --- the pointer ---
    void PointerDown(Vector2 screen);
    void PointerMove(Vector2 screen);
    void PointerUp(Vector2 screen);
    bool pointerPressed() const { return pressed_; }
    // A tap (down and up) at the point; returns the object that took the click (a widget that is
    // not interactable swallows it without taking it), or null.
    GameObject* Click(Vector2 screen);
    // A tap on the centre of the object's rectangle, as a player would make it: true only if the
    // click reached the object's own click handler (not covered by another widget, not blocked).
    bool ClickOn(GameObject* go);
    float pixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(float px) { dragThreshold_ = px; }
    bool useInput() const { return useInput_; }
    void SetUseInput(bool on) { useInput_ = on; }

    void BeforeUpdate() override;
    void EndFrame() override;

private:
    using Visit = void (*)(void* ctx, const UiDrawItem& item);
    void Walk(void* ctx, Visit visit) const;
    void WalkCanvas(const Canvas* canvas, void* ctx, Visit visit) const;
    void WalkNode(Transform* t, UiDrawItem state, void* ctx, Visit visit) const;

    Vector2 screenSize_{1080, 1920};
    float textScale_ = 1;
    // Enabled canvases in enable order, null where one left (see CloseHoles): those drawn over the
    // screen apart from the world-space ones, so a frame's walk of the screen never reads the world's.
    struct CanvasList {
        std::vector<Canvas*> items;
        size_t holes = 0;
    };
    CanvasList screenCanvases_, worldCanvases_;
    CanvasList& ListOf(bool world) { return world ? worldCanvases_ : screenCanvases_; }
    static void CloseHoles(CanvasList& list);
    mutable std::vector<Canvas*> roots_;
    mutable std::vector<Canvas*> worldRoots_;

    bool pressed_ = false;
    PointerEventData data_;
    Ref<GameObject> press_, drag_;
    Ref<GameObject> lastClicked_;
    const GameObject* lastClickedId_ = nullptr;  // identity only, never dereferenced
    float dragThreshold_ = kDefaultDragThreshold;
    bool useInput_ = true;
    Vector2 lastInputPos_;
};

}  // namespace corvane::platform
