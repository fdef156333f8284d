// Audio sources on the headless clock: play on enable (as pooled sounds do), stop at the clip's end or
// when disabled, loop, live volume, and what the backend is told.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/AudioSystem.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/TextFormat.h"

using namespace corvane::platform;

namespace {

// Turns each backend call into a line of text such as "play 1 bgm vol 1 loop at 0", so a test can
// compare the whole conversation at once. The vector is borrowed and has to outlive the backend.
struct RecordingBackend : AudioBackend {
    std::vector<std::string>* log;
    explicit RecordingBackend(std::vector<std::string>* l) : log(l) {}
    void Play(int voice, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, float at) override {
        log->push_back("play " + std::to_string(voice) + " " + clip->name() + " vol " + ToString(volume) +
                       (loop ? " loop" : "") + " at " + ToString(at));
    }
    void Stop(int voice) override { log->push_back("stop " + std::to_string(voice)); }
    void SetVolume(int voice, float volume) override {
        log->push_back("vol " + std::to_string(voice) + " " + ToString(volume));
    }
};

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.log().SetConsole(false);
        // Installed before any source exists, so the recording starts with voice 1.
        engine.System<AudioSystem>().SetBackend(std::make_unique<RecordingBackend>(&calls));
    }
    // A frame of exactly 0.1 s keeps the arithmetic plain.
    void Seconds(float s) { engine.Step(int(s * 10.0f + 0.5f), 0.1f); }
    // Clip and object share the name. The new object is active, so with playOnAwake the sound
    // starts inside this call.
    AudioSource* Sound(const char* name, float length, bool playOnAwake = true, bool loop = false) {
        auto clip = std::make_shared<AudioClip>(name, length);
        return GameObject::Create(name)->AddComponent<AudioSource>(clip, playOnAwake, loop);
    }

    std::vector<std::string> calls;  // outlives the engine, whose teardown still stops voices
    Engine engine{4};
};

TEST_F(AudioTest, ASourcePlaysWhenActiveAndStopsAtTheClipsEnd) {
    AudioSource* s = Sound("shouji", 0.5f);
    EXPECT_TRUE(s->isPlaying()) << "plays as soon as it is active";
    EXPECT_FLOAT_EQ(s->clipLength(), 0.5f);
    Seconds(0.3f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.3f, 1e-4);
    // 0.3 + 0.2 reaches the clip's 0.5 s. The source then resets its time to 0 and tells the
    // backend to stop, even though nobody called Stop.
    Seconds(0.2f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"play 1 shouji vol 1 at 0", "stop 1"}));
    EXPECT_EQ(AudioSystem::Get().playingCount(), 0u);
}

TEST_F(AudioTest, ReactivatingRestartsAndTwoInstancesOverlap) {
    // The way pooled sound objects behave: each spawn (activation) plays from the start.
    AudioSource* a = Sound("gongji", 1.0f);
    Seconds(0.4f);
    // Deactivating ends the voice instead of pausing it, so activation starts again from 0 under a
    // new number: 2 follows 1, and the second source gets 3.
    a->gameObject()->SetActive(false);
    EXPECT_FALSE(a->isPlaying());
    a->gameObject()->SetActive(true);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_EQ(a->time(), 0.0f);
    AudioSource* b = Sound("gongji", 1.0f);
    EXPECT_EQ(AudioSystem::Get().playingCount(), 2u);
    EXPECT_EQ(calls, (std::vector<std::string>{"play 1 gongji vol 1 at 0", "stop 1", "play 2 gongji vol 1 at 0",
                                               "play 3 gongji vol 1 at 0"}));
    (void)b;
}

TEST_F(AudioTest, VolumeLoopAndTimeScale) {
    AudioSource* music = Sound("bgm", 1.0f, true, true);
    music->SetVolume(0.25f);
    music->SetVolume(3.0f);  // clamped
    EXPECT_EQ(music->volume(), 1.0f);
    engine.SetTimeScale(0.0f);  // a paused game does not pause its sound
    Seconds(2.5f);
    EXPECT_TRUE(music->isPlaying());
    // 2.5 s into a 1 s loop leaves 0.5. The wrap-around is not reported, so the backend sees a
    // single play with its loop flag.
    EXPECT_NEAR(music->time(), 0.5f, 1e-4);
    music->Stop();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(calls, (std::vector<std::string>{"play 1 bgm vol 1 loop at 0", "vol 1 0.25", "vol 1 1", "stop 1"}));
}

TEST_F(AudioTest, NothingPlaysWithoutAClipOrWhileInactive) {
    AudioSource* quiet = Sound("tapButton", 0.2f, /*playOnAwake*/ false);
    EXPECT_FALSE(quiet->isPlaying());
    auto* empty = GameObject::Create("empty")->AddComponent<AudioSource>();
    // Playing without a clip is refused with a log message rather than an exception.
    empty->Play();
    EXPECT_FALSE(empty->isPlaying());
    EXPECT_TRUE(engine.log().Contains("no clip"));
    quiet->gameObject()->SetActive(false);
    // An inactive source refuses as well, and the request is not remembered: activation below
    // stays silent.
    quiet->Play();
    EXPECT_FALSE(quiet->isPlaying());
    EXPECT_TRUE(engine.log().Contains("disabled audio source"));
    quiet->gameObject()->SetActive(true);
    EXPECT_FALSE(quiet->isPlaying()) << "playOnAwake off: only Play starts it";
    quiet->Play();
    EXPECT_TRUE(quiet->isPlaying());
    quiet->SetClip(std::make_shared<AudioClip>("upgrade", 1.0f));
    EXPECT_FALSE(quiet->isPlaying()) << "a new clip stops the old one";
    // One play and one stop: the refused attempts never reached the backend, and the new clip did
    // not start by itself.
    EXPECT_TRUE(calls.size() == 2u);
}

TEST_F(AudioTest, DestroyingAPlayingSourceStopsItsVoice) {
    AudioSource* s = Sound("GWsiwang", 3.0f);
    AudioSource* kept = Sound("fuhuo", 3.0f);
    GameObject::Destroy(s->gameObject());
    // Destroy is given a frame to take effect before the voices are counted.
    engine.Step(1);
    EXPECT_EQ(AudioSystem::Get().playingCount(), 1u);
    EXPECT_EQ(AudioSystem::Get().playing().front(), kept);
    // The destroyed source was created first and so held voice 1; the kept one has voice 2.
    EXPECT_EQ(calls.back(), "stop 1");
}

TEST_F(AudioTest, ANewBackendPicksUpPlayingVoices) {
    AudioSource* s = Sound("getReward", 2.0f);
    Seconds(0.5f);
    std::vector<std::string> second;
    // The old backend is told to stop, and the new one gets the same voice number at the current
    // position, so the sound continues from 0.5 s.
    AudioSystem::Get().SetBackend(std::make_unique<RecordingBackend>(&second));
    EXPECT_EQ(calls.back(), "stop 1");
    EXPECT_EQ(second, (std::vector<std::string>{"play 1 getReward vol 1 at 0.5"}));
    s->Stop();
    EXPECT_EQ(second.back(), "stop 1");
    // The local vector dies with the test body, before the fixture's engine does, so the backend
    // writing to it has to be replaced first.
    AudioSystem::Get().SetBackend(std::make_unique<NullAudioBackend>());
}

}  // namespace
