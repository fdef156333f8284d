// Rewarded videos end to end through our SDK stand-in: initialisation, the one success signal, every
// way a video can fail, one reward per request, the video overlay pressed as a player would, and the
// order of listeners on a completion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdk/TapAdVideoOverlay.h"
#include "platform/sdk/TapRewardVideoAd.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/battle/BattleScreensKit.h"

using namespace corvane;
using corvane::testkit::BattleScreensWorld;
using corvane::testkit::SetAdOutcome;
using platform::LogType;

namespace {

// Asks for rewarded videos by name, steps the engine, and compares three traces of the result: the
// event names the world recorded, the watched counter in the profile, and the log lines.
// SetAdOutcome chooses beforehand how the video will end, and Ask makes the request and runs the
// frames in which the answer arrives. Counters are read before a request and compared as
// differences. One test builds a smaller world of its own, because it needs the time before
// initialisation.
class TapTapADManagerTest : public ::testing::Test {
protected:
    void SetUp() override { w.CountEvents(); }
    // The answer comes in a later frame, so a request without steps would show no result yet.
    void Ask(const std::string& name, int frames = 3) {
        AppInterface::Instance()->ShowADbyName(name);
        w.engine().Step(frames);
    }
    BattleScreensWorld w;
};

TEST_F(TapTapADManagerTest, InitialisesOnceAndAVerifiedVideoSendsItsNameAndCountsOnce) {
    // A count of exactly 1 also rules out a second initialisation during the world's start.
    EXPECT_EQ(w.CountLogged("TapTap 广告开始初始化--------》"), 1);
    EXPECT_EQ(w.CountLogged("TapTap 广告初始化成功"), 1);
    EXPECT_TRUE(platform::TapAdSdk::IsInited());
    const platform::TapAdConfig& c = platform::TapAdSdk::Get().config();
    EXPECT_EQ(c.MediaId, 1000001);
    EXPECT_EQ(c.MediaName, "雾灯别苑");
    EXPECT_EQ(c.MediaVersion, "1");
    EXPECT_TRUE(c.EnableDebugLog);
    const auto* controller = platform::TapAdSdk::Get().controller();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->CanUseLocation() && controller->CanUsePhoneState() && controller->CanUseWifiState() &&
                controller->CanUseWriteExternal() && controller->Alist() && controller->CanUseAndroidId());
    EXPECT_FALSE(controller->GetTapAdLocation().has_value());
    EXPECT_EQ(controller->GetDevImei(), "");
    EXPECT_EQ(controller->GetDevOaid(), "");
    EXPECT_NE(controller->ProvideCustomer(), nullptr);

    const int before = w.profile().ADNumWatched();
    AppInterface::Instance()->ShowADbyName("Reveive");
    EXPECT_TRUE(w.adNames.empty());  // never inside the request
    w.engine().Step(3);
    EXPECT_EQ(w.adNames, std::vector<std::string>{"Reveive"});
    EXPECT_EQ(w.profile().ADNumWatched(), before + 1);
    // One line for each stage of a single video, each expected once, so a stage reported twice
    // fails as well.
    for (const char* line : {"taptap 加载成功，开始播放广告  Reveive", "taptap广告缓存成功  Reveive", "taptap OnAdShow Reveive",
                             "taptap OnVideoComplete  Reveive", "taptap Reveive 验证成功，获取奖励 ", "taptap OnAdClose Reveive"})
        EXPECT_EQ(w.CountLogged(line), 1) << line;
    // The counter is stored with the save at once.
    EXPECT_NE(w.prefs().GetString(PlayerData::kSavedDataKey).find("\"ADNumWatched\":" + std::to_string(before + 1)),
              std::string::npos);
    // With the video closed, the SDK must not hold on to its ad object.
    EXPECT_EQ(platform::TapAdSdk::Get().heldAds(), 0u);
}

