// The shipped sounds as the scenes play them: the title, home and stage each loop a music object of
// their own that lasts a minute or more, the effects stay short, and the lot stays a small download.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/AudioModels.h"
#include "core/AudioManager.h"
#include "platform/AssetCatalogue.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "testkit/HomeWorld.h"

namespace corvane {
namespace {

// The looping source of the scene playing the clip `key`, or null.
platform::AudioSource* PlayingLoop(const std::string& key) {
    for (auto* au : platform::GameObject::FindObjectsOfType<platform::AudioSource>())
        if (au->clip() && au->clip()->name() == key && au->loop() && au->isPlaying()) return au;
    return nullptr;
}

TEST(SceneMusic, TheTitleAndHomeLoopTheirOwnMinuteLongMusicAtTheStoredVolume) {
    testkit::HomeWorld home;
    PlayerData::Instance()->SetMusicValue(0.4f);
    LoadFirstScene();
    ASSERT_TRUE(home.RunUntilScene("LoginScene", 20));
    ASSERT_TRUE(home.engine().RunUntil([] { return PlayingLoop(kLoginMusicKey) != nullptr; }, 2));
    platform::AudioSource* title = PlayingLoop(kLoginMusicKey);
    EXPECT_GE(title->clip()->length(), 60.0f);
    EXPECT_FLOAT_EQ(title->volume(), 0.4f);
    EXPECT_EQ(PlayingLoop(kHomeMusicKey), nullptr);

    ASSERT_TRUE(home.RunUntilHome()) << home.Problems();
    ASSERT_TRUE(home.engine().RunUntil([] { return PlayingLoop(kHomeMusicKey) != nullptr; }, 2));
    EXPECT_GE(PlayingLoop(kHomeMusicKey)->clip()->length(), 60.0f);
    EXPECT_EQ(PlayingLoop(kLoginMusicKey), nullptr);  // the title's music went with its scene
}

TEST(SceneMusic, TheShippedLoopsAreVorbisTheEffectsShortAndAllSoundUnderThreeMegabytes) {
    testkit::HomeWorld home;
    auto& catalogue = platform::AssetCatalogue::Get();
    for (const char* key : {kLoginMusicKey, kHomeMusicKey, kStageMusicKey}) {
        auto clip = catalogue.LoadNow<platform::AudioClip>(key);
        ASSERT_TRUE(clip) << key;
        EXPECT_EQ(std::filesystem::path(clip->path()).extension(), ".ogg") << key;
        EXPECT_GE(clip->length(), 60.0f) << key;
    }
    for (const char* key : AudioManager::kSoundNames) {
        auto clip = catalogue.LoadNow<platform::AudioClip>(key);
        ASSERT_TRUE(clip) << key;
        EXPECT_GT(clip->length(), 0.05f) << key;
        EXPECT_LT(clip->length(), 1.5f) << key;
    }
    std::uintmax_t bytes = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(catalogue.assetsRoot()) / "sounds"))
        bytes += e.file_size();
    EXPECT_LT(bytes, 3u * 1024 * 1024);
}

}  // namespace
}  // namespace corvane
