/*
 * Turns a camera's transform and lens settings into view and projection matrices and into screen
 * points. Enabling and disabling keep the scene's shared camera list, whose front entry main()
 * returns. WorldToScreenPoint uses the same two matrices, so its pixels agree with a picture drawn
 * with them.
 */
#include "platform/render/Camera.h"

#include <cmath>
#include <numbers>

#include "platform/Transform.h"
#include "platform/render/SceneRenderList.h"

namespace corvane::platform {

Camera* Camera::main() {
    auto& c = SceneRenderList::Get().cameras;
    return c.empty() ? nullptr : c.front();
}

void Camera::OnEnable() { SceneRenderList::Add(SceneRenderList::Get().cameras, this); }
void Camera::OnDisable() { SceneRenderList::Remove(SceneRenderList::Get().cameras, this); }

Matrix4x4 Camera::ViewMatrix() const {
    // World to camera space (x right, y up, z forward), then z negated so that the camera looks
    // down -z, as the projection below expects.
    Matrix4x4 toCamera = Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one()).AffineInverse();
    Matrix4x4 flipZ;
    flipZ.m[10] = -1;
    return flipZ * toCamera;
}

Matrix4x4 Camera::ProjectionMatrix(float aspect) const {
    // Dividing by 360 halves the angle and turns it to radians: 60 degrees gives 1 / tan(30°),
    // about 1.73.
    const float f = 1.0f / Mathf::Tan(fieldOfView * std::numbers::pi_v<float> / 360.0f);
    const float n = nearClip, fa = farClip;
    Matrix4x4 p;
    p.m[0] = f / (aspect > 0 ? aspect : 1.0f);
    p.m[5] = f;
    // With the w taken from -z, depth after the divide is -1 at nearClip and +1 at farClip.
    p.m[10] = (fa + n) / (n - fa);
    p.m[11] = -1;
    p.m[14] = 2 * fa * n / (n - fa);
    p.m[15] = 0;
    return p;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world, float width, float height) const {
    const Matrix4x4 view = ViewMatrix();
    const Vector3 v = view.MultiplyPoint(world);  // camera looks down -z here
    const Matrix4x4 proj = ProjectionMatrix(height > 0 ? width / height : 1.0f);
    const float* m = proj.m;
    const float cx = m[0] * v.x, cy = m[5] * v.y, cw = -v.z;
    // A point level with the camera has no projection; it gets the screen centre and z 0 instead
    // of a division by zero.
    if (std::fabs(cw) < 1e-6f) return {width / 2, height / 2, 0};
    return {(cx / cw * 0.5f + 0.5f) * width, (cy / cw * 0.5f + 0.5f) * height, -v.z};
}

}  // namespace corvane::platform
