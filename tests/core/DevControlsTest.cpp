// The development controls follow the "dev_controls" setting, and the save upload key S is one of them.
#include <gtest/gtest.h>

#include "core/DevControls.h"
#include "data/ReadJsonTestKit.h"
#include "platform/Application.h"
#include "platform/Input.h"

using namespace corvane;

namespace {

// The same setting is rewritten for each row and asked for again at once, so an answer remembered
// from an earlier row would fail. A capital letter is accepted in "On", while an empty or unknown
// word counts as off.
TEST(DevControlsTest, TheSettingSwitchesThemOn) {
    testkit::TestWorld world;
    auto& app = platform::Application::Get();
    EXPECT_FALSE(DevControls::Enabled()) << "off unless asked for";
    struct Case {
        const char* value;
        bool on;
    };
    for (const Case c : {Case{"1", true}, Case{"true", true}, Case{"On", true}, Case{"yes", true}, Case{"0", false},
                         Case{"off", false}, Case{"", false}, Case{"maybe", false}}) {
        app.SetSetting(DevControls::kSetting, c.value);
        EXPECT_EQ(DevControls::Enabled(), c.on) << c.value;
    }
}

TEST(DevControlsTest, WithoutThemTheKeySUploadsNothing) {
    testkit::ReadJsonWorld w;
    // In place before the data hub is made, so an upload at any later moment would be recorded.
    auto* client = platform::GameObject::Create("AppInterface")->AddComponent<testkit::RecordingAppInterface>();
    w.CreateReadJson();
    ASSERT_TRUE(w.RunUntilReady()) << w.Problems();
    w.engine().System<platform::Input>().PressKey(platform::KeyCode::S);
    // Three frames give the key press time to be noticed.
    w.engine().Step(3);
    EXPECT_TRUE(client->uploads.empty());
}

}  // namespace
