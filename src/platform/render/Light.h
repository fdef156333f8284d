// A directional light shining along its object's forward (+z local). The lit shader uses the first
// enabled one; with none, lit materials get a soft light from above.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace corvane::platform {

class Light : public Component {
public:
    Color color = Color::white();
    float intensity = 1.0f;
    float ambient = 0.35f;  // the share of light every face gets

    static Light* main();
    Vector3 direction() const;  // world direction the light travels

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace corvane::platform
