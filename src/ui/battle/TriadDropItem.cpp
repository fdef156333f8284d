/*
 * Fills one offer card and, when the card is taken, hands its buff to the profile. Init looks up
 * the offer's buff row and keeps the id in buffid, which AddBuff uses later, so Init has to
 * succeed first.
 */
#include "ui/battle/TriadDropItem.h"

#include <string>

#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "data/ReadJson.h"
#include "platform/Log.h"
#include "profile/PlayerData.h"
#include "ui/battle/StageFlow.h"

namespace corvane {

bool TriadDropItem::Init(const TriadsDrop& triadsDrop) {
    ReadJson& data = *ReadJson::Instance();
    const BuffTable* buff = nullptr;
    for (const BuffTable& row : data.BuffTables)
        if (row.id == triadsDrop.id) {
            buff = &row;
            break;
        }
    if (!buff) {
        platform::Debug::LogError("buffTable: no row with id " + std::to_string(triadsDrop.id) +
                                  " (offered by triadsDrop); the card is not shown");
        return false;
    }
    if (descriptions) descriptions->SetText(TextOf(buff->text));
    for (size_t i = 0; i < stars.size(); ++i) {
        platform::GameObject* slot = stars[i].Get();
        if (!slot || slot->transform()->childCount() == 0) continue;
        // starNum is the index of the last lit star: a value of 1 lights slots 0 and 1.
        slot->transform()->GetChild(0)->gameObject()->SetActive(int(i) <= triadsDrop.starNum);
    }
    type = triadsDrop.type;
    buffid = triadsDrop.id;
    quality = buff->quality;
    if (frame) {
        frame->SetSprite(StageFlow::QualityFrame(quality));
        // The plain colour is a fallback for a quality that has no frame sprite.
        if (!frame->sprite()) frame->SetColor(StageFlow::QualityColor(quality));
    }
    if (rawimage) {
        std::shared_ptr<platform::Texture> picture;
        for (const icon& row : data.Icons)
            if (row.id == buff->show) {
                picture = data.FindIcon(TextOf(row.text));
                break;
            }
        if (!picture) platform::Debug::LogWarning("icon: no picture for buff " + std::to_string(buff->id));
        // Set even when no picture was found, so a refilled card does not keep the icon of its
        // previous offer.
        rawimage->SetTexture(picture);
    }
    return true;
}

void TriadDropItem::AddBuff() {
    PlayerData::Instance()->AddBuffDic(buffid);
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_UPDATE_WEAPON_NUM);
}

}  // namespace corvane
