/*
 * Runs a three-choice screen from draw to reward. OnShow calls RefTriadsDrop, which picks offer
 * rows into triadsDrops and fills the cards through TriadDropItem::Init. A card press goes
 * straight to TakeCard, while the two video buttons just ask for an ad; their effect follows when
 * EVENT_AD_ADD brings the ad's name to AdVideoWatchCompleted. OnHide sets closing_ and OnShow
 * clears it, and the presses, the video handler and the delayed close test it so that they do
 * nothing on a closing panel.
 */
#include "ui/battle/TriadDropPanel.h"

#include <stdexcept>

#include "battle/StationManager.h"
#include "core/Boxed.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "core/EventHandlers.h"
#include "core/Utils.h"
#include "data/ReadJson.h"
#include "online/AppInterface.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "profile/PlayerData.h"
#include "ui/battle/StageFlow.h"

namespace corvane {

using platform::Ref;

void TriadDropPanel::Awake() {
    group_ = GetComponent<platform::CanvasGroup>();
    if (!group_) group_ = gameObject()->AddComponent<platform::CanvasGroup>();
    // The listeners hold a Ref and test it, so a press after the panel is gone does nothing. Each
    // card's lambda copies its own i, the index given to TakeCard.
    Ref<TriadDropPanel> self(this);
    for (size_t i = 0; i < TriadDropItems.size(); ++i)
        if (TriadDropItems[i] && TriadDropItems[i]->Button)
            TriadDropItems[i]->Button->onClick.AddListener([self, i] { if (self) self->TakeCard(int(i)); });
    if (refBtn)
        refBtn->onClick.AddListener([self] {
            if (!self || self->closing_) return;
            platform::Debug::Log("刷新三选");
            AppInterface::Instance()->ShowADbyName("RefTriadsDrop");
        });
    if (getAllBtn)
        getAllBtn->onClick.AddListener([self] {
            if (!self || self->closing_) return;
            platform::Debug::Log("全部获取三选");
            AppInterface::Instance()->ShowADbyName("GetTriadsDrop");
        });
}

void TriadDropPanel::OnEnable() {
    EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_AD_ADD,
                                                 DataEventHandlerFunction(this, &TriadDropPanel::AdVideoWatchCompleted));
}

// The handler is built afresh here, so it has to name the same object and method as in OnEnable to
// match the registered one.
void TriadDropPanel::OnDisable() {
    EventDispatcher::Instance().RemoveEventListener(
        EventDefine::EVENT_AD_ADD, DataEventHandlerFunction(this, &TriadDropPanel::AdVideoWatchCompleted));
}

void TriadDropPanel::OnShow() {
    if (StageFlow::TooLateForModal(*this)) return;
    closing_ = false;
    if (group_) group_->SetInteractable(true);
    UIBase::OnShow();
    RefTriadsDrop();
    StageFlow::PopIn(transform(), background.Get());
}

void TriadDropPanel::OnHide() {
    closing_ = true;
    if (group_) group_->SetInteractable(false);
    Ref<TriadDropPanel> self(this);
    // The base hide is left to PopOut's callback. The qualified call reaches UIBase::OnHide
    // directly; a virtual call would enter this override again and start another PopOut.
    StageFlow::PopOut(transform(), background.Get(), [self] {
        if (self) self->UIBase::OnHide();
    });
}

