// What the win and lose screens share: the layout's fields, the stage's one payout to the profile, and
// the buttons back home (optionally straight to the ranking list).
//
// The payout (coins, experience, a level chest when a slot is free, and on a win the next stage
// unlocked) is made once per stage, as one profile change, whichever settlement screen shows it and
// however often it is shown; showing again only redraws the texts.
#pragma once
#include <string>

#include "core/UIBase.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace corvane {

class SettlePanel : public UIBase {
public:
    static constexpr float kBackgroundAlpha = 0.8f;

    platform::Ref<platform::Text> station, tip, exp_add, coin_add;
    platform::Ref<platform::GameObject> noslots, haveslots;
    platform::Ref<platform::Button> returnBtn, rankBtn;
    platform::Ref<platform::Image> background;  // the panel's own full-screen image

    // Back home; `openRank` asks the home screen to open the ranking list.
    void GoHome(bool openRank);
    bool leaving() const { return leaving_; }

    void OnHide() override;
    void Awake() override;

protected:
    struct Payout {
        int coins = 0, exp = 0;
        bool chest = false;  // a chest went into a free slot
    };
    // Pays the stage out once: coins and experience, chest `chestId` if a slot is free, and on a win
    // UnlockLevel raised to at least CurrentLevel + 1. Later calls in the same stage pay nothing and
    // return what the first one paid.
    Payout PayOnce(int chestId, bool win);
    void ShowSlots(bool chest);
    // The pop-in shared by both screens: scale to 1 over 0.3 s, then the background fades to 0.8.
    void GrowIn();

    platform::Ref<platform::CanvasGroup> group_;
    bool leaving_ = false;
};

}  // namespace corvane
