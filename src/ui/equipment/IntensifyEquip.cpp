/*
 * Shows one equipment item on a sheet and runs the attempts to enhance it. SetData stores the item
 * and Refresh draws it; Intensify works on that same stored item, changes coins and enhancement
 * together, hands the outcome to the result sheet and then draws again. Start wires the buttons,
 * and wearing or taking off is passed to the EquipFramePanel page, which also hides this sheet.
 * Coins come from PlayerData, while icons, colours, entries and success rates come from the
 * ReadJson tables.
 */
#include "ui/equipment/IntensifyEquip.h"

#include <string>

#include "data/ReadJson.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/TextFormat.h"
#include "platform/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "profile/PlayerData.h"
#include "ui/TapSound.h"
#include "ui/equipment/EnhanceFinish.h"
#include "ui/equipment/EquipFramePanel.h"
#include "ui/equipment/EquipTexts.h"
#include "ui/equipment/IntensifyText.h"
#include "ui/ScreenTexts.h"

namespace corvane {

using platform::GameObject;
using platform::Ref;

namespace {

// An item without a level row counts as level 0, both in the grade line and in the cost.
int LevelOf(const EquipMent& e) { return e._weaponLv ? e._weaponLv->lv : 0; }

}  // namespace

// Quality 3, enhancement 4 and level 2 give 3 * (20 + 20) = 120 coins. An unenhanced item of level
// 0 costs 0.
int IntensifyEquip::Cost(const EquipMent& item) { return item.qualityInt * (item.GetEnhance() * 5 + LevelOf(item) * 10); }

// The bound_ flag keeps a repeated call from adding a second set of tap handlers, which would make
// one tap pay for two attempts.
void IntensifyEquip::Start() {
    if (bound_) return;
    bound_ = true;
    Ref<IntensifyEquip> self(this);
    OnTap(backButton.Get(), [] {
        if (EquipFramePanel* page = EquipFramePanel::Existing()) page->HideIntensifyEquip();
    });
    OnTap(putOnButton.Get(), [self] {
        EquipFramePanel* page = EquipFramePanel::Existing();
        if (!self || !page || !self->_myEquipMent) return;
        page->PutOnEquips(self->_myEquipMent);
        page->HideIntensifyEquip();
    });
    OnTap(takeOffButton.Get(), [self] {
        EquipFramePanel* page = EquipFramePanel::Existing();
        if (!self || !page || !self->_myEquipMent) return;
        page->TakeOffEquips(self->_myEquipMent);
        page->HideIntensifyEquip();
    });
    OnTap(intensifyButton.Get(), [self] {
        if (self) self->Intensify();
    });
}

// A null item is stored too, but the widgets keep their earlier content; the buttons then do
// nothing, because their handlers test the stored item.
void IntensifyEquip::SetData(const EquipMentPtr& item) {
    _myEquipMent = item;
    if (!item) return;
    if (putOnButton) putOnButton->gameObject()->SetActive(!item->isEquip);
    if (takeOffButton) takeOffButton->gameObject()->SetActive(item->isEquip);
    Refresh();
}

void IntensifyEquip::Refresh() {
    const EquipMentPtr& item = _myEquipMent;
    if (!item) return;
    const ReadJson& tables = *ReadJson::Instance();
    const int enhance = item->GetEnhance();
    // Icons are looked up by the decimal text of the table row's show number; an item without a
    // row asks for "0".
    if (iconImage) iconImage->SetTexture(tables.FindIcon(std::to_string(item->_weaponTable ? item->_weaponTable->show : 0)));
    // Enhancement 0 passes an empty piece, so the line never reads "+0".
    if (gradeText)
        gradeText->SetComposedText(ScreenTexts::kGradeLine,
                                   {std::to_string(LevelOf(*item)),
                                    enhance != 0 ? std::string("+").append(std::to_string(enhance)) : std::string()});
    if (infoText) infoText->SetText(item->_weaponTable ? TextOf(item->_weaponTable->tips) : std::string());
    if (equipNameText) {
        equipNameText->SetText(item->_weaponTable ? TextOf(item->_weaponTable->name) : std::string());
        // The first colour row whose id equals the quality wins. Without a match the name keeps
        // the colour it had.
        for (const Exp_color& c : tables.ExpColors)
            if (c.id == item->qualityInt) {
                equipNameText->SetColor(ReadJson::GetColor(TextOf(c.lightColor)));
                break;
            }
    }
    if (qualityImage) {
        // The cast turns a negative quality into a huge index, so the single size check below
        // covers both ends and falls back to no sprite.
        const size_t q = size_t(item->qualityInt);
        qualityImage->SetSprite(q < tables.qualityImage.size() ? tables.qualityImage[q] : nullptr);
    }
    const bool full = enhance >= kMaxEnhance;
    if (intensifyButton) intensifyButton->gameObject()->SetActive(!full);
    if (materialPanel) materialPanel->SetActive(!full);

    EquipTexts::ClearChildren(contentTransform.Get());
    if (noEntries) noEntries->SetActive(false);
    const Attribute main = item->_attribute.value_or(Attribute{});
    int lines = 0;
    auto addLine = [this, &lines](const platform::ComposedText& now, const std::string& next, bool arrow) {
        // Counted before the widget checks, so that the count follows the item's values and not
        // whether a line could be built; noEntries relies on it.
        ++lines;
        if (!lineTemplate || !contentTransform) return;
        GameObject* line = GameObject::Instantiate(lineTemplate.Get(), contentTransform.Get());
        line->SetActive(true);
        if (auto* t = line->GetComponent<IntensifyText>()) t->SetData(now, next, arrow);
    };
    // At the top enhancement there is no next value, cost or chance to show: the main value is
    // drawn without an arrow and the rest is skipped, with noEntries left hidden.
    if (full) {
        addLine({ScreenTexts::kStatLine, {platform::TextPiece::FromTable(TextOf(main.text)), platform::ToString(item->GetAtk())}},
                std::string(), false);
        return;
    }
    addLine({ScreenTexts::kStatLine, {platform::TextPiece::FromTable(TextOf(main.text)), EquipTexts::StatText(main, item->GetAtk())}},
            EquipTexts::StatText(main, item->GetAddAtk()), true);
    // Each entry id is resolved in two steps: to its entry row, then through attrId1 to the
    // attribute that gives text and coefficient. If either is missing, the entry is skipped and
    // not counted.
    for (int entryId : item->Attr()) {
        const weaponEntry* entry = nullptr;
        for (const weaponEntry& e : tables.WeaponEntries)
            if (e.id == entryId) {
                entry = &e;
                break;
            }
        if (!entry) continue;
        const Attribute* attribute = nullptr;
        for (const Attribute& a : tables.Attributes)
            if (a.id == entry->attrId1) {
                attribute = &a;
                break;
            }
        if (!attribute) continue;
        // The coefficient scales the value before formatting, while the plus sign below depends on
        // the unscaled attrValue1.
        const std::string v = EquipTexts::StatText(*attribute, entry->attrValue1 * attribute->coe);
        addLine({ScreenTexts::kEntryLine, {platform::TextPiece::FromTable(TextOf(attribute->text)), (entry->attrValue1 > 0 ? "+" : "") + v}},
                std::string(), false);
    }
    if (noEntries) noEntries->SetActive(lines == 1);  // the main line alone
    const int cost = Cost(*item);
    // Uses the same comparison as Intensify, so coins exactly equal to the cost show as enough.
    if (materialNumber)
        materialNumber->SetText(std::string("<color=") + (PlayerData::Instance()->CoinNum() < cost ? "#FF4F4F" : "#63FB4D") + ">" +
                                std::to_string(cost) + "</color>");
    // The table is indexed by the current enhancement: row 4 holds the chance of the attempt made
    // at +4.
    if (successText && size_t(enhance) < tables.WeaponIntensifies.size())
        // 15 digits, so that 0.13 x 100 reads "13" and not its last binary digit.
        successText->SetText(platform::FormatGeneral(tables.WeaponIntensifies[size_t(enhance)].successRate * 100, 15) + "%");
}

void IntensifyEquip::Intensify() {
    // A copy of the pointer, so the whole attempt stays with one item even if the sheet is given
    // another meanwhile.
    const EquipMentPtr item = _myEquipMent;
    if (!item) return;
    const int enhance = item->GetEnhance();
    if (enhance >= kMaxEnhance) {
        platform::Debug::Log(kFullLog);
        return;
    }
    const int cost = Cost(*item);
    PlayerData* profile = PlayerData::Instance();
    if (profile->CoinNum() < cost) {
        platform::Debug::Log(kNoCoinsLog);
        return;
    }
    const auto& rows = ReadJson::Instance()->WeaponIntensifies;
    // Checked before anything is paid, because success needs a row for the next level as well: at
    // +19 the table must have at least 21 rows.
    if (size_t(enhance) + 1 >= rows.size()) {
        platform::Debug::LogError("IntensifyEquip: \"weaponIntensify\" has no row " + std::to_string(enhance + 1) +
                                  " for the next level; nothing spent");
        return;
    }
    // Read before the change, since the result sheet is given the attack from before and after the
    // attempt.
    const double before = item->GetAtk();
    bool success = false;
    // Coins and the new level are one stored change: a kill between them can neither take the coins
    // without the attempt nor give the attempt for free.
    profile->ChangeTogether([&] {
        profile->SetCoinNum(profile->CoinNum() - cost);
        const weaponIntensify& r = rows[size_t(enhance)];
        const int draw = platform::Engine::Get().random().Range(0, 1000);
        // The draw runs from 0 to 999 and equality wins. If both rates add up to 0.5, the
        // threshold is 500 and draws 0 to 500 succeed.
        success = (r.successRate + r.adRate) * 1000 >= draw;
        if (success)
            item->AddEnhance();
        else
            item->DesEnhance();
        profile->SavaDataByWxStorage();
    });
    if (_EnhanceFinish) {
        _EnhanceFinish->SetData(item, success, this, before, item->GetAtk(), enhance, item->GetEnhance());
        platform::Transform* sheet = _EnhanceFinish->transform();
        Ref<EnhanceFinish> finish = _EnhanceFinish;
        Ref<IntensifyEquip> self(this);
        // Stops a scale still running from an earlier attempt, which would otherwise compete with
        // the new one.
        platform::Tween::KillOn(sheet);
        // The sheet is first scaled to 0 in no time and only shown once that completes, so it
        // grows from nothing instead of flashing at its old size. Both references are tested again
        // because the callback may run later.
        platform::Tween::Scale(sheet, 0.0f, 0.0f).OnComplete([finish, self] {
            if (!finish) return;
            if (self && self->bgMake) self->bgMake->SetActive(true);
            finish->gameObject()->SetActive(true);
            platform::Tween::Scale(finish->transform(), 1.0f, EquipFramePanel::kSheetSeconds);
        });
    }
    Refresh();
}

}  // namespace corvane