void TriadDropPanel::RefTriadsDrop() {
    triadsDrops.clear();
    const auto& rows = ReadJson::Instance()->TriadsDrops;
    PlayerData& profile = *PlayerData::Instance();
    StationManager* sm = StageFlow::Stage();
    // With no stage the draw counts as a first one. The flag is cleared when a card is taken, not
    // here, so a paid refresh of the first screen draws from the frist rows again and replaces the
    // stored first type.
    const bool first = !sm || sm->isFirstTriadsDrop;
    if (first) {
        std::vector<const TriadsDrop*> candidates;
        std::vector<int> weights;
        for (const TriadsDrop& r : rows)
            if (r.frist == 1) {
                candidates.push_back(&r);
                weights.push_back(r.weight);
            }
        // The selection returns positions in weights, which was filled in step with candidates, so
        // the same index finds the row.
        for (int i : Utils::weightedRandomSelectionArray(weights, 3)) triadsDrops.push_back(*candidates[size_t(i)]);
        if (!triadsDrops.empty()) profile.SetFirstSelectType(triadsDrops.front().type);
    } else {
        const int fixedType = profile.FirstSelectType();
        std::vector<const TriadsDrop*> same;
        std::vector<int> positions;  // a row's chance is its place in the whole table
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].type == fixedType) {
                same.push_back(&rows[i]);
                positions.push_back(int(i));
            }
        try {
            // Rows of the type at table places 2 and 6 get weights 2 and 6, so the later one is
            // three times as likely. Row 0 has weight 0; when it is the type's sole row, or the
            // type has no row, the exception skips this offer and the first of the others moves up
            // to card 0.
            const TriadsDrop& picked = *same[size_t(Utils::weightedRandomSelection(positions))];
            platform::Debug::Log("必出装备id：" + std::to_string(picked.id));
            triadsDrops.push_back(picked);
        } catch (const std::invalid_argument&) {
            platform::Debug::LogWarning("triadsDrop: no row of type " + std::to_string(fixedType) +
                                        " can be offered on card 0 (only the first row, or none, has it)");
        }
        std::vector<const TriadsDrop*> others;
        std::vector<int> weights;
        for (const TriadsDrop& r : rows)
            if (r.frist != 1 && r.type != fixedType) {
                others.push_back(&r);
                weights.push_back(r.weight);
            }
        for (int i : Utils::weightedRandomSelectionArray(weights, 2)) triadsDrops.push_back(*others[size_t(i)]);
    }

    // Fill the cards in order; a row without its buff is left out rather than shown blank.
    size_t card = 0;
    std::vector<TriadsDrop> shown;
    for (const TriadsDrop& offer : triadsDrops) {
        if (card >= TriadDropItems.size()) break;
        TriadDropItem* item = TriadDropItems[card].Get();
        // The card index moves on just when Init succeeds: if the second of three offers has no
        // buff, the third lands on card 1 and card 2 is hidden below.
        if (!item || !item->Init(offer)) continue;
        item->gameObject()->SetActive(true);
        shown.push_back(offer);
        ++card;
    }
    triadsDrops = std::move(shown);
    for (size_t i = card; i < TriadDropItems.size(); ++i)
        if (TriadDropItems[i]) TriadDropItems[i]->gameObject()->SetActive(false);

    const bool nothing = triadsDrops.empty();
    if (tipText) {
        tipText->SetText(nothing ? kNothingToOffer : "");
        tipText->gameObject()->SetActive(nothing);
    }
    if (refBtn) refBtn->gameObject()->SetActive(!nothing);
    if (getAllBtn) getAllBtn->gameObject()->SetActive(!nothing);
    if (nothing) {
        platform::Debug::LogWarning("三选: nothing to offer; play resumes");
        Ref<TriadDropPanel> self(this);
        Invoke([self] {
            if (!self || self->closing_) return;
            self->OnHide();
            StageFlow::ResumePlay();
        }, kNothingSeconds);
    }
}

int TriadDropPanel::shownCards() const {
    int n = 0;
    for (const auto& item : TriadDropItems) n += item && item->gameObject()->activeSelf();
    return n;
}

void TriadDropPanel::TakeCard(int index) {
    if (closing_ || index < 0 || size_t(index) >= TriadDropItems.size()) return;
    TriadDropItem* item = TriadDropItems[size_t(index)].Get();
    if (!item || !item->gameObject()->activeSelf()) return;
    if (StationManager* sm = StageFlow::Stage()) sm->isFirstTriadsDrop = false;
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_FIRST_TRIADS_TYPE, Boxed(item->type));
    // OnHide sets closing_ at once, so a second press during the pop-out returns at the top and
    // the buff is added once.
    OnHide();
    StageFlow::ResumePlay();
    item->AddBuff();
}

void TriadDropPanel::TakeAll() {
    if (closing_) return;
    if (StationManager* sm = StageFlow::Stage()) sm->isFirstTriadsDrop = false;
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_FIRST_TRIADS_TYPE,
                                         Boxed(PlayerData::Instance()->FirstSelectType()));
    OnHide();
    // Hidden cards can still hold the buffid of an earlier draw, so the active state decides which
    // buffs are added.
    for (const auto& item : TriadDropItems)
        if (item && item->gameObject()->activeSelf()) item->AddBuff();
    StageFlow::ResumePlay();
}

void TriadDropPanel::AdVideoWatchCompleted(Corvane::EventArgs& e) {
    const std::string name = e.Data().ToString();
    if (closing_) return;
    if (name == "RefTriadsDrop") RefTriadsDrop();
    else if (name == "GetTriadsDrop") TakeAll();
}

}  // namespace corvane