TEST_F(TapTapADManagerTest, EveryFailedVideoLeavesNoEventAndNoCount) {
    struct Case {
        const char* outcome;
        // The start of the expected log line, or null where just the missing event and the
        // unchanged counter are checked.
        const char* line;
    } cases[] = {
        {"not_verified", "taptap Copy 验证失败，无法获取奖励 "},
        {"skipped", "taptap OnSkippedVideo Copy"},
        {"video_error", "taptap OnVideoError  Copy"},
        {"load_error", "taptap广告 加载错误code = 40003--> message = no video to show"},
        {"not_initialised", "taptap广告需要初始化"},
        {"never", nullptr},
        {"sideways", "taptap广告 加载错误code = 40005--> message = setting tapad.outcome has the unknown value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        // Without this, a line from an earlier case could satisfy the search below.
        w.logs.clear();
        SetAdOutcome(c.outcome);
        const int before = w.profile().ADNumWatched();
        // Five frames instead of the usual three give a late reward more time to show up and fail
        // the case.
        Ask("Copy", 5);
        EXPECT_TRUE(w.adNames.empty());
        EXPECT_EQ(w.profile().ADNumWatched(), before);
        if (c.line) {
            bool found = false;
            // Compares the start of the message only, so text after it, such as further details of
            // an error, does not matter.
            for (const auto& [t, m] : w.logs) found |= m.rfind(c.line, 0) == 0;
            EXPECT_TRUE(found) << c.line;
        }
    }
    // The SDK initialised all along: with a good outcome again the next request pays.
    SetAdOutcome("verified");
    Ask("Copy");
    EXPECT_EQ(w.adNames, std::vector<std::string>{"Copy"});
}

// The reward belongs to the request, not to the callback: two verifications of one video pay once,
// while two requests under the same name pay separately.
TEST_F(TapTapADManagerTest, ARepeatedVerificationPaysOnceAndTwoRequestsPayTwice) {
    SetAdOutcome("verified_twice");
    const int before = w.profile().ADNumWatched();
    Ask("GM");
    EXPECT_EQ(w.adNames, std::vector<std::string>{"GM"});
    EXPECT_EQ(w.profile().ADNumWatched(), before + 1);
    EXPECT_TRUE(w.Logged(LogType::Warning, "重复的验证回调"));

    SetAdOutcome("verified");
    AppInterface::Instance()->ShowADbyName("GM");
    AppInterface::Instance()->ShowADbyName("GM");  // asked again before the first video ends
    w.engine().Step(3);
    // One event from the repeated verification plus two from the two requests make three, and the
    // counter below rises by the same three.
    EXPECT_EQ(w.adNames.size(), 3u);
    EXPECT_EQ(w.profile().ADNumWatched(), before + 3);
}

TEST_F(TapTapADManagerTest, MissingSettingsAreNamedAndTheSdkRefusesTheConfiguration) {
    // A new initialisation with settings taken away is refused by name.
    platform::Application::Get().SetSetting(TapTapADManager::kMediaKeySetting, "");
    platform::Application::Get().SetSetting(TapTapADManager::kSpaceIdSetting, "");
    // Removes the lines of the world's own successful initialisation, so the matches below come
    // from the new attempt.
    w.logs.clear();
    AppInterface::Instance()->CreatAd();
    w.engine().Step(2);
    // Both missing settings appear in one message, so they can be put right together.
    EXPECT_TRUE(w.Logged(LogType::Error, "tapad.media_key, tapad.space_id"));
    // Present but malformed: the SDK refuses it, naming the field.
    platform::Application::Get().SetSetting(TapTapADManager::kMediaKeySetting, "short");
    // The space id is valid again, which leaves the media key as the field to be refused.
    platform::Application::Get().SetSetting(TapTapADManager::kSpaceIdSetting, "2000002");
    AppInterface::Instance()->CreatAd();
    w.engine().Step(2);
    EXPECT_TRUE(w.Logged(LogType::Error, "media key must be 64 ASCII letters or digits"));
    EXPECT_TRUE(w.Logged(LogType::Error, "TapTap 广告初始化失败 code = 40004"));
}

// Uses no fixture, because the fixture's world has its ads initialised already.
TEST(TapTapADManagerFresh, RequestsBeforeInitialisationAreRefused) {
    testkit::ReadJsonWorld w;
    w.CreateReadJson();
    ASSERT_TRUE(w.RunUntilReady());
    platform::GameObject::Create("PlayerData")->AddComponent<PlayerData>();
    testkit::SetAdSettings();
    int events = 0;
    EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_AD_ADD,
                                                 EventHandlerFunction(&events, [&] { ++events; }));
    AppInterface::Instance()->ShowADbyName("Bless");
    w.engine().Step(3);
    EXPECT_EQ(w.CountLogged("taptap广告需要初始化"), 1);
    AppInterface::Instance()->CreatAd();
    AppInterface::Instance()->ShowADbyName("Bless");  // the SDK answers its initialisation next frame
    // The second refusal comes although CreatAd has been called, since the request is made in the
    // same frame.
    EXPECT_EQ(w.CountLogged("taptap广告需要初始化"), 2);
    w.engine().Step(1);
    testkit::SetAdOutcome("verified");
    AppInterface::Instance()->ShowADbyName("Bless");
    w.engine().Step(3);
    // One event from three requests: the two refused ones were dropped, not kept for later.
    EXPECT_EQ(events, 1);
    EXPECT_EQ(platform::TapAdSdk::Get().initCalls(), 1);
}

