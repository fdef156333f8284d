// Clips the drawing and the pointer hits of its children to its own rectangle (a scroll view's viewport).
#pragma once
#include "platform/Component.h"

namespace corvane::platform {

class RectMask2D : public Component {
public:
    bool WantsUpdate() const override { return false; }
    bool WantsFixedUpdate() const override { return false; }
    bool WantsLateUpdate() const override { return false; }
};

}  // namespace corvane::platform
