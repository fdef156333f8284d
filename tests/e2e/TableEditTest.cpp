// Editing a table while the game runs (the development watch), through the shipped scenes on a copy of
// the assets: an edit the validator accepts rebuilds the home scene on the new rows (at once when home is
// showing, at the home scene's next load when a stage is running), the ready event and the login's
// account step do not come again; a broken edit is refused on the overlay and the game keeps its tables.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/TableEdits.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "core/EventHandlers.h"
#include "platform/ui/EditWatcher.h"
#include "platform/ui/EventSystem.h"
#include "testkit/HomeWorld.h"
#include "ui/battle/StationItem.h"
#include "ui/battle/UIAnimation.h"

using namespace corvane;
using platform::GameObject;
namespace fs = std::filesystem;

namespace {

constexpr const char* kShippedFirstStage = "\"mapName\": \"迷雾森林\"";

// An assets folder whose tables are a copy (to edit) and whose other parts are the shipped ones.
class AssetsCopy {
public:
    AssetsCopy() {
        char tmpl[] = "/tmp/corvane-table-edit-XXXXXX";
        if (!mkdtemp(tmpl)) ADD_FAILURE() << "mkdtemp failed";
        dir = tmpl;
        const fs::path shipped = platform::AssetCatalogue::DefaultAssetsRoot();
        for (const auto& entry : fs::directory_iterator(shipped)) {
            if (entry.path().filename() == "tables") fs::copy(entry.path(), dir / "tables", fs::copy_options::recursive);
            else fs::create_directory_symlink(entry.path(), dir / entry.path().filename());
        }
    }
    ~AssetsCopy() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string Read(const std::string& table) const {
        std::ifstream in(dir / "tables" / (table + ".json"), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Rewrites a table, stamped later than anything before so the watcher sees it.
    void Write(const std::string& table, const std::string& text) {
        const fs::path p = dir / "tables" / (table + ".json");
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
        stamp_ += std::chrono::seconds(1);
        fs::last_write_time(p, fs::file_time_type::clock::now() + stamp_);
    }
    void RenameFirstStage(const std::string& name) {
        std::string text = Read("level");
        const size_t at = text.find(kShippedFirstStage);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(kShippedFirstStage).size(), "\"mapName\": \"" + name + "\"");
        Write("level", text);
    }

    fs::path dir;

private:
    std::chrono::seconds stamp_{0};
};

class TableEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::AssetCatalogue::Get().SetAssetsRoot(copy.dir.string());
        home.RegisterStationScene([] { GameObject::Create("BareStage"); });
        EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_OPENID_GET_SUCCESS,
                                                     EventHandlerFunction(this, std::function<void()>([this] { ++accountSteps; })));
        ASSERT_TRUE(home.Boot()) << home.Problems();
        watcher = platform::EditWatcher::Place();
        WatchTableEdits(*watcher, copy.dir);
        readyAtHome = home.data.readyEvents;
        accountAtHome = accountSteps;
        ASSERT_GE(readyAtHome, 1);
    }
    // Frames until the home scene was made again (its old stage select gone) and its home panel is up.
    bool HomeRebuilt(const platform::Ref<GameObject>& oldSelect) {
        return home.engine().RunUntil([&] { return !oldSelect; }, 5) && home.RunUntilHome();
    }
    std::string FirstCardName() {
        UIAnimation* cards = home.station()->_UIAnimation.Get();
        return cards && !cards->allInfos.empty() && cards->allInfos[0] ? cards->allInfos[0]->StationIndexText->text() : "";
    }
    std::string FirstStageName() { return TextOf(ReadJson::Instance()->LevelDatas.at(0).mapName); }

    AssetsCopy copy;
    testkit::HomeWorld home{17};
    platform::EditWatcher* watcher = nullptr;
    int accountSteps = 0, readyAtHome = 0, accountAtHome = 0;
};

