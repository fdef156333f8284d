/*
 * Fills one sign-in row from its table record, decides whether it can be claimed, and pays out its
 * reward. SetData copies the rewards into the fields that GetReward later pays from, so it has to
 * run before a claim. Each enabling schedules Check, which compares the row's place among its
 * siblings with the profile's SignInDays and the stored date with today. GetReward then advances
 * both, so the row just claimed no longer matches.
 */
#include "ui/home/SignInItem.h"

#include <string>

#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "data/ReadJson.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "profile/PlayerData.h"
#include "ui/TapSound.h"
#include "ui/ScreenTexts.h"

namespace corvane {

using platform::DateTime;

// Finds the caption by child position and returns null for a missing object, too few children or a
// child without a Text, so each caller tests the result before writing.
platform::Text* SignInItem::Caption(platform::GameObject* go) const {
    if (!go) return nullptr;
    platform::Transform* t = go->transform();
    // A slot: icon first, caption second; the button: its caption is its first child.
    const int at = go == (getBtn ? getBtn->gameObject() : nullptr) ? 0 : 1;
    if (t->childCount() <= at) return nullptr;
    return t->GetChild(at)->gameObject()->GetComponent<platform::Text>();
}

void SignInItem::SetData(const SevenSignInItemData& row) {
    const platform::ComposedText dayCaption{ScreenTexts::kDay, {std::to_string(row.day)}};
    if (day) day->SetComposedText(dayCaption);
    if (platform::Text* c = Caption(getBtn ? getBtn->gameObject() : nullptr)) c->SetComposedText(dayCaption);
    if (row.equipid != 0) {
        if (platform::Text* c = Caption(equipment_slot.Get())) c->SetComposedText(ScreenTexts::kGrade, {std::to_string(row.lv)});
        isHasEquip = true;
        equipment_id = row.equipid;
        equipment_lv = row.lv;
        equipment_quality = row.quality;
        const ReadJson& tables = *ReadJson::Instance();
        // The record names the equipment only by id; the matching weapon row supplies the icon's
        // name. Without a match the icon keeps its present texture.
        for (const weaponTable& k : tables.WeaponTables)
            if (k.equipId == row.equipid) {
                if (equipment_slot && equipment_slot->transform()->childCount() > 0)
                    if (auto* icon = equipment_slot->transform()->GetChild(0)->gameObject()->GetComponent<platform::RawImage>())
                        icon->SetTexture(tables.FindIcon(std::to_string(k.show)));
                break;
            }
    } else {
        if (equipment_slot) equipment_slot->SetActive(false);
        isHasEquip = false;
    }
    if (row.itemId1 != 0) {
        coinValue = row.itemNum1;
        if (platform::Text* c = Caption(coin_slot.Get())) c->SetText(std::string("x").append(std::to_string(row.itemNum1)));
    } else {
        // Zeroed as well as hidden, because GetReward adds coinValue without looking at the slot.
        coinValue = 0;
        if (coin_slot) coin_slot->SetActive(false);
    }
    if (row.itemId2 != 0) {
        expValue = row.itemNum2;
        if (platform::Text* c = Caption(exp_slot.Get())) c->SetText(std::string("x").append(std::to_string(row.itemNum2)));
    } else {
        expValue = 0;
        if (exp_slot) exp_slot->SetActive(false);
    }
}

void SignInItem::Start() {
    if (bound_) return;
    bound_ = true;
    platform::Ref<SignInItem> self(this);
    OnTap(getBtn.Get(), [self] {
        if (self) self->GetReward();
    });
}

void SignInItem::OnEnable() {
    platform::Ref<SignInItem> self(this);
    // The delay means sibling index and profile are read when Check runs, not at the moment of
    // enabling. The Ref covers a row destroyed in between.
    CallAfter([self] {
        if (self) self->Check();
    }, kCheckDelay);
}

// Compares calendar days, not elapsed hours: from 23:59 to 00:01 the next day is a new day, while
// 00:01 to 23:59 on one date is not. A last date later than now, as after the clock is set back,
// gives false.
bool SignInItem::IsNewDay(const DateTime& last, const DateTime& now) {
    if (last.year == now.year && last.month == now.month && last.day == now.day) return false;
    return last < now;
}

void SignInItem::Check() {
    index = transform()->GetSiblingIndex();
    PlayerData* profile = PlayerData::Instance();
    if (index < profile->SignInDays())
        if (platform::Text* c = Caption(getBtn ? getBtn->gameObject() : nullptr)) c->SetText(kClaimedCaption);
    // Disabled first, so the early return below and rows out of turn leave the button off.
    if (getBtn) getBtn->SetInteractable(false);
    today = platform::Engine::Get().Now();
    const std::string lastText = TextOf(profile->SignDataLast());
    // An empty date is the normal state before a first claim and gives the minimum date without a
    // warning; only text that fails to parse gives no value.
    const std::optional<DateTime> parsed = lastText.empty() ? std::optional<DateTime>(DateTime::MinValue())
                                                            : DateTime::ParseInvariant(lastText);
    if (!parsed) {
        // An unreadable date would let no day be claimed ever again; count it as never signed in.
        platform::Debug::LogWarning("SignInItem: the last sign-in date \"" + lastText + "\" cannot be read; taken as none");
    }
    lastDay = parsed.value_or(DateTime::MinValue());
    if (!IsNewDay(lastDay, today)) {
        platform::Debug::Log(kTodayDoneLog);
        return;
    }
    platform::Debug::Log(kCanClaimLog);
    // With SignInDays at 2, rows 0 and 1 show as claimed, row 2 becomes clickable and row 3 stays
    // off.
    if (index == profile->SignInDays() && getBtn) getBtn->SetInteractable(true);
}

void SignInItem::GetReward() {
    PlayerData* profile = PlayerData::Instance();
    // The button is clickable only for this case; a second press in the same frame finds it claimed.
    if (index != profile->SignInDays()) return;
    profile->ChangeTogether([&] {
        profile->SetExp(profile->Exp() + expValue);
        profile->SetCoinNum(profile->CoinNum() + coinValue);
        if (isHasEquip) profile->CreatEquip(equipment_id, equipment_lv, equipment_quality);
        // Stores the day Check read, the one the button was enabled for.
        lastDay = today;
        profile->SetSignInDays(profile->SignInDays() + 1);
        profile->SetSignDataLast(lastDay.ToInvariantString());
    });
    if (platform::Text* c = Caption(getBtn ? getBtn->gameObject() : nullptr)) c->SetText(kClaimedCaption);
    if (getBtn) getBtn->SetInteractable(false);
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_CLICK_SIGNIN);
}

}  // namespace corvane
