/*
 * Fills a row from a table record and turns presses on its two buttons into buffs on the profile.
 * Both buttons go through ApplyBuff, which checks the buff id, the points of GMPanel and, for a
 * lowering, the current value. An applied buff is announced by event, and GMPanel takes the point
 * off in its listener.
 */
#include "ui/home/GMItem.h"

#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "platform/Log.h"
#include "platform/TextFormat.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "profile/GetAttribute.h"
#include "profile/PlayerData.h"
#include "ui/TapSound.h"
#include "ui/home/GMPanel.h"

namespace corvane {

void GMItem::SetData(const GM& row) {
    if (name) name->SetText(TextOf(row.name));
    funcName = TextOf(row.get);
    // A percent sign in the step text decides how the current value is shown: a stored 0.25 then
    // reads "25%", otherwise "0.25".
    isContainPer = TextOf(row.value).find('%') != std::string::npos;
    ShowValue();
    if (per) per->SetText(TextOf(row.value));
    buffId1 = row.buff1;
    buffId2 = row.buff2;
}

void GMItem::Start() {
    isStarted = true;
    platform::Ref<GMItem> self(this);
    OnTap(addButton.Get(), [self] {
        if (self) self->ApplyBuff(self->buffId1, false);
    });
    OnTap(subButton.Get(), [self] {
        if (self) self->ApplyBuff(self->buffId2, true);
    });
}

void GMItem::OnEnable() {
    // Before Start nothing is drawn here, since SetData draws the value itself.
    if (isStarted) ShowValue();
}

void GMItem::ShowValue() {
    const float v = GetAttribute::GetValue(funcName);
    if (!value) return;
    if (isContainPer)
        value->SetText(platform::FormatGeneral(v * 100.0f, 7) + "%");
    else
        value->SetText(platform::FormatGeneral(v, 7));
}

bool GMItem::ApplyBuff(int buffId, bool lowering) {
    if (buffId == 0) {
        platform::Debug::Log(kNoBuffLog);
        return false;
    }
    GMPanel* panel = GMPanel::Existing();
    if (!panel || panel->gmPoints <= 0) {
        platform::Debug::Log(kNoPointsLog);
        return false;
    }
    if (lowering && GetAttribute::GetValue(funcName) <= 0) {
        platform::Debug::Log(kAtZeroLog);
        return false;
    }
    // The buff goes in first, so that ShowValue reads the attribute with it applied.
    PlayerData::Instance()->AddBuffDic(buffId);
    ShowValue();
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_CLICK_GM_ITEM);
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_UPDATE_WEAPON_NUM);
    return true;
}

}  // namespace corvane
