// Trying a layout edit in a running game: with watching on, an edited layout is taken and the panel
// built from it is made again at its next show (the old one removed first); a broken edit is refused
// on the overlay and in the log while the game keeps the panel it had; mending the file clears the
// overlay. Without watching nothing is read again and every show is the panel made first.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/ResourcesManager.h"
#include "core/TestWorld.h"
#include "core/UIBase.h"
#include "core/UIManager.h"
#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/EditWatcher.h"
#include "platform/ui/LayoutLibrary.h"
#include "platform/ui/RectTransform.h"

namespace corvane {

// The smallest panel that can show a reload: one bound button, whose position tells which text of
// the layout the panel was built from.
class EditPanel : public UIBase {
public:
    // One string serves as the model's key, the name given to BuildScreen and the layout's path:
    // "UIPanel/EditPanel" is written to layouts/UIPanel/EditPanel.json.
    static constexpr const char* kName = "UIPanel/EditPanel";
    platform::Ref<platform::Button> okBtn;
    std::string UIName() const override { return kName; }
};

// Has to stand before RegisterBound<EditPanel> is used below, since a template must be specialised
// before its first use. Through it okBtn points at the built button, which ButtonX relies on.
template <>
struct platform::LayoutBindings<EditPanel> {
    static constexpr const char* kClass = "EditPanel";
    static constexpr auto list = std::tuple{CORVANE_BIND(EditPanel, okBtn)};
};

namespace {

namespace fs = std::filesystem;
using platform::GameObject;

// x is the one part that varies: Doc(120) gives "pos": [120, -300], and ButtonX then reads 120
// from a panel built from it.
std::string Doc(int x) {
    return R"({ "name": "EditPanel", "stretch": true, "components": ["EditPanel"], "children": [
        { "name": "okBtn", "size": [200, 90], "pos": [)" +
           std::to_string(x) + R"(, -300], "image": {}, "button": {} } ] })";
}

class LayoutEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side out of each other's folder;
        // remove_all clears what an earlier run with the same id may have left.
        dir = fs::temp_directory_path() / ("corvane-layout-edit-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "layouts" / "UIPanel");
        std::ofstream(dir / "layouts" / "styles.json") << "{}";
        Write(0);
        auto& catalogue = platform::AssetCatalogue::Get();
        catalogue.SetAssetsRoot(dir.string());
        auto& library = platform::LayoutLibrary::Get();
        library.components().RegisterBound<EditPanel>("EditPanel");
        // Counts builds, so a test can tell a panel made again from one shown again. The lambda
        // captures nothing, which is why the counter is static and has to be reset for each test.
        catalogue.RegisterModel(EditPanel::kName, [] {
            ++made;
            return platform::LayoutLibrary::Get().BuildScreen(EditPanel::kName);
        });
        made = 0;
        GameObject::Create("ResourcesManager")->AddComponent<ResourcesManager>();
        GameObject* canvas = GameObject::Create<platform::RectTransform>("Canvas");
        platform::RectTransform::Of(canvas)->SetSizeDelta({1080, 1920});
        GameObject* layer = GameObject::Create<platform::RectTransform>("Normal");
        layer->transform()->SetParent(canvas->transform(), false);
        platform::RectTransform::Of(layer)->Stretch();
        ui = canvas->AddComponent<UIManager>();
        ui->normal = layer->transform();
        ui->top = layer->transform();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Rewrites the layout with the button at x, stamped a second later than before so the edit shows.
    void Write(int x, const std::string& text = "") {
        const fs::path p = dir / "layouts" / "UIPanel" / "EditPanel.json";
        // The old stamp is read before the stream opens, because writing changes it. The stream is
        // a temporary, closed at the end of its statement, so no late flush can overwrite the
        // stamp set afterwards. Two quick writes could otherwise share one time; here they are a
        // full second apart.
        const bool had = fs::exists(p);
        const auto before = had ? fs::last_write_time(p) : fs::file_time_type{};
        std::ofstream(p) << (text.empty() ? Doc(x) : text);
        if (had) fs::last_write_time(p, before + std::chrono::seconds(1));
    }
    // Gives null when no EditPanel is found under the name, so the tests check the first result
    // before reading its button.
    EditPanel* Show() {
        ui->ShowUIPanel(EditPanel::kName);
        world.engine.Step(3);
        return dynamic_cast<EditPanel*>(ui->GetUIPanel(EditPanel::kName));
    }
    static float ButtonX(EditPanel* p) { return platform::RectTransform::Of(p->okBtn->gameObject())->anchoredPosition().x; }

    testkit::TestWorld world{3};
    fs::path dir;
    UIManager* ui = nullptr;
    static inline int made = 0;
};

TEST_F(LayoutEditTest, AnEditedLayoutIsBuiltAtTheNextShowAndABrokenOneIsRefusedOnScreen) {
    platform::EditWatcher* watcher = platform::EditWatcher::Place();
    EditPanel* first = Show();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ButtonX(first), 0);
    // A Ref rather than a plain pointer, so that it can be tested after the object is destroyed.
    platform::Ref<GameObject> old(first->gameObject());

    Write(120);
    // Polls at once, so the test need not wait for the watcher's own timing. The panel on screen
    // is replaced later, by the hide and show.
    watcher->PollNow();
    EXPECT_TRUE(watcher->Problems().empty());
    ui->HideUIPanel(EditPanel::kName);
    EditPanel* second = Show();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ButtonX(second), 120) << "the button moved at the next show";
    EXPECT_FALSE(old) << "the old panel went first: one panel per name";
    EXPECT_EQ(made, 2);

