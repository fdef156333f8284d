// The stage music object made at start plays at the profile's music volume.
#include <gtest/gtest.h>

#include "battle/StationManager.h"
#include "data/ReadJsonTestKit.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "profile/PlayerData.h"

using namespace corvane;
using platform::GameObject;

namespace {

// Starts a stage manager with a music model whose factory hangs an AudioSource on a child object,
// then checks that this source took the 0.25 written to the profile beforehand.
TEST(StationManagerMusicTest, TheStageMusicTakesTheProfilesMusicVolume) {
    testkit::ReadJsonWorld rw;
    rw.CreateReadJson();
    PlayerData::Instance()->SetMusicValue(0.25f);
    platform::AudioSource* source = nullptr;
    rw.catalogue().RegisterModel("TestStageMusic", [&source] {
        GameObject* go = GameObject::Create("StageMusic");
        // The source sits below the root, so a manager that looked at the root alone would miss
        // it.
        GameObject* child = GameObject::Create("Speaker");
        child->transform()->SetParent(go->transform(), false);
        source = child->AddComponent<platform::AudioSource>(nullptr, false, true, 1.0f);
        return go;
    });
    auto* sm = GameObject::Create("StationManager")->AddComponent<StationManager>();
    sm->stationsceneBgMusic = "TestStageMusic";
    // source stays null until the factory has run; the assert keeps the next line from reading
    // through null.
    ASSERT_TRUE(rw.engine().RunUntil([&] { return source != nullptr; }, 1.0f));
    EXPECT_FLOAT_EQ(source->volume(), 0.25f);
}

}  // namespace
