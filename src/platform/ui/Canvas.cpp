#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace corvane::platform {

RectTransform* Canvas::rectTransform() const { return RectTransform::Of(gameObject()); }

void Canvas::SetReferenceResolution(Vector2 r) {
    reference_ = r;
    ApplyScreen();
}

void Canvas::SetMatchWidthOrHeight(float m) {
    match_ = Mathf::Clamp01(m);
    ApplyScreen();
}

float Canvas::scaleFactor() const {
    const Vector2 screen = EventSystem::current().screenSize();
    if (reference_.x <= 0 || reference_.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // Blend in log space, so that twice as wide and half as tall balances out at 0.5.
    const float lw = std::log2(screen.x / reference_.x), lh = std::log2(screen.y / reference_.y);
    // For a reference of 1080 x 1920, a 2160 x 960 screen gives lw = 1 and lh = -1; a match of 0.5
    // blends them to 0, a factor of 1.
    return std::exp2(lw + (lh - lw) * match_);
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return false;
    return true;
}

void Canvas::SetRenderMode(RenderMode m) {
    if (m == renderMode_) return ApplyScreen();
    // A registered canvas moves to the other list, as if enabled now.
    const bool registered = registeredAt_ != kNotRegistered;
    if (registered) EventSystem::current().UnregisterCanvas(this);
    renderMode_ = m;
    if (registered) EventSystem::current().RegisterCanvas(this);
    ApplyScreen();
}

bool Canvas::FaceCamera() {
    Camera* cam = Camera::main();
    if (!cam) return false;
    // Widgets lie in the x-y plane and are read from -z: their x must run along the camera's right and
    // their y along its up, through everything above and on the canvas. A mirrored scale on the way (a
    // label turned half round and mirrored back, say) flips an axis, so the turn is found in the
    // parent's own space and the canvas's own scale signs are allowed for.
    const Transform* parent = transform()->parent();
    const Transform* view = cam->transform();
    Vector3 right = view->right(), up = view->up();
    if (parent) {
        const Matrix4x4 toParent = parent->LocalToWorld().AffineInverse();
        right = toParent.MultiplyVector(right);
        up = toParent.MultiplyVector(up);
    }
    const Vector3 s = transform()->localScale();
    if (s.x < 0) right = right * -1.0f;
    if (s.y < 0) up = up * -1.0f;
    right = right.normalized();
    up = up.normalized();
    const Vector3 forward = Vector3::Cross(right, up);
    if (forward.sqrMagnitude() < 1e-12f) return false;  // a parent scaled flat: no facing to find
    transform()->SetLocalRotation(Quaternion::LookRotation(forward, up));
    return true;
}

uint8_t Canvas::FramePhases() const {
    return ForTheEye(kLateUpdatePhase);
}

void Canvas::LateUpdate() {
    // Only what is seen needs to face anyone.
    if (isWorldSpace() && faceCamera && Engine::Get().presentsFrames()) FaceCamera();
}

void Canvas::ApplyScreen() {
    RectTransform* rt = rectTransform();
    if (!rt || rt->parent() || isWorldSpace()) return;
    const Vector2 screen = EventSystem::current().screenSize();
    const float s = scaleFactor();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0.5f});
    // Size times scale covers the screen: at 540 x 960 with s = 0.5 the rectangle is 1080 x 1920
    // units. The centred pivot is why the position is half the screen.
    rt->SetSizeDelta(screen / s);
    rt->SetAnchoredPosition(screen * 0.5f);
    rt->SetLocalRotation(Quaternion::identity());
    rt->SetLocalScale({s, s, s});
}

void Canvas::Awake() {
    if (!rectTransform()) Debug::LogError("Canvas on '" + name() + "' needs a RectTransform (GameObject::Create<RectTransform>)");
}

void Canvas::OnEnable() {
    EventSystem::current().RegisterCanvas(this);
    ApplyScreen();
}

void Canvas::OnDisable() {
    // Looks the event system up step by step, so disabling a canvas without an engine or event
    // system does nothing.
    if (Engine* e = Engine::Current())
        if (auto* es = e->GetSystem<EventSystem>()) es->UnregisterCanvas(this);
}

}  // namespace corvane::platform
