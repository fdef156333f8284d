// Trying edits in a running window, as `--watch` does, on a copy of the assets: a button moved in a
// layout file is drawn in its new place at the screen's next show, without a restart; a broken layout
// and a broken table are refused on the red strip while the game goes on with what it had. Also the
// sign-in stand-in's dialog as its layouts draw it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/TableEdits.h"
#include "battle/Player.h"
#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"
#include "platform/sdk/SdkDialog.h"
#include "platform/ui/Button.h"
#include "platform/ui/EditWatcher.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/battle/PreparePanel.h"
#include "ui/battle/StationPanel.h"
#include "window/HomeWindowTestKit.h"

namespace corvane {
namespace {

using namespace platform;
namespace fs = std::filesystem;
using Pixel = sdl::GameWindow::Pixel;

class EditWatchWindowTest : public testkit::HomeWindowTest {
protected:
    void SetUp() override {
        HomeWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Layouts and tables are copies to edit; the rest is the shipped assets.
        char tmpl[] = "/tmp/corvane-watch-window-XXXXXX";
        ASSERT_TRUE(mkdtemp(tmpl));
        copy = tmpl;
        for (const auto& entry : fs::directory_iterator(AssetCatalogue::DefaultAssetsRoot())) {
            const auto name = entry.path().filename();
            if (name == "layouts" || name == "tables") fs::copy(entry.path(), copy / name, fs::copy_options::recursive);
            else fs::create_directory_symlink(entry.path(), copy / name);
        }
        AssetCatalogue::Get().SetAssetsRoot(copy.string());
    }
    void TearDown() override {
        HomeWindowTest::TearDown();
        std::error_code ec;
        if (!copy.empty()) fs::remove_all(copy, ec);
    }
    // Replaces `from` in a file of the copy, stamped later than anything before so the watcher sees it.
    void Edit(const std::string& file, const std::string& from, const std::string& to) {
        const fs::path p = copy / file;
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        std::string text = s.str();
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << file << " has no " << from;
        text.replace(at, from.size(), to);
        in.close();
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
        stamp_ += std::chrono::seconds(1);
        fs::last_write_time(p, fs::file_time_type::clock::now() + stamp_);
    }
    // Pixels of the colour within a small square around a point.
    int NearAround(Vector2 at, Pixel c, int half = 8, int tol = 24) const {
        int n = 0;
        for (int y = int(at.y) - half; y < int(at.y) + half; ++y)
            for (int x = int(at.x) - half; x < int(at.x) + half; ++x) n += Near(AtScreen(float(x), float(y)), c.r, c.g, c.b, tol);
        return n;
    }
    // A point of the button's face clear of its caption.
    static Vector2 FacePoint(const Rect& r) { return {r.xMin() + 0.15f * r.width, r.yMin() + 0.5f * r.height}; }
    // The strip of refused edits is drawn, red, with its text on it.
    ::testing::AssertionResult StripShown(EditWatcher* watcher) const {
        GameObject* overlay = watcher->overlay();
        if (!overlay || !overlay->activeInHierarchy()) return ::testing::AssertionFailure() << "no overlay";
        const Rect strip = RectTransform::Of(overlay->transform()->Find("Strip")->gameObject())->worldRect();
        if (strip.yMax() < float(height) - 2 || strip.width < float(width) - 2)
            return ::testing::AssertionFailure() << "the strip is not across the top: " << strip.x << "," << strip.y << " "
                                                 << strip.width << "x" << strip.height;
        int red = 0;
        for (int y = int(strip.yMin()); y < int(strip.yMax()); y += 2)
            for (int x = int(strip.xMin()); x < int(strip.xMax()); x += 2) {
                const Pixel p = AtScreen(float(x), float(y));
                red += p.r > 80 && p.g < 50 && p.b < 50;
            }
        const int light = CountLight(strip, 200);
        if (red > 500 && light > 150) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << red << " red and " << light << " light pixels in the strip";
    }
    // From the stage select through the start button to the prepare screen and back home by its close
    // button: the player's way to see the stage select again without a restart.
    StationPanel* StageAndBack(StationPanel* station) {
        Click(station->startBtn.Get());
        for (int i = 0; i < 600 && !(world.engine.activeSceneName() == "StationScene" && Player::Existing()); ++i) Frames(1);
        Frames(40);
        auto* prepare = GameObject::FindComponent<PreparePanel>();
        if (!prepare) return nullptr;
        Click(prepare->closeBtn.Get());
        for (int i = 0; i < 600 && !(world.engine.activeSceneName() == "MainScene" && HomeShown()); ++i) Frames(1);
        Frames(40);
        return GameObject::FindComponent<StationPanel>();
    }