TEST_F(TableEditTest, AnAcceptedEditRebuildsTheHomeSceneOnTheNewRowsWithoutTheLoginAgain) {
    ASSERT_EQ(FirstCardName(), "迷雾森林");
    platform::Ref<GameObject> oldSelect(home.station()->gameObject());
    const int coins = home.profile()->CoinNum();

    copy.RenameFirstStage("废弃森林");
    watcher->PollNow();
    EXPECT_TRUE(watcher->Problems().empty()) << watcher->Problems().front();
    ASSERT_TRUE(HomeRebuilt(oldSelect)) << "the home scene is built again: " << home.Problems();
    home.engine().Step(5);
    EXPECT_EQ(FirstStageName(), "废弃森林");
    EXPECT_EQ(FirstCardName(), "废弃森林") << "the new stage select reads the new rows";
    EXPECT_EQ(home.data.readyEvents, readyAtHome) << "the ready event is not sent again";
    EXPECT_EQ(accountSteps, accountAtHome) << "the login's account step ran once";
    EXPECT_EQ(home.profile()->CoinNum(), coins) << "the profile is the one the game had";
    EXPECT_FALSE(ReadJson::Instance()->HasStagedTables());
    EXPECT_EQ(ReadJson::Instance()->AttributeDics.size(), ReadJson::Instance()->Attributes.size());
    EXPECT_TRUE(home.Problems().empty()) << home.Problems();
}

TEST_F(TableEditTest, ABrokenEditIsRefusedOnScreenAndTheGameKeepsItsTables) {
    platform::Ref<GameObject> select(home.station()->gameObject());
    const std::string good = copy.Read("level");

    struct Case {
        const char* what;
        std::string text;
        const char* named;  // in the overlay's message
    };
    std::string badType = good;
    badType.replace(badType.find("\"hp\": 12"), 8, "\"hp\": \"x\"");
    for (const Case& c : {Case{"not JSON", "[{\"id\": 1,", "table level"}, Case{"a member of the wrong type", badType, "member hp"}}) {
        SCOPED_TRACE(c.what);
        copy.Write("level", c.text);
        watcher->PollNow();
        ASSERT_FALSE(watcher->Problems().empty());
        EXPECT_NE(watcher->Problems().front().find(c.named), std::string::npos) << watcher->Problems().front();
        ASSERT_TRUE(watcher->overlay());
        EXPECT_TRUE(watcher->overlay()->activeInHierarchy());
        home.engine().Step(10);
        EXPECT_TRUE(select) << "the home scene goes on as it was";
        EXPECT_EQ(FirstStageName(), "迷雾森林");
        EXPECT_FALSE(ReadJson::Instance()->HasStagedTables());
    }

    // Mended: the overlay goes and the edit is taken.
    copy.Write("level", good);
    copy.RenameFirstStage("废弃森林");
    watcher->PollNow();
    EXPECT_TRUE(watcher->Problems().empty());
    EXPECT_FALSE(watcher->overlay()->activeInHierarchy());
    ASSERT_TRUE(HomeRebuilt(select)) << home.Problems();
    EXPECT_EQ(FirstCardName(), "废弃森林");
}

TEST_F(TableEditTest, DuringAStageTheEditWaitsForTheHomeScene) {
    ASSERT_TRUE(platform::EventSystem::current().ClickOn(home.station()->startBtn->gameObject()));
    ASSERT_TRUE(home.RunUntilScene("StationScene")) << home.Problems();

    copy.RenameFirstStage("废弃森林");
    watcher->PollNow();
    EXPECT_TRUE(watcher->Problems().empty());
    home.engine().Step(10);
    EXPECT_EQ(home.engine().activeSceneName(), "StationScene") << "the stage is not cut short";
    EXPECT_EQ(FirstStageName(), "迷雾森林") << "the running stage keeps the rows it started with";
    EXPECT_TRUE(ReadJson::Instance()->HasStagedTables());

    ASSERT_TRUE(home.GoHome()) << home.Problems();
    EXPECT_EQ(FirstStageName(), "废弃森林");
    EXPECT_EQ(FirstCardName(), "废弃森林");
    EXPECT_EQ(home.data.readyEvents, readyAtHome);
    EXPECT_EQ(accountSteps, accountAtHome);
}

}  // namespace
