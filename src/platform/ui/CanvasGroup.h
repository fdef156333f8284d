// Fades and locks a whole branch of widgets: alpha, interactable and raycast blocking for it and its children.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace corvane::platform {

class Transform;

class CanvasGroup final : public Component {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = Mathf::Clamp01(a); }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    // Stops the groups above this one from having a say over its branch.
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    // The combined say of the enabled groups on `t`'s object and its ancestors: alphas multiply,
    // a single "no" to interaction or raycasts wins.
    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static State Resolve(const Transform* t);
    // Folds this group into the state of the groups above it (for walks that go down the tree).
    State Apply(const State& above) const;


private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace corvane::platform