    fs::path copy;
    std::chrono::seconds stamp_{0};
};

TEST_F(EditWatchWindowTest, AButtonMovedInItsLayoutIsDrawnInItsNewPlaceAtTheNextShow) {
    StationPanel* station = BootToHome("watch-move-data");
    ASSERT_NE(station, nullptr);
    EditWatcher* watcher = WatchAssetEdits();
    Snap();
    Save("watch-before.png");
    const Rect before = RectOf(station->startBtn.Get());
    const Pixel face = AtScreen(FacePoint(before).x, FacePoint(before).y);
    ASSERT_GT(NearAround(FacePoint(before), face), 200) << "the start button's face";

    // The designer moves the start button up by 500 units.
    Edit("layouts/UIPanel/StationPanel.json", R"("name": "startBtn",
      "size": [440, 140],
      "pos": [0, -590],)",
         R"("name": "startBtn",
      "size": [440, 140],
      "pos": [0, -90],)");
    watcher->PollNow();
    EXPECT_TRUE(watcher->Problems().empty()) << watcher->Problems().front();
    Frames(5);
    Snap();
    EXPECT_EQ(RectOf(station->startBtn.Get()).center(), before.center()) << "the screen already shown stays as it was";

    StationPanel* again = StageAndBack(station);
    ASSERT_NE(again, nullptr);
    Snap();
    Save("watch-after.png");
    const Rect after = RectOf(again->startBtn.Get());
    EXPECT_GT(after.center().y, before.center().y + 150) << "moved up on screen";
    EXPECT_NEAR(after.center().x, before.center().x, 1);
    EXPECT_GT(NearAround(FacePoint(after), face), 200) << "the face is drawn in the new place";
    EXPECT_LT(NearAround(FacePoint(before), face), 60) << "and no longer in the old one";
    EXPECT_TRUE(watcher->Problems().empty());
}

TEST_F(EditWatchWindowTest, ABrokenLayoutAndABrokenTableAreRefusedOnScreenAndTheGameGoesOn) {
    StationPanel* station = BootToHome("watch-refuse-data");
    ASSERT_NE(station, nullptr);
    EditWatcher* watcher = WatchAssetEdits();
    Snap();
    const Rect button = RectOf(station->startBtn.Get());

    Edit("layouts/UIPanel/StationPanel.json", R"("name": "startBtn",)", R"("name": "startBtn", "imagee": {},)");
    watcher->PollNow();
    ASSERT_EQ(watcher->Problems().size(), 1u);
    EXPECT_EQ(watcher->Problems()[0].rfind("layouts/UIPanel/StationPanel.json: widget StationPanel/startBtn: member imagee: ", 0), 0u)
        << watcher->Problems()[0];
    // Stage 1's health multiplier, whatever the balance sets it to, becomes a word.
    std::ifstream levels(copy / "tables/level.json", std::ios::binary);
    std::stringstream levelText;
    levelText << levels.rdbuf();
    const std::string text = levelText.str();
    const size_t hpAt = text.find(R"("hp": )");
    ASSERT_NE(hpAt, std::string::npos);
    const std::string stageOneHp = text.substr(hpAt, text.find(',', hpAt) + 1 - hpAt);
    Edit("tables/level.json", stageOneHp, R"("hp": "twelve",)");
    watcher->PollNow();
    ASSERT_EQ(watcher->Problems().size(), 2u);
    EXPECT_NE(watcher->Problems()[1].find("table level row 0 member hp"), std::string::npos) << watcher->Problems()[1];
    Frames(5);
    Snap();
    Save("watch-refused.png");
    EXPECT_TRUE(StripShown(watcher));
    EXPECT_GT(NearAround(FacePoint(button), AtScreen(FacePoint(button).x, FacePoint(button).y)), 200);

    // The game goes on with what it had: the stage starts on the old tables, the stage select comes back
    // as it was, and the strip stays until the files are mended.
    StationPanel* again = StageAndBack(station);
    ASSERT_NE(again, nullptr);
    Snap();
    EXPECT_EQ(RectOf(again->startBtn.Get()).center(), button.center());
    EXPECT_TRUE(StripShown(watcher));
}

TEST_F(EditWatchWindowTest, TheSignInStandInsDialogIsDrawnFromItsLayouts) {
    ASSERT_NE(BootToHome("watch-dialog-data"), nullptr);
    int picked = 0;
    GameObject* dialog = SdkDialog::Show("TapTap 登录", {"选择要登录的账号"},
                                         {{"雾灯旅人", [&] { picked = 1; }, ""}, {"取消", [&] { picked = 2; }, ""}});
    ASSERT_NE(dialog, nullptr);
    Frames(5);
    Snap();
    Save("sdk-dialog.png");
    auto* panel = dialog->transform()->Find("Panel")->GetComponent<Image>();
    auto* title = dialog->transform()->Find("Panel/Title")->GetComponent<Text>();
    auto* line = dialog->transform()->Find("Panel/Lines/Line0")->GetComponent<Text>();
    auto* first = dialog->transform()->Find("Panel/Choices/Choice0")->GetComponent<Button>();
    auto* cancel = dialog->transform()->Find("Panel/Choices/Choice1")->GetComponent<Button>();
    ASSERT_TRUE(panel && title && line && first && cancel);
    // Title, line and the two choices stack inside the panel, top to bottom, none over another.
    const Rect p = RectOf(panel), t = RectOf(title), l = RectOf(line), a = RectOf(first), b = RectOf(cancel);
    for (const Rect* r : {&t, &l, &a, &b}) EXPECT_TRUE(r->yMin() >= p.yMin() && r->yMax() <= p.yMax()) << "inside the panel";
    EXPECT_GE(t.yMin(), l.yMax() - 1);
    EXPECT_GE(l.yMin(), a.yMax() - 1);
    EXPECT_GT(a.yMin(), b.yMax());
    // The panel is light with dark text; the choices are blue with light captions.
    EXPECT_GT(CountNear(p, panel->color(), 20), int(p.width * p.height) / 3);
    for (const Text* text : {title, line}) {
        int dark = 0;
        const Rect r = RectOf(text);
        for (int y = int(r.yMin()); y < int(r.yMax()); ++y)
            for (int x = int(r.xMin()); x < int(r.xMax()); ++x) {
                const Pixel px = AtScreen(float(x), float(y));
                dark += px.r + px.g + px.b < 200;
            }
        EXPECT_GT(dark, 40) << text->text() << " readable";
    }
    for (const Button* c : {first, cancel}) {
        EXPECT_GT(CountNear(RectOf(c), c->GetComponent<Image>()->color(), 20), int(RectOf(c).width * RectOf(c).height) / 2);
        EXPECT_GT(CountLight(RectOf(c), 200), 40) << "caption on the choice";
    }
    Click(cancel);
    Frames(3);
    EXPECT_EQ(picked, 2);
    EXPECT_FALSE(GameObject::Find("SdkDialog")) << "answered, the dialog goes";
}

}  // namespace
}  // namespace corvane