// The same video is run twice, skipped once and watched once, and only the second run may pay.
TEST_F(TapTapADManagerTest, TheOverlayPaysOnlyWhenItsCountdownRunsOut) {
    SetAdOutcome("play");
    platform::Application::Get().SetSetting(platform::TapAdSdk::kVideoSecondsSetting, "2");
    const int before = w.profile().ADNumWatched();

    // Skipped half-way: no reward, the overlay is gone.
    Ask("QiYu", 2);
    auto* overlay = platform::GameObject::FindComponent<platform::TapAdVideoOverlay>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->countdownText()->text(), "2s");
    // One of two seconds makes a half-full bar; the tolerance allows for time moving in whole
    // frames.
    w.engine().RunFor(1.0f);
    EXPECT_NEAR(overlay->progressBar()->fillAmount(), 0.5f, 0.05f);
    // Until the countdown ends, skipping is the one way out, so an early close cannot be taken for
    // a finished video.
    EXPECT_FALSE(overlay->closeButton()->gameObject()->activeSelf());
    ASSERT_TRUE(w.Tap(overlay->skipButton()));
    // The overlay is gone after this frame, so the old pointer must not be used again; the second
    // run looks up a new one.
    w.engine().Step(1);
    EXPECT_EQ(platform::GameObject::FindComponent<platform::TapAdVideoOverlay>(), nullptr);
    EXPECT_TRUE(w.adNames.empty());
    EXPECT_EQ(w.CountLogged("taptap OnSkippedVideo QiYu"), 1);
    EXPECT_EQ(w.CountLogged("taptap OnAdClose QiYu"), 1);

    // Watched to the end: the reward comes as the countdown ends, the close button then closes it.
    Ask("QiYu", 2);
    overlay = platform::GameObject::FindComponent<platform::TapAdVideoOverlay>();
    ASSERT_NE(overlay, nullptr);
    // The extra tenth of a second makes sure the countdown has passed its end despite frame
    // rounding.
    w.engine().RunFor(2.1f);
    EXPECT_TRUE(overlay->finished());
    // The reward is already there while the overlay is still open, so it does not depend on the
    // close button.
    EXPECT_EQ(w.adNames, std::vector<std::string>{"QiYu"});
    EXPECT_FALSE(overlay->skipButton()->gameObject()->activeSelf());
    ASSERT_TRUE(w.Tap(overlay->closeButton()));
    w.engine().Step(1);
    EXPECT_EQ(platform::GameObject::FindComponent<platform::TapAdVideoOverlay>(), nullptr);
    EXPECT_EQ(w.profile().ADNumWatched(), before + 1);
    // One close from the skipped video and one from this one: both ways out report it.
    EXPECT_EQ(w.CountLogged("taptap OnAdClose QiYu"), 2);
    EXPECT_EQ(platform::TapAdSdk::Get().heldAds(), 0u);
}

// The blessing screen's order, with stand-in listeners in the roles of the screen and its rows.
TEST_F(TapTapADManagerTest, TheAskingScreenActsBeforeTheCounterRisesAndLaterRowsSeeTheRaisedCount) {
    std::vector<std::string> seen;
    // Only the addresses are used, as distinct keys for the two listeners.
    int screenKey = 0, rowKey = 0;
    EventDispatcher::Instance().AddEventListener(
        EventDefine::EVENT_AD_ADD,
        DataEventHandlerFunction(&screenKey, std::function<void(Corvane::EventArgs&)>([&](Corvane::EventArgs& e) {
            if (e.Data().ToString() == "Bless") seen.push_back("screen " + std::to_string(w.profile().ADNumWatched()));
        })));
    EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_AD_ADD, EventHandlerFunction(&rowKey, [&] {
        seen.push_back("row " + std::to_string(w.profile().ADNumWatched()));
    }));
    const int n = w.profile().ADNumWatched();
    Ask("Bless");
    // With a counter of 4 before the request the expected record is "screen 4", "row 5": the count
    // rises between the two listeners. Swapped calls or an earlier rise would change the text.
    EXPECT_EQ(seen, (std::vector<std::string>{"screen " + std::to_string(n), "row " + std::to_string(n + 1)}));
}

}  // namespace