    // A text given here replaces Doc(x), so the 0 is unused. The misspelt "imagee" is what gets
    // the edit refused.
    Write(0, R"({ "name": "EditPanel", "children": [ { "name": "okBtn", "imagee": {} } ] })");
    watcher->PollNow();
    ASSERT_EQ(watcher->Problems().size(), 1u);
    // rfind from position 0 is a prefix test: file, widget and member are fixed, the wording after
    // them is free.
    EXPECT_EQ(watcher->Problems()[0].rfind("layouts/UIPanel/EditPanel.json: widget EditPanel/okBtn: member imagee: ", 0), 0u)
        << watcher->Problems()[0];
    ASSERT_TRUE(watcher->overlay());
    EXPECT_TRUE(watcher->overlay()->activeInHierarchy());
    EditPanel* third = Show();
    EXPECT_EQ(third, second) << "a refused edit keeps the panel the game had";
    EXPECT_EQ(ButtonX(third), 120);
    watcher->PollNow();
    EXPECT_EQ(watcher->Problems().size(), 1u) << "told once per edit";

    // -80 differs from both earlier positions, 0 and 120, so a stale panel cannot pass the last
    // check.
    Write(-80);
    watcher->PollNow();
    EXPECT_TRUE(watcher->Problems().empty());
    EXPECT_FALSE(watcher->overlay()->activeInHierarchy()) << "the mended file clears the overlay";
    ui->HideUIPanel(EditPanel::kName);
    EXPECT_EQ(ButtonX(Show()), -80);
}

TEST_F(LayoutEditTest, WithoutWatchingAPanelIsMadeOnceAndEditsAreNotRead) {
    EditPanel* first = Show();
    ASSERT_NE(first, nullptr);
    Write(120);
    // The file's stamp did move, yet with no EditWatcher placed the library reports nothing.
    EXPECT_TRUE(platform::LayoutLibrary::Get().Poll().empty());
    ui->HideUIPanel(EditPanel::kName);
    EXPECT_EQ(Show(), first);
    EXPECT_EQ(ButtonX(first), 0);
    EXPECT_EQ(made, 1);
}

}  // namespace
}  // namespace corvane
