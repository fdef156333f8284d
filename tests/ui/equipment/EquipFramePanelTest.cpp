// The equipment page driven through its buttons: wearing and taking off from the enhance sheet, one-touch
// wearing, the totals and the upgrade marks, each player action stored once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "ui/RewardPanelTestKit.h"
#include "profile/GetAttribute.h"
#include "ui/equipment/BoxDark.h"
#include "ui/equipment/EquipFramePanel.h"
#include "ui/equipment/EquipItem.h"
#include "ui/equipment/InfinityGridLayoutGroup.h"
#include "ui/equipment/IntensifyEquip.h"

namespace corvane {
namespace {

using platform::GameObject;

class EquipFramePanelTest : public testkit::RewardPanelTest {
public:
    const weaponTable& Kind(int equipId) {
        for (const weaponTable& k : tables->WeaponTables)
            if (k.equipId == equipId) return k;
        throw std::runtime_error("no kind " + std::to_string(equipId));
    }
    // The page shown, its first refresh and grid set-up done.
    EquipFramePanel* Show() {
        root = Open("UIPanel/EquipPanel");
        Run(0.2f);
        return root->GetComponent<EquipFramePanel>();
    }
    // The grid cell showing bag item `index` (active cells only).
    EquipItem* CellOf(EquipFramePanel* page, const EquipMentPtr& item) {
        for (platform::RectTransform* c : page->infinityGridLayoutGroup->Children())
            if (c->gameObject()->activeInHierarchy())
                if (auto* cell = c->gameObject()->GetComponent<EquipItem>(); cell->MyEquipMent == item) return cell;
        return nullptr;
    }
    EquipItem* SlotCell(EquipFramePanel* page, int type) {
        for (auto& holder : page->BoxDarks)
            if (holder->type == type) return holder->gameObject()->GetComponentInChildren<EquipItem>();
        return nullptr;
    }
    GameObject* root = nullptr;
};

TEST_F(EquipFramePanelTest, WearingAndTakingOffFromTheSheetKeepTheListsInOrderAndStoreOncePerTap) {
    EquipMentPtr sword = profile->CreatEquip(Kind(101), 2);
    EquipMentPtr bow = profile->CreatEquip(Kind(102), 1);
    EquipMentPtr armour = profile->CreatEquip(Kind(201), 1);
    EquipFramePanel* page = Show();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->infinityGridLayoutGroup->amount, 3);

    // Tap the bow's cell: the enhance sheet opens for it with the put-on button.
    EquipItem* cell = CellOf(page, bow);
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(Tap(cell->myButton));
    Run(0.4f);
    IntensifyEquip* sheet = page->_IntensifyEquip.Get();
    EXPECT_EQ(sheet->item(), bow);
    EXPECT_TRUE(sheet->putOnButton->gameObject()->activeSelf());
    EXPECT_FALSE(sheet->takeOffButton->gameObject()->activeSelf());
    const int saves = Saves();
    ASSERT_TRUE(Tap(sheet->putOnButton));
    EXPECT_EQ(Saves(), saves + 1);  // off the bag and onto the body: one stored change
    ExpectStoredIsLive();
    Run(0.4f);  // the sheet closes and the page refreshes
    EXPECT_EQ(Names(profile->equipment_Equiped()), (std::vector<std::string>{"猎人长弓/1"}));
    EXPECT_EQ(Names(profile->Equipment_Has()), (std::vector<std::string>{"青铜短剑/2", "粗布短衣/1"}));
    ASSERT_NE(SlotCell(page, 1), nullptr);
    EXPECT_EQ(SlotCell(page, 1)->MyEquipMent, bow);

    // Wearing the sword from its sheet takes the bow off first (one item per type).
    ASSERT_TRUE(Tap(CellOf(page, sword)->myButton));
    Run(0.4f);
    ASSERT_TRUE(Tap(sheet->putOnButton));
    Run(0.4f);
    EXPECT_EQ(Names(profile->equipment_Equiped()), (std::vector<std::string>{"青铜短剑/2"}));
    EXPECT_FALSE(bow->isEquip);
    EXPECT_EQ(SlotCell(page, 1)->MyEquipMent, sword);
    EXPECT_EQ(page->BoxDarks[0]->transform()->childCount(), 1);  // the old slot cell is gone

