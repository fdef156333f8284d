/*
 * Shows an escort copy at its recorded local position and sweeps it forward; Show must come before
 * Move, which does not activate the object.
 */
#include "battle/ZuShi.h"

#include "platform/GameObject.h"
#include "platform/Tween.h"

namespace corvane {

void ZuShi::Awake() { origin_pos = transform()->localPosition(); }

void ZuShi::Start() {
    origin_pos = transform()->localPosition();
    // Start can run after Show has activated the object, and without the flag it would hide it
    // again.
    if (!shown_) gameObject()->SetActive(false);
}

void ZuShi::Show() {
    shown_ = true;
    platform::Tween::KillOn(transform());  // a sweep of an earlier revive ends here
    transform()->SetLocalPosition(origin_pos);
    gameObject()->SetActive(true);
}

void ZuShi::Move() {
    platform::Transform* t = transform();
    platform::GameObject* go = gameObject();
    platform::Tween::LocalMoveZ(t, origin_pos.z + kSweep, kSweepSeconds)
        .SetEase(platform::Ease::Linear)
        .OnComplete([go] { go->SetActive(false); });
}

}  // namespace corvane
