// Every screen built from its layout is the tree the code used to build: names, kinds, rectangles,
// colours, texts, pictures, the components on each widget, in order. Both trees are written out the
// same way and compared as documents, so a difference names the widget and the member.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/codebuilt/CodeBuiltScreens.h"
#include "platform/AssetCatalogue.h"
#include "platform/ui/LayoutLibrary.h"
#include "platform/ui/LayoutWriter.h"
#include "testkit/HomeWorld.h"

using namespace corvane;
using platform::GameObject;

namespace {

// The first difference between two written trees, as "path: member: a != b", or empty.
std::string FirstDifference(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b, const std::string& path) {
    // Object members are matched by key, so two objects that list the same members in another
    // order still count as equal. Only arrays compare by position.
    if (a.is_object() && b.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it) {
            const std::string here = path + "." + it.key();
            // This check has to come before the lookup below: b is const, and the const operator[]
            // of nlohmann::json must not be given a key that is absent.
            if (!b.contains(it.key())) return here + ": only in the code's tree";
            if (auto d = FirstDifference(*it, b[it.key()], here); !d.empty()) return d;
        }
        // The loop above walks only the keys of a, so a member that b alone has is found here,
        // after every member of a has matched.
        for (auto it = b.begin(); it != b.end(); ++it)
            if (!a.contains(it.key())) return path + "." + it.key() + ": only in the layout's tree";
        return {};
    }
    if (a.is_array() && b.is_array()) {
        // Equal sizes make index i valid in both arrays below. A lost or added entry is reported
        // as a count, such as "3 != 4 entries", instead of as a run of shifted mismatches.
        if (a.size() != b.size()) return path + ": " + std::to_string(a.size()) + " != " + std::to_string(b.size()) + " entries";
        for (size_t i = 0; i < a.size(); ++i) {
            // The label comes from a. If a has "Title" where b has "Tip", the path ends in
            // "/Title.name" and the message shows both names.
            const std::string name = a[i].is_object() && a[i].contains("name") ? a[i]["name"].get<std::string>() : std::to_string(i);
            if (auto d = FirstDifference(a[i], b[i], path + "/" + name); !d.empty()) return d;
        }
        return {};
    }
    // Plain values and pairs of unlike types end here. Numbers must be exactly equal, with no
    // tolerance, and dump() keeps the quotes, so 4 and "4" stay distinct in the message.
    return a == b ? std::string() : path + ": " + a.dump() + " != " + b.dump();
}

TEST(LayoutParityTest, EveryScreenBuildsTheTreeItsCodeBuilt) {
    testkit::HomeWorld home;
    ASSERT_TRUE(home.Boot()) << home.Problems();
    auto& library = platform::LayoutLibrary::Get();
    const platform::LayoutWriter writer(&library.components(), nullptr);
    const std::vector<std::pair<const char*, std::function<GameObject*()>>> screens = {
        {"UIPanel/HomePanel", codebuilt::BuildHomePanel},
        {"UIPanel/StationPanel/StationItem", codebuilt::BuildStationItem},
        {"UIPanel/StationPanel", codebuilt::BuildStationPanel},
        {"UIPanel/RankPanel/InfoItem", codebuilt::BuildInfoItem},
        {"UIPanel/RankPanel", codebuilt::BuildRankPanel},
        {"UIPanel/SetPanel", codebuilt::BuildSetPanel},
        {"UIPanel/TriadDropPanel", codebuilt::BuildTriadDropPanel},
        {"UIPanel/ReveivePanel", codebuilt::BuildReveivePanel},
        {"UIPanel/WinPanel", codebuilt::BuildWinPanel},
        {"UIPanel/LosePanel", codebuilt::BuildLosePanel},
        {"UIPanel/PreparePanel", codebuilt::BuildPreparePanel},
        {"UIPanel/EquipPanel", codebuilt::BuildEquipPanel},
        {"UIPanel/EquipPanel/EquipItem", codebuilt::BuildEquipItemCell},
        {"UIPanel/BoxPanel", codebuilt::BuildBoxPanel},
        {"UIPanel/SignInPanel", codebuilt::BuildSignInPanel},
        {"UIPanel/BlessPanel", codebuilt::BuildBlessPanel},
        {"UIPanel/GMPanel", codebuilt::BuildGMPanel},
        {"GMItem", codebuilt::BuildGMItem},
    };
    for (const auto& [key, byCode] : screens) {
        SCOPED_TRACE(key);
        GameObject* coded = byCode();
        auto model = platform::AssetCatalogue::Get().LoadNow<platform::ModelAsset>(key);
        // A failed ASSERT ends the whole test, leaving later screens uncompared, while the EXPECT
        // on the trees lets the loop go on to the next screen.
        ASSERT_TRUE(model);
        GameObject* laid = model->Instantiate(nullptr);
        ASSERT_TRUE(laid);
        const auto a = writer.Write(*coded), b = writer.Write(*laid);
        EXPECT_EQ(FirstDifference(a, b, coded->name()), "");
        // Both trees go before the next pair is built, and only after they have been written out.
        GameObject::DestroyImmediate(coded);
        GameObject::DestroyImmediate(laid);
    }
}

}  // namespace
