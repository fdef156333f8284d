// Clips the drawing and the pointer hits of its children to its own rectangle (a scroll view's viewport).
#pragma once
#include "platform/Component.h"

namespace corvane::platform {

class RectMask2D final : public Component {
public:
};

}  // namespace corvane::platform
