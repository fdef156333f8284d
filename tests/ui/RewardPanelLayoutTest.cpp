// The five panel models on the 1080 x 1920 canvas: every control the player can see lies on the screen
// and is what a tap at its centre reaches (nothing of the layout covers it), and every caption fits the
// screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/RewardPanelTestKit.h"

namespace corvane {
namespace {

using namespace platform;

// Opens the reward panels one after another on the fixture's canvas and measures their buttons and
// texts. Shown makes a panel and lets it run, then Check returns its findings as strings, with an
// empty list meaning a good layout, so one run reports all of a panel's problems together. Check
// reads live rectangles and raycasts through the current event system, so the panel must be active
// when it is called. A separate test only asks the catalogue whether the expected keys are
// registered.
class RewardPanelLayoutTest : public testkit::RewardPanelTest {
public:
    // Problems with the visible controls and texts under `root`.
    std::vector<std::string> Check(GameObject* root) {
        std::vector<std::string> problems;
        const Rect screen{0, 0, 1080, 1920};
        // Half a unit of slack absorbs float rounding: a right edge at 1080.4 passes and 1080.6
        // fails. An empty rectangle fails wherever it lies.
        auto inside = [&](const Rect& r) {
            return r.x >= screen.x - 0.5f && r.y >= screen.y - 0.5f && r.x + r.width <= screen.width + 0.5f &&
                   r.y + r.height <= screen.height + 0.5f && r.width > 0 && r.height > 0;
        };
        // Scrolled out of its list's view: not shown, so not checked.
        auto scrolledAway = [](GameObject* go) {
            const Rect r = RectTransform::Of(go)->worldRect();
            const Vector2 c{r.x + r.width / 2, r.y + r.height / 2};
            // The nearest mask, counting one on the object itself, decides alone. Only the centre
            // is tested, so a row partly cut off by its list is still checked while its centre
            // shows.
            for (Transform* t = go->transform(); t; t = t->parent())
                if (t->gameObject()->GetComponent<RectMask2D>()) return !RectTransform::Of(t)->ContainsScreenPoint(c);
            return false;
        };
        for (Button* b : root->GetComponentsInChildren<Button>()) {
            if (scrolledAway(b->gameObject())) continue;
            auto* rt = RectTransform::Of(b->gameObject());
            const Rect r = rt->worldRect();
            if (!inside(r)) {
                problems.push_back(b->gameObject()->name() + " is off the screen");
                // An off-screen button gets this one problem and no raycast.
                continue;
            }
            const Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
            Graphic* hit = EventSystem::current().RaycastTop(centre);
            bool mine = false;
            // The topmost graphic may be a child of the button, such as its caption, so the walk
            // up the parents accepts any hit inside the button. With no hit, mine stays false.
            for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) mine = mine || t == b->transform();
            if (!mine) problems.push_back(b->gameObject()->name() + " is covered by " + (hit ? hit->gameObject()->name() : "nothing"));
        }
        for (Text* t : root->GetComponentsInChildren<Text>())
            if (!scrolledAway(t->gameObject()) && !inside(RectTransform::Of(t->gameObject())->worldRect())) problems.push_back(t->gameObject()->name() + " text is off the screen");
        return problems;
    }
    GameObject* Shown(const std::string& key) {
        GameObject* go = Open(key);
        go->SetActive(true);
        go->transform()->SetLocalScale({1, 1, 1});
        Run(0.3f);
        return go;
    }
};

TEST_F(RewardPanelLayoutTest, TheShippedAssetsRegisterThePanelModelsAndChestPictures) {
    auto& catalogue = AssetCatalogue::Get();
    for (const char* key : {"UIPanel/EquipPanel", "UIPanel/BoxPanel", "UIPanel/SignInPanel", "UIPanel/BlessPanel",
                            "UIPanel/GMPanel", "GMItem"})
        EXPECT_TRUE(catalogue.Contains(key, AssetKind::Model)) << key;
    for (int q : {1, 2, 3, 4, 5, 7}) EXPECT_TRUE(catalogue.Contains("chest/chest_" + std::to_string(q) + "_loop", AssetKind::Texture)) << q;
    EXPECT_TRUE(catalogue.Contains("chest/chest_7_open", AssetKind::Texture));
}

TEST_F(RewardPanelLayoutTest, EveryControlIsOnTheScreenAndReachable) {
    for (int i = 0; i < 6; ++i) profile->CreatEquip(tables->WeaponTables[size_t(i)], 1 + i % 5);
    auto slots = profile->BoxItem_GK();
    // The resize guarantees that index 1 exists, however many slots the profile returned.
    slots.resize(3);
    slots[1] = BoxItemData_GK{tables->BoxItemDatas[3], kNow};
    profile->SetBoxItem_GK(slots);
    for (const char* key : {"UIPanel/EquipPanel", "UIPanel/BoxPanel", "UIPanel/SignInPanel", "UIPanel/BlessPanel", "UIPanel/GMPanel"}) {
        SCOPED_TRACE(key);
        GameObject* go = Shown(key);
        const std::vector<std::string> problems = Check(go);
        std::string all;
        for (const auto& p : problems) all += p + "\n";
        EXPECT_TRUE(problems.empty()) << all;
        // Every panel is made under the same canvas, so one left active could take the raycasts
        // meant for the next.
        go->SetActive(false);
    }
}

}  // namespace
}  // namespace corvane
