// The burst a falling monster leaves (the model "MonsterBurst"): a flash, a widening ring and shards
// flying out from where it stood, over a fraction of a second; then it hides until it is asked again.
// Bursts are kept under one holder object per scene and reused.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace corvane {

class MonsterBurst : public platform::Component {
public:
    static constexpr const char* kModel = "MonsterBurst";
    static constexpr const char* kHolder = "MonsterBursts";

    float seconds = 0.45f;  // how long a burst lasts
    float spread = 0.9f;    // how far the shards fly (world units at size 1)
    float rise = 0.35f;     // how high they arc

    // Starts a burst at `at`, `size` times the model's size, in the given colours; a free burst of the
    // scene is reused, else one is made from the model (nothing when it is not registered).
    static void Play(const platform::Vector3& at, float size, platform::Color shards, platform::Color trim);

    void Update() override;
    uint8_t FramePhases() const override { return platform::kUpdatePhase; }
    float age() const { return age_; }

private:
    void Start(platform::Color shards, platform::Color trim);
    void Show(float t);
    float age_ = 0;
    std::vector<platform::Vector3> shardRest_;  // each shard's place at rest: its direction out
    platform::Color shards_{}, trim_{};
};

}  // namespace corvane