    // Take it off again from the slot cell's sheet.
    ASSERT_TRUE(Tap(SlotCell(page, 1)->myButton));
    Run(0.4f);
    EXPECT_TRUE(sheet->takeOffButton->gameObject()->activeSelf());
    const int before = Saves();
    ASSERT_TRUE(Tap(sheet->takeOffButton));
    EXPECT_EQ(Saves(), before + 1);
    Run(0.4f);
    EXPECT_TRUE(profile->equipment_Equiped().empty());
    EXPECT_EQ(Names(profile->Equipment_Has()), (std::vector<std::string>{"青铜短剑/2", "粗布短衣/1", "猎人长弓/1"}));
    EXPECT_EQ(page->BoxDarks[0]->transform()->childCount(), 0);
    EXPECT_GE(Taps(), 6);  // every button played the tap sound
    (void)armour;
}

TEST_F(EquipFramePanelTest, OneTouchWearingWearsTheBestScoreOfEachTypeAndEarlierBagOrderOnTies) {
    EquipMentPtr weakSword = profile->CreatEquip(Kind(101), 1);
    EquipMentPtr strongSword = profile->CreatEquip(Kind(101), 2);
    EquipMentPtr armourA = profile->CreatEquip(Kind(201), 1);
    EquipMentPtr armourB = profile->CreatEquip(Kind(201), 1);  // the same score as A
    ASSERT_EQ(armourA->GetScore(), armourB->GetScore());
    EquipFramePanel* page = Show();
    page->PutOnEquips(weakSword);  // worn items compete too
    const int saves = Saves();
    ASSERT_TRUE(Tap(page->OneTouchWearing));
    EXPECT_EQ(Saves(), saves + 1);
    ExpectStoredIsLive();
    const auto& worn = profile->equipment_Equiped();
    ASSERT_EQ(worn.size(), 2u);
    EXPECT_NE(std::find(worn.begin(), worn.end(), strongSword), worn.end());
    const auto bag = profile->Equipment_Has();
    // Of the two equal armours, the one earlier in the bag order (A, added first) went on.
    EXPECT_NE(std::find(worn.begin(), worn.end(), armourA), worn.end());
    EXPECT_NE(std::find(bag.begin(), bag.end(), armourB), bag.end());
    EXPECT_NE(std::find(bag.begin(), bag.end(), weakSword), bag.end());
    EXPECT_EQ(Shown(page->AtkText), std::to_string(int(GetAttribute::Getatk())));
    EXPECT_EQ(Shown(page->HpText), std::to_string(int(GetAttribute::GetHp())));
}

TEST_F(EquipFramePanelTest, OneTouchWearingWithNothingOnlyRefreshes) {
    EquipFramePanel* page = Show();
    const int saves = Saves();
    ASSERT_TRUE(Tap(page->OneTouchWearing));
    EXPECT_EQ(Saves(), saves);
    EXPECT_TRUE(profile->equipment_Equiped().empty());
    EXPECT_EQ(page->BoxDarks[0]->transform()->childCount(), 0);
}

TEST_F(EquipFramePanelTest, AnEmptyBagSaysSoUntilItHoldsAnItem) {
    EquipFramePanel* page = Show();
    ASSERT_TRUE(page->emptyBag);
    EXPECT_TRUE(page->emptyBag->activeInHierarchy());
    profile->CreatEquip(Kind(101), 2);
    page->UpdateEquips();
    EXPECT_FALSE(page->emptyBag->activeSelf());
    // Everything worn, the bag is empty again.
    ASSERT_TRUE(Tap(page->OneTouchWearing));
    Run(0.2f);
    EXPECT_TRUE(profile->Equipment_Has().empty());
    EXPECT_TRUE(page->emptyBag->activeSelf());
}

TEST_F(EquipFramePanelTest, UpgradeMarkAndCellTexts) {
    EquipMentPtr worn = profile->CreatEquip(Kind(101), 3);
    EquipMentPtr weaker = profile->CreatEquip(Kind(101), 1);
    EquipMentPtr armour = profile->CreatEquip(Kind(201), 1);
    EquipFramePanel* page = Show();
    page->PutOnEquips(worn);
    page->UpdateEquips();
    Run(0.1f);
    EXPECT_FALSE(CellOf(page, weaker)->upImage->gameObject()->activeSelf());   // the worn sword scores higher
    EXPECT_TRUE(CellOf(page, armour)->upImage->gameObject()->activeSelf());    // no armour worn at all
    EXPECT_FALSE(SlotCell(page, 1)->upImage->gameObject()->activeSelf());      // worn items never
    EXPECT_EQ(Shown(CellOf(page, armour)->gradeText), std::to_string(profile->LV()) + "级");
    EXPECT_EQ(Shown(CellOf(page, armour)->qualityText), "");
    EXPECT_EQ(CellOf(page, armour)->quality->sprite(), tables->qualityImage[1]);
    EXPECT_NE(CellOf(page, armour)->iconImage->texture(), nullptr);
}

TEST_F(EquipFramePanelTest, TestFillTotalsAndDirectRemoval) {
    EquipFramePanel* page = Show();
    const int saves = Saves();
    page->AddEquip();
    EXPECT_EQ(Saves(), saves + 1);  // twenty items, one stored change
    ASSERT_EQ(profile->Equipment_Has().size(), 20u);
    std::set<int> kinds;
    for (const EquipMentPtr& e : profile->Equipment_Has()) kinds.insert(e->_weaponTable->equipId);
    EXPECT_EQ(kinds.size(), 20u);
    Run(0.1f);
    EXPECT_EQ(page->infinityGridLayoutGroup->amount, 20);

    // Totals: the worn items' main stats of "atk" (and "hp"), down to two decimals.
    EquipMentPtr sword, armour;
    for (const EquipMentPtr& e : profile->Equipment_Has()) {
        if (!sword && e->_attribute->attrName == "atk") sword = e;
        if (!armour && e->_attribute->attrName == "hp") armour = e;
    }
    ASSERT_TRUE(sword && armour);
    page->PutOnEquips(sword);
    page->PutOnEquips(armour);
    EXPECT_DOUBLE_EQ(page->GetAllAtk(), std::floor(sword->GetAtk() * 100) / 100);
    EXPECT_DOUBLE_EQ(page->GetAllHp(), std::floor(armour->GetAtk() * 100) / 100);

    EquipMentPtr gone = profile->Equipment_Has().front();
    page->PlayerDisEquip(gone);
    EXPECT_EQ(std::find(profile->Equipment_Has().begin(), profile->Equipment_Has().end(), gone), profile->Equipment_Has().end());
    page->PlayerDisEquip(gone);
    EXPECT_EQ(w.CountLogged("1111"), 1);
}

}  // namespace
}  // namespace corvane
