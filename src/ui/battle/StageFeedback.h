// What the stage tells the player beyond the HUD's figures, all of it looks only: a warning banner when
// a boss comes onto the track, a red flash at the screen's edges when the avatar is hit, sparks where a
// projectile lands, a short glow and caption on an in-stage level-up, and the first stage's one-time
// steering hint. It also keeps the floating damage numbers and pickup labels readable: they are not
// drawn over the HUD's head, off the screen's edge, or while a screen is open; damage numbers and
// flashes follow the player's comfort choices.
//
// It reads the stage (health, level, the pools' spawned objects) after everything has moved and changes
// nothing the game plays by.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace corvane {

class StageFeedback : public platform::Component {
public:
    static constexpr const char* kBossWarning = "首领来袭！";
    static constexpr const char* kLevelUp = "等级提升";
    static constexpr const char* kSteerHint = "按住屏幕左右拖动，控制前进方向";
    static constexpr float kBannerSeconds = 2.2f;
    static constexpr float kFlashSeconds = 0.35f;
    static constexpr float kLevelUpSeconds = 1.2f;
    static constexpr float kHintSeconds = 6.0f;
    static constexpr float kSparkSeconds = 0.25f;
    static constexpr int kSparks = 24;  // sparks kept for reuse

    platform::Ref<platform::GameObject> bossBanner;
    platform::Ref<platform::Image> hitFlash;      // a full-screen picture, clear in the middle
    platform::Ref<platform::Text> levelUp;
    platform::Ref<platform::GameObject> steerHint;
    platform::Ref<platform::RectTransform> hudHead;  // what floating labels must not cover

    // Builds the widgets on the stage's screen canvas and the component that runs them; `hudHead` is
    // the HUD's top area. The steering hint shows on stage 1, once per player.
    static StageFeedback* Build(platform::Transform* canvas, platform::RectTransform* hudHead);

    // What the player sees now (for tests and the run report).
    bool bannerShown() const;
    float flashAlpha() const;
    bool levelUpShown() const;
    bool hintShown() const;
    int sparksShown() const;
    // Whether a floating label at this screen point may be drawn now.
    bool LabelAllowedAt(platform::Vector2 screen) const;

    void Start() override;
    void LateUpdate() override;
    uint8_t FramePhases() const override { return platform::kLateUpdatePhase; }

private:
    void WatchBosses();
    void WatchHealthAndLevel();
    void KeepLabels();
    void Spark(const platform::Vector3& at);
    void Animate(float dt);

    std::vector<platform::GameObject*> bossesSeen_;       // spawned bosses as of the last frame
    std::vector<platform::GameObject*> numbersSeen_;      // spawned damage numbers as of the last frame
    std::vector<platform::Ref<platform::GameObject>> sparks_;
    std::vector<float> sparkAge_;
    int lastHp_ = -1, lastLevel_ = -1;
    float bannerLeft_ = 0, flashLeft_ = 0, levelLeft_ = 0, hintLeft_ = 0;
    bool screenOpen_ = false;
};

}  // namespace corvane
