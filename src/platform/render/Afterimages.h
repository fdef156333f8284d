// A short fading trail behind a moving part: copies of the part's mesh left where it was a moment ago,
// each fainter and smaller than the one before. The copies are objects of their own at the top of the
// scene, so the part's own tree stays as it is and they never touch anything; they hide when the part
// stands still or goes inactive.
#pragma once
#include <deque>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace corvane::platform {

class GameObject;
class Material;

class Afterimages : public Component {
public:
    int count = 3;            // copies behind the part
    float every = 0.035f;     // seconds between one copy and the next
    float shrink = 0.8f;      // each copy's size against the one before
    // The copies' materials, faintest last (count of them); the owner shares them between parts.
    std::vector<std::shared_ptr<Material>> materials;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;
    uint8_t FramePhases() const override { return kLateUpdatePhase; }

    int shownCount() const;  // copies on show this frame

private:
    struct Pose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    void Hide();
    std::deque<Pose> poses_;  // the newest first, one per `every`
    float sinceLast_ = 0;
    std::vector<Ref<GameObject>> copies_;
};

}  // namespace corvane::platform
