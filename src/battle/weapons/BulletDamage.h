// The floating damage number: shows the whole part of a hit's damage, rises, shrinks and goes back to
// the stage's damage pool by itself 0.7 s later.
#pragma once
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Tween.h"
#include "platform/ui/Text.h"

namespace corvane {

class BulletDamage final : public platform::Component {
public:
    static constexpr const char* kItemName = "bulletDamage";  // its model in the damage pool
    static constexpr float kScale = 0.007f;      // canvas units to world units
    static constexpr float kRiseToY = 1.5f;      // an absolute height, not an offset
    static constexpr float kRiseSeconds = 0.4f;
    static constexpr float kShrinkSeconds = 0.3f;

    platform::Ref<platform::Text> text;  // the number; the first text below this object when not set
    platform::Sequence sq;               // the running rise-and-shrink

    // Shows `value` truncated toward zero and starts the rise; the number returns itself to its pool.
    void SetData(float value);

    // The digits shown for a damage value: its whole part, no separators ("7.9" shows "7").
    static std::string Digits(float value);

    void OnDisable() override;

private:
    void Finish(uint32_t use);
    uint32_t uses_ = 0;  // ends of use, so a sequence left from an earlier use never returns a later one
};

}  // namespace corvane
