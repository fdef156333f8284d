// One of the seven copies of the revive escort: hidden until shown at the place it was made, then
// swept 15 units forward in 2 s, killing every monster it touches. Its collider and the "ZuShi" layer
// sit on the object that carries this component.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace corvane {

class ZuShi : public platform::Component {
public:
    static constexpr int kCount = 7;
    static constexpr float kSweep = 15.0f;
    static constexpr float kSweepSeconds = 2.0f;

    platform::Vector3 origin_pos{};

    void Show();
    void Move();

    void Awake() override;
    void Start() override;

private:
    bool shown_ = false;
};

}  // namespace corvane
