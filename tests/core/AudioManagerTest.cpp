// Sound effects by name through the bus: the audio object made by the data hub from the shipped
// models, pooled instances at the profile's volume, their return after the clip, and the tap sound.
#include <gtest/gtest.h>

#include "core/AudioManager.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "core/PlayTapMusic.h"
#include "data/ReadJsonTestKit.h"
#include "platform/AudioBackend.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/AudioSystem.h"
#include "platform/Pool.h"
#include "platform/ui/Ui.h"
#include "profile/PlayerData.h"

namespace corvane {
namespace {

using namespace platform;

// Records what reaches the sound output.
class RecordingBackend : public AudioBackend {
public:
    // One sounding voice as the backend last heard of it. An entry exists from Play until Stop, so
    // the map shows what is audible now and keeps no history.
    struct Voice {
        std::string clip;
        float volume;
    };
    // Not owned. The audio system takes ownership of the backend, so the map lives in the fixture,
    // where the tests can read it.
    std::map<int, Voice>* voices;
    explicit RecordingBackend(std::map<int, Voice>* v) : voices(v) {}
    // A voice id used again replaces its old entry. The two unnamed arguments are not recorded, so
    // no test here can check them through the map.
    void Play(int voice, const std::shared_ptr<const AudioClip>& clip, float volume, bool, float) override {
        (*voices)[voice] = {clip->name(), volume};
    }
    void Stop(int voice) override { voices->erase(voice); }
    // Keeps the record true for sounds already playing: if a new profile volume reached them, the
    // overlap test would count fewer loud voices.
    void SetVolume(int voice, float volume) override { (*voices)[voice].volume = volume; }
};

class AudioManagerTest : public ::testing::Test {
protected:
    // The backend goes in first, so that sounds started while the data hub loads are recorded too.
    // The manager can be looked up only once the hub is ready, because the hub creates its object.
    void SetUp() override {
        AudioSystem::Get().SetBackend(std::make_unique<RecordingBackend>(&voices));
        kit.CreateReadJson(AudioManager::kModelKey);
        ASSERT_TRUE(kit.RunUntilReady()) << kit.Problems();
        manager = GameObject::FindComponent<AudioManager>();
        ASSERT_NE(manager, nullptr);
        kit.engine().Step(3);  // the nine model loads
    }
    // Counts voices sounding at this moment, not requests made: a clip that has ended no longer
    // counts.
    int Sounding(const std::string& clip) const {
        int n = 0;
        for (auto& [id, v] : voices) n += v.clip == clip;
        return n;
    }
    // Goes through the event bus as game code does, without touching the manager. The tests check
    // the voices right after it with no frame between, so the request must be handled within the
    // dispatch.
    void Play(const char* name) { EventDispatcher::Instance().Dispatch(EventDefine::EVENT_PLAY_MUSIC, Boxed(name)); }

