// A perspective camera at its object's transform, looking along the transform's forward (+z local).
// The window backend draws from Camera::main(): the first enabled camera on an active object.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace corvane::platform {

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 200.0f;
    Color clearColor{0.12f, 0.14f, 0.2f, 1};

    static Camera* main();

    // Column-major matrices for a viewport of the given aspect (width / height).
    Matrix4x4 ViewMatrix() const;
    Matrix4x4 ProjectionMatrix(float aspect) const;
    // A world point to screen pixels (origin lower-left, y up) for a screen of width x height;
    // z is the distance in front of the camera (negative: behind it).
    Vector3 WorldToScreenPoint(const Vector3& world, float width, float height) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace corvane::platform
