/*
 * Merges equal items of the bag as soon as the sheet is enabled. OnEnable calls MergeAll, which
 * repeats MergeOnce until FirstGroup finds nothing more. Every pass groups the bag afresh, so an
 * item made in one pass can be used up by a later one. The number field adds up the consumed items
 * for the closing text.
 */
#include "ui/equipment/MergeFinish.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "data/ReadJson.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "profile/PlayerData.h"
#include "ui/TapSound.h"
#include "ui/equipment/EquipFramePanel.h"
#include "ui/equipment/EquipTexts.h"
#include "ui/equipment/PopupText.h"
#include "ui/ScreenTexts.h"

namespace corvane {

void MergeFinish::Start() {
    if (bound_) return;
    bound_ = true;
    OnTap(BackButton.Get(), [] {
        if (EquipFramePanel* page = EquipFramePanel::Existing()) page->HideMergeFinish();
    });
}

void MergeFinish::OnEnable() { MergeAll(); }

int MergeFinish::MergeAll() {
    EquipTexts::ClearChildren(Content.Get());
    number = 0;
    // The loop ends because each pass takes three items out for one new item, so the bag keeps
    // shrinking.
    while (MergeOnce()) {
    }
    if (infoText) infoText->SetComposedText(ScreenTexts::kMerged, {std::to_string(number)});
    return number;
}

std::vector<EquipMentPtr> MergeFinish::FirstGroup() {
    // Grouped in one walk instead of a GetPopup per candidate, which would be quadratic in the bag.
    using Key = std::tuple<int, int, int>;
    std::map<Key, std::vector<EquipMentPtr>> groups;
    std::vector<Key> order;
    for (const EquipMentPtr& e : PlayerData::Instance()->Equipment_Has()) {
        if (e->GetEnhance() != 0 || !e->_weaponLv || !e->_weaponTable) continue;  // rowless items merge with nothing
        const Key key{e->_weaponLv->lv, e->qualityInt, e->_weaponTable->type};
        groups[key].push_back(e);
        // Quality 5 items are grouped but never become candidates, so they are not merged further.
        if (e->qualityInt != 5) order.push_back(key);
    }
    // Keys repeat in this list, once per item, and keep bag order. For a bag A B B A B, group A
    // has only two items, so B is returned.
    for (const Key& key : order)
        if (groups[key].size() > 2) return groups[key];
    return {};
}

bool MergeFinish::MergeOnce() {
    PlayerData* profile = PlayerData::Instance();
    const std::vector<EquipMentPtr> group = FirstGroup();
    if (group.empty()) return false;
    const int type = group[0]->_weaponTable ? group[0]->_weaponTable->type : 0;
    std::vector<weaponTable> kinds;
    for (const weaponTable& k : ReadJson::Instance()->WeaponTables)
        if (k.type == type) kinds.push_back(k);
    // [0, n - 1): the last kind of the type is never drawn (one kind gives kind 0).
    const int pick = platform::Engine::Get().random().Range(0, int(kinds.size()) - 1);
    EquipMentPtr made;
    profile->ChangeTogether([&] {
        made = profile->CreatEquip(kinds.at(size_t(pick)), group[0]->qualityInt + 1);
        // Read after CreatEquip, so that writing the list back does not drop a new item the
        // profile has already added.
        std::vector<EquipMentPtr> bag = profile->Equipment_Has();
        // Only the first three members are used up; a group of five leaves two in the bag.
        for (size_t i = 0; i < 3; ++i) {
            auto it = std::find(bag.begin(), bag.end(), group[i]);
            if (it != bag.end()) bag.erase(it);
        }
        profile->SetEquipment_Has(std::move(bag));
        profile->SavaDataByWxStorage();
    });
    if (lineTemplate && Content) {
        platform::GameObject* line = platform::GameObject::Instantiate(lineTemplate.Get(), Content.Get());
        line->SetActive(true);
        if (auto* t = line->GetComponent<PopupText>())
            t->SetData({ScreenTexts::kGradeAndName,
                        {std::to_string(made->_weaponLv ? made->_weaponLv->lv : 0),
                         platform::TextPiece::FromTable(made->_weaponTable ? TextOf(made->_weaponTable->name) : std::string())}});
    }
    // Counts items and not passes: two passes give 6.
    number += 3;
    return true;
}

}  // namespace corvane