    // Must stay declared above kit: members are destroyed in reverse order.
    std::map<int, RecordingBackend::Voice> voices;  // outlives the world's engine, whose teardown stops voices
    testkit::ReadJsonWorld kit;
    AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, EveryNamedSoundHasItsPoolAndTheAudioObjectOutlivesScenes) {
    Pool* pool = manager->MusicPool.Get();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->poolName(), AudioManager::kPoolName);
    for (const char* name : AudioManager::kSoundNames) {
        SubPool* sub = pool->GetSubPool(name);
        ASSERT_NE(sub, nullptr) << name;
        EXPECT_EQ(sub->totalCount(), 2) << name;  // made in advance
        // With no limit, a request beyond the two prepared instances creates another one instead
        // of being refused.
        EXPECT_FALSE(sub->options().limitInstances);
        EXPECT_TRUE(sub->options().cullDespawned);
        // A real clip from assets/sounds, short as an effect should be.
        auto* au = sub->despawned().front()->GetComponent<AudioSource>();
        ASSERT_NE(au, nullptr);
        EXPECT_GT(au->clipLength(), 0.05f) << name;
        EXPECT_LT(au->clipLength(), 1.5f) << name;
        // Encoded data must be present, so a clip that has only a name and a length would not
        // pass.
        EXPECT_FALSE(au->clip()->encoded().empty()) << name;
    }
    EXPECT_TRUE(manager->gameObject()->survivesSceneLoad());
}

TEST_F(AudioManagerTest, OneRequestPlaysAtTheSoundVolumeAndReturnsWhenTheClipEnds) {
    PlayerData::Instance()->SetSoundValue(0.4f);
    Play("shouji");
    EXPECT_EQ(Sounding("shouji"), 1);
    for (auto& [id, v] : voices) EXPECT_FLOAT_EQ(v.volume, 0.4f);
    SubPool* sub = manager->MusicPool->GetSubPool("shouji");
    EXPECT_EQ(sub->spawnedCount(), 1);
    // Read while the instance is still out, since the spawned list is empty once the clip has
    // ended. The extra 0.1 s below leaves room for the frame that returns it.
    const float length = sub->spawned().front()->GetComponent<AudioSource>()->clipLength();
    kit.engine().RunFor(length + 0.1f);
    EXPECT_EQ(sub->spawnedCount(), 0);
    EXPECT_EQ(Sounding("shouji"), 0);
}

// Volume is taken when a sound starts. Two requests at 1.0 and one at 0.25 must leave two loud
// voices and one soft, and the third request raises the pool from 2 instances to 3.
TEST_F(AudioManagerTest, TwoAtOnceOverlapAndANewVolumeOnlyReachesLaterSounds) {
    PlayerData::Instance()->SetSoundValue(1.0f);
    Play("getReward");
    Play("getReward");
    EXPECT_EQ(Sounding("getReward"), 2);
    PlayerData::Instance()->SetSoundValue(0.25f);
    Play("getReward");  // a third: the pool makes one more
    EXPECT_EQ(Sounding("getReward"), 3);
    int loud = 0, soft = 0;
    // The conditional picks which counter to raise. Comparing floats exactly works because 1.0 is
    // stored without rounding.
    for (auto& [id, v] : voices) (v.volume == 1.0f ? loud : soft) += 1;
    EXPECT_EQ(loud, 2);
    EXPECT_EQ(soft, 1);
    EXPECT_EQ(manager->MusicPool->GetSubPool("getReward")->totalCount(), 3);
}

TEST_F(AudioManagerTest, AnUnknownOrUnloadedNameIsDroppedWithoutDisturbingTheSender) {
    EXPECT_NO_THROW(Play("nosuchsound"));
    EXPECT_TRUE(voices.empty());
    EXPECT_TRUE(kit.Logged(LogType::Warning, "nosuchsound"));
    // Some frames pass so that a request kept back for a later load would have time to sound.
    kit.engine().Step(5);
    EXPECT_TRUE(voices.empty());  // nothing was queued for later
}

TEST_F(AudioManagerTest, TapMusicOnButtonsAndOnTogglesSwitchedOn) {
    GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* btn = GameObject::Create<RectTransform>("btn");
    btn->transform()->SetParent(canvas->transform(), false);
    btn->AddComponent<Image>();
    auto* button = btn->AddComponent<Button>();
    btn->AddComponent<PlayTapMusic>();
    GameObject* tg = GameObject::Create<RectTransform>("toggle");
    tg->transform()->SetParent(canvas->transform(), false);
    tg->AddComponent<Image>();
    auto* toggle = tg->AddComponent<Toggle>();
    // Switched off before PlayTapMusic is added, so this change makes no sound and the later
    // switch to on is a real change.
    toggle->SetIsOn(false);
    tg->AddComponent<PlayTapMusic>();
    kit.engine().Step(1);

    button->Click();
    EXPECT_EQ(Sounding("tapButton"), 1);
    toggle->SetIsOn(true);
    // The button's clip is still sounding because no frame has passed, so the total is 2.
    // Switching off must leave it there.
    EXPECT_EQ(Sounding("tapButton"), 2);
    toggle->SetIsOn(false);
    EXPECT_EQ(Sounding("tapButton"), 2);
    // Gone with its object: no listener is left behind on the button.
    GameObject::Destroy(btn->GetComponent<PlayTapMusic>());
    // The last check counts live voices, so both tap clips have to outlast this single frame.
    kit.engine().Step(1);
    button->Click();
    EXPECT_EQ(Sounding("tapButton"), 2);
}

// These models are made directly, without the manager or its pool, and nothing here calls Play:
// looping and starting must come from the model itself. More than 5 seconds sets them apart from
// the effects, which stay under 1.5.
TEST_F(AudioManagerTest, TheMusicModelsLoopAndStartWhenMade) {
    for (const char* key : {"StationBgMusic", "MainBgMusic"}) {
        auto h = Assets::Instantiate(key);
        ASSERT_TRUE(kit.engine().RunUntil([&] { return h->IsDone(); }, 2));
        ASSERT_TRUE(h->Succeeded()) << key;
        auto* au = h->Instance()->GetComponent<AudioSource>();
        ASSERT_NE(au, nullptr);
        EXPECT_TRUE(au->loop());
        EXPECT_TRUE(au->isPlaying());
        EXPECT_GT(au->clipLength(), 5.0f);
    }
}

}  // namespace
}  // namespace corvane
