/*
 * Combines the fade and lock settings of nested groups, either upwards from one object with
 * Resolve or one level at a time going down with Apply. Alphas of 0.5 and 0.5 give 0.25.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/GameObject.h"

namespace corvane::platform {

// Doesn't check whether this group is enabled or being destroyed, as Resolve does; that is left to
// the caller.
CanvasGroup::State CanvasGroup::Apply(const State& above) const {
    State s = ignoreParentGroups_ ? State{} : above;
    s.alpha *= alpha_;
    s.interactable = s.interactable && interactable_;
    s.blocksRaycasts = s.blocksRaycasts && blocksRaycasts_;
    return s;
}

CanvasGroup::State CanvasGroup::Resolve(const Transform* t) {
    State s;
    for (; t; t = t->parent()) {
        bool stop = false;
        for (auto& c : t->gameObject()->components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c.get());
            if (!g || !g->enabled() || g->IsDestroying()) continue;
            s.alpha *= g->alpha_;
            s.interactable = s.interactable && g->interactable_;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts_;
            stop = stop || g->ignoreParentGroups_;
        }
        // Checked after the whole object, so its other groups still count.
        if (stop) break;
    }
    return s;
}

}  // namespace corvane::platform
