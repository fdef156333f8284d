// A loaded world for the equipment, inventory and attribute tests: the shipped tables read by ReadJson, the
// profile, a fixed local clock, and helpers to reshape single rows and build items with exact rows.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ReadJsonTestKit.h"
#include "profile/EquipMent.h"
#include "profile/PlayerData.h"
#include "profile/SaveJson.h"

namespace corvane::testkit {

class ProfileTest : public ::testing::Test {
public:
    static constexpr uint32_t kSeed = 7;
    // Local time of every test: 4 July 2026, 18:05:09, in a zone 8 hours east of UTC.
    static constexpr platform::DateTime kNow{2026, 7, 4, 18, 5, 9, 0};
    static constexpr int kOffsetMinutes = 480;

    explicit ProfileTest(uint32_t seed = kSeed) : w(seed) {}

    void SetUp() override {
        tables = w.CreateReadJson();
        ASSERT_TRUE(w.RunUntilReady()) << w.Problems();
        ASSERT_EQ(tables->tablesLoaded(), 25) << w.Problems();
        w.engine().SetNowProvider([] { return kNow; });
        profile = PlayerData::Instance();
        profile->utcOffsetMinutes = kOffsetMinutes;
    }

    // Device saves so far, and the stored text.
    int Saves() const { return w.CountLogged(PlayerData::kSavedLogLine); }
    std::optional<std::string> Stored() { return w.prefs().Find(PlayerData::kSavedDataKey); }
    // The stored text is exactly the live record.
    void ExpectStoredIsLive() {
        ASSERT_TRUE(Stored().has_value());
        EXPECT_EQ(*Stored(), SaveJson::Write(tables->savaData));
    }

    // The attribute row of `key`, changed in both the list and the index (they must agree).
    void SetAttribute(const std::string& key, double value, int coe = 1, OptString per = "") {
        Attribute& byName = tables->AttributeDics.at(key);
        byName.value = value;
        byName.coe = coe;
        byName.per = per;
        for (Attribute& a : tables->Attributes)
            if (a.attrName == key) a = byName;
    }
    const Attribute& Attr(const std::string& key) const { return tables->AttributeDics.at(key); }

    // An item with exactly these rows: GetAtk() = qualityCoe x (level bonus + base) x 1 x attribute coe.
    static EquipMentPtr Item(const Attribute& main, double qualityCoe, float base = 0, int levelCoe = 1,
                             float levelCoeIsPer = 1, int quality = 1, std::string name = "青铜短剑", int type = 1,
                             int lv = 1) {
        auto e = std::make_shared<EquipMent>();
        e->EquipId = "item-" + name + "-" + std::to_string(quality);
        e->_weaponTable = weaponTable{101, 0, type, name, "", main.id, base, 101};
        e->_attribute = main;
        e->_icon = icon{101, "101"};
        e->_weaponQuality = weaponQuality{quality, qualityCoe, 0, 0};
        e->_weaponLv = weaponLv{lv, levelCoe, levelCoeIsPer};
        e->qualityInt = quality;
        return e;
    }

    // Names of a list's kinds, in list order.
    static std::vector<std::string> Names(const std::vector<EquipMentPtr>& items) {
        std::vector<std::string> out;
        for (const auto& e : items) out.push_back(TextOf(e->_weaponTable->name) + "/" + std::to_string(e->qualityInt));
        return out;
    }

    ReadJsonWorld w;
    ReadJson* tables = nullptr;
    PlayerData* profile = nullptr;
};

}  // namespace corvane::testkit
