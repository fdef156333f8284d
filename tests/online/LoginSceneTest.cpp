// The login scene as a player meets it, against the reference server on 127.0.0.1 and our sign-in and
// real-name stand-ins: the agreement dialog and its stored answer, sign-in by tap or cached user, the
// account step once per launch, verification codes, the failure choices, the WeChat variant, quit.
#include <gtest/gtest.h>

#include "app/LoginScene.h"
#include "online/OnlineWorld.h"
#include "online/TapLogin.h"
#include "online/WXIcon.h"
#include "online/WXLogin.h"
#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/sdk/AntiAddictionUIKit.h"
#include "platform/sdk/SdkDialog.h"
#include "platform/sdk/TDSUser.h"
#include "platform/sdk/TapBootstrap.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "profile/PlayerData.h"
#include "profile/SaveJson.h"

namespace corvane {
namespace {

using platform::Application;
using platform::LogType;
using testkit::HeadServer;
using testkit::OnlineWorld;

// Drives the login scene frame by frame and checks what the player sees, what lands in prefs, the
// profile and the server's store, and what is logged. A test first writes the settings and prefs
// its case needs, then builds the scene, then pumps frames until a condition holds, since sign-in,
// the account request and verification finish over several frames. Settings and prefs have to be
// in place before the step that reads them. The main scene is replaced by one empty object, so
// arrival can be seen without building the real one.
class LoginSceneTest : public ::testing::Test {
protected:
    // 18 characters here and 40 in the token. The first-launch test expects no TapBootstrap
    // warning about either, so keep their shape when changing them.
    static constexpr const char* kClientId = "abcdefghij01234567";
    static constexpr const char* kClientToken = "TokenTokenTokenTokenTokenTokenToken12345";
    void SetUp() override {
        w.LoadTables();
        auto& app = Application::Get();
        app.SetSetting(platform::TDSUser::kUserIdSetting, "tapuser-login");
        app.SetSetting(platform::TDSUser::kNicknameSetting, "雾灯玩家");
        app.SetSetting(platform::TDSUser::kAvatarSetting, heads.Url("/h/me.png"));
        app.SetSetting(TapLogin::kTermsSetting, "https://example.com/terms");
        app.SetSetting(platform::TapBootstrap::kClientIdSetting, kClientId);
        app.SetSetting(platform::TapBootstrap::kClientTokenSetting, kClientToken);
        app.SetSetting(platform::TapBootstrap::kServerUrlSetting, "https://signin.example.com");
        // Stands in for the real main scene: the counter tells how often it was loaded, the Home
        // object whether it is there now.
        w.data.catalogue().RegisterScene("MainScene", [this] {
            ++homeScenes;
            platform::GameObject::Create("Home");
        });
    }
    // Returns the login after its first frame. The component goes away with the login scene, so a
    // test must not use the pointer once Home has been reached.
    TapLogin* Build() {
        BuildLoginScene();
        w.data.engine().Step(1);  // Start
        return TapLogin::Existing();
    }
    bool AtHome() { return platform::GameObject::Find("Home") != nullptr; }
    platform::Button* ButtonOf(platform::Text* t) { return t->gameObject()->GetComponent<platform::Button>(); }

    HeadServer heads;  // goes after the world, whose client connections close first
    OnlineWorld w;
    int homeScenes = 0;
};

TEST_F(LoginSceneTest, FirstLaunchAgreementTapSignInAccountStepVerificationThenHome) {
    TapLogin* login = Build();
    ASSERT_TRUE(login);
    // The dialog is up and the agree control follows the tick box.
    EXPECT_TRUE(login->info->activeSelf());
    EXPECT_FALSE(login->loadingText->gameObject()->activeSelf());
    // Click returns false while the box is unticked, so the agreement cannot be given before the
    // tick.
    EXPECT_FALSE(ButtonOf(login->text_sure.Get())->Click());
    EXPECT_EQ(login->text_sure->color().b, 0.0f);
    ASSERT_TRUE(login->toggle_read->Click());
    // The ticked colour has blue 217/255, about 0.851, and red 83/255, about 0.325; unticked, both
    // are 0. Checking a channel after each toggle shows that the control follows the box both
    // ways.
    EXPECT_NEAR(login->text_sure->color().b, 217 / 255.0f, 1e-6);
    EXPECT_NEAR(login->text_sure->color().r, 83 / 255.0f, 1e-6);
    login->toggle_read->Click();
    EXPECT_EQ(login->text_sure->color().r, 0.0f);
    EXPECT_FALSE(ButtonOf(login->text_sure.Get())->Click());
    login->toggle_read->Click();
    login->OnClickTextServer();
    EXPECT_EQ(Application::Get().lastOpenedURL(), "https://example.com/terms");

    ASSERT_TRUE(ButtonOf(login->text_sure.Get())->Click());
    // This stored "sure" is what the other tests write beforehand to start past the dialog.
    EXPECT_EQ(w.data.prefs().GetString(TapLogin::kAgreeKey), "sure");
    EXPECT_FALSE(login->info->activeSelf());
    EXPECT_TRUE(login->Inited);
    // Nobody is signed in yet: the tap area is armed.
    ASSERT_TRUE(w.Pump([&] { return login->loadingBg->interactable(); }));
    EXPECT_TRUE(w.data.Logged(LogType::Log, "TapTap 当前未登录"));
    EXPECT_EQ(login->loadingText->text(), TapLogin::kTapToSignIn);
    ASSERT_TRUE(login->loadingBg->Click());
    ASSERT_TRUE(w.Pump([&] { return AtHome(); })) << w.data.Problems();
    EXPECT_EQ(homeScenes, 1);
    EXPECT_TRUE(w.data.Logged(LogType::Log, "login success:"));
    EXPECT_TRUE(w.data.Logged(LogType::Log, "TapTap 调用快速认证"));
    // No result setting was made, so the real-name kit answers with its default of 500, the code
    // that lets the player through.
    EXPECT_TRUE(w.data.Logged(LogType::Log, "code: 500 error Message: "));
    PlayerData& profile = *PlayerData::Instance();
    EXPECT_EQ(profile.PlayerName().value_or(""), "雾灯玩家");
    EXPECT_EQ(profile.OpenId().value_or(""), "tapuser-login");
    // Looks in the server's own store, so the account is known to exist there and not just in the
    // client's profile.
    EXPECT_TRUE(w.store->PidByOpenid("tapuser-login"));
    // The head image arrives although the login scene is gone.
    ASSERT_TRUE(w.Pump([&] { return profile.PlayerIcon != nullptr; }));
    EXPECT_FALSE(TapLogin::Existing());
    // The settings' secrets never reach the log.
    EXPECT_EQ(platform::AntiAddictionUIKit::Get().config().gameId, kClientId);
    for (const auto& [type, line] : w.data.logs) {
        EXPECT_EQ(line.find(kClientToken), std::string::npos) << line;
        EXPECT_EQ(line.find(kClientId), std::string::npos) << line;
    }
    EXPECT_FALSE(w.data.Logged(LogType::Warning, "TapBootstrap"));  // both identifiers have their form
}

// No tap happens here: the stored answer skips the dialog and the cached user skips sign-in. The
// number 42 and the boolean must leave name and head address without a value, not turn into text
// such as "42", while the user id still comes through.
TEST_F(LoginSceneTest, AStoredAgreementAndCachedUserGoStraightThrough) {
    w.data.prefs().SetString(TapLogin::kAgreeKey, "sure");
    platform::TDSUser cached("tapuser-cached");
    cached.Set("nickname", int64_t(42));  // not text: taken as absent
    cached.Set("avatar", true);
    w.data.prefs().SetString(platform::TDSUser::kCachedUserKey, cached.Encode());
    TapLogin* login = Build();
    EXPECT_FALSE(login->info->activeSelf());
    EXPECT_TRUE(login->Inited);
    EXPECT_TRUE(platform::TapBootstrap::IsInitialized());
    ASSERT_TRUE(w.Pump([&] { return AtHome(); })) << w.data.Problems();
    EXPECT_TRUE(w.data.Logged(LogType::Log, "TapTap 已登录"));
    EXPECT_FALSE(PlayerData::Instance()->PlayerName().has_value());
    EXPECT_FALSE(PlayerData::Instance()->PlayerIconUrl().has_value());
    EXPECT_EQ(PlayerData::Instance()->OpenId().value_or(""), "tapuser-cached");
    EXPECT_EQ(platform::AntiAddictionUIKit::Get().lastUser(), "tapuser-cached");
}

TEST_F(LoginSceneTest, RepeatedReadyEventsRunOneAccountStep) {
    w.data.prefs().SetString(TapLogin::kAgreeKey, "sure");
    // With a code other than 500 the login scene stays loaded, so it is still there to receive the
    // repeated events below.
    Application::Get().SetSetting(platform::AntiAddictionUIKit::kResultSetting, "1030");  // stay in the scene
    TapLogin* login = Build();
    login->EventLoadSceneResonrceLoaded();
    ASSERT_TRUE(w.Pump([&] { return login->loadingBg->interactable(); }));
    // Three events before the tap and three more after the account answer cover both sides of the
    // step; the double tap between them must not start a second sign-in either.
    for (int i = 0; i < 3; ++i) EventDispatcher::Instance().Dispatch(EventDefine::EVENT_LOADSCENE_RESOURCE_LOADED);
    login->loadingBg->Click();
    login->loadingBg->Click();
    ASSERT_TRUE(w.Pump([&] { return w.openIdEvents > 0; }));
    for (int i = 0; i < 3; ++i) EventDispatcher::Instance().Dispatch(EventDefine::EVENT_LOADSCENE_RESOURCE_LOADED);
    // Waits for open requests to finish and then runs five more frames, so that a second step, had
    // one started, would show in the counts below.
    w.Settle();
    w.data.engine().Step(5);
    EXPECT_EQ(w.openIdEvents, 1);
    EXPECT_EQ(w.data.CountLogged("login success:TDSUser(tapuser-login)"), 1);
    EXPECT_EQ(w.data.CountLogged("向开发者服务器请求OpenId,Code为：tapuser-login"), 1);
}

// The cached user is written once and serves each round; the round changes just the result code.
TEST_F(LoginSceneTest, VerificationCodesOtherThan500KeepTheScene) {
    w.data.prefs().SetString(TapLogin::kAgreeKey, "sure");
    w.data.prefs().SetString(platform::TDSUser::kCachedUserKey, platform::TDSUser("tapuser-minor").Encode());
    for (const char* code : {"1000", "1001", "1030", "1050", "9002"}) {
        Application::Get().SetSetting(platform::AntiAddictionUIKit::kResultSetting, code);
        TapLogin* login = Build();
        ASSERT_TRUE(w.Pump([&] { return login->loadingText->text() == TapLogin::kVerifyRefused; })) << code;
        // Extra frames after the refusal text give a wrong scene change time to show.
        w.data.engine().Step(3);
        EXPECT_FALSE(AtHome()) << code;
        // The expected line contains this round's code, so a line left by an earlier round cannot
        // satisfy it.
        EXPECT_TRUE(w.data.Logged(LogType::Log, std::string("code: ") + code + " error Message: ")) << code;
        // Clears this round's login before the next Build, whose Existing() has to find the new
        // one.
        platform::GameObject::Destroy(login->gameObject());
        w.data.engine().Step(1);
        AppInterface::Instance()->GetOpenId("reset");  // let the next round start its own step
        w.Settle();
    }
    EXPECT_EQ(homeScenes, 0);
}

TEST_F(LoginSceneTest, ADownServerOffersRetryAndOfflineAndOfflineStillVerifies) {
    w.data.prefs().SetString(TapLogin::kAgreeKey, "sure");
    w.data.prefs().SetString(platform::TDSUser::kCachedUserKey, platform::TDSUser("tapuser-off").Encode());
    // Has to come before Build, because with a stored answer and a cached user the account step
    // starts without any input.
    w.PointClientAtNothing();
    TapLogin* login = Build();
    ASSERT_TRUE(w.Pump([&] { return login->retryBtn->gameObject()->activeSelf(); }));
    EXPECT_EQ(login->loadingText->text(), TapLogin::kServerFailed);
    EXPECT_TRUE(login->offlineBtn->gameObject()->activeSelf());
    // Retry against a server that answers now.
    w.PointClientAt(w.game->accountPort(), w.game->rankPort());
    // Set before the retry: reaching the refusal text then proves that the account step succeeded
    // and verification ran, while the scene stays up for the checks.
    Application::Get().SetSetting(platform::AntiAddictionUIKit::kResultSetting, "9002");
    ASSERT_TRUE(login->retryBtn->Click());
    // Checked without running a frame, so the click itself must hide the button.
    EXPECT_FALSE(login->retryBtn->gameObject()->activeSelf());
    ASSERT_TRUE(w.Pump([&] { return login->loadingText->text() == TapLogin::kVerifyRefused; }));
    // One event in all: the failed first attempt raised none, the retry raised this one.
    EXPECT_EQ(w.openIdEvents, 1);
    EXPECT_FALSE(AtHome());
}

TEST_F(LoginSceneTest, PlayingOfflineLoadsTheStoredSaveAndStillNeedsTheGoAhead) {
    w.data.prefs().SetString(TapLogin::kAgreeKey, "sure");
    w.data.prefs().SetString(platform::TDSUser::kCachedUserKey, platform::TDSUser("tapuser-off").Encode());
    SaveData stored = SaveData::DefaultRecord();
    // A recognisable number: finding 9876 in the profile at the end shows that the offline path
    // loaded this record. It must be stored before the player chooses offline.
    stored.CoinNum = 9876;
    w.data.prefs().SetString(PlayerData::kSavedDataKey, SaveJson::Write(stored));
    w.PointClientAtNothing();
    TapLogin* login = Build();
    ASSERT_TRUE(w.Pump([&] { return login->offlineBtn->gameObject()->activeSelf(); }));
    ASSERT_TRUE(login->offlineBtn->Click());
    ASSERT_TRUE(w.Pump([&] { return AtHome(); }));
    EXPECT_EQ(PlayerData::Instance()->CoinNum(), 9876);
    // Playing offline skips the server but not the real-name check, whose 500 is still logged.
    EXPECT_TRUE(w.data.Logged(LogType::Log, "code: 500"));
}

TEST_F(LoginSceneTest, WithNoServerSetTheLoginPlaysOffline) {
    // Replaces the address that the world set when it started its server. Unlike the unreachable
    // server above, this case goes on offline without a button press.
    Application::Get().SetSetting(AppInterface::kServerSetting, "");
    w.data.prefs().SetString(TapLogin::kAgreeKey, "sure");
    w.data.prefs().SetString(platform::TDSUser::kCachedUserKey, platform::TDSUser("tapuser-x").Encode());
    TapLogin* login = Build();
    ASSERT_TRUE(w.Pump([&] { return AtHome(); }));
    // The pointer is compared but not followed, as the scene change has removed the login by now.
    EXPECT_TRUE(login == nullptr || !TapLogin::Existing());
    EXPECT_EQ(w.openIdEvents, 0);
}

TEST_F(LoginSceneTest, ACancelledSignInKeepsTheTapAreaArmed) {
    w.data.prefs().SetString(TapLogin::kAgreeKey, "sure");
    Application::Get().SetSetting(platform::TDSUser::kOutcomeSetting, "cancelled");
    TapLogin* login = Build();
    ASSERT_TRUE(w.Pump([&] { return login->loadingBg->interactable(); }));
    login->loadingBg->Click();
    w.data.engine().Step(3);
    // A cancelled sign-in surfaces as a logged exception; the scene must survive it and accept
    // another tap.
    EXPECT_TRUE(w.data.Logged(LogType::Exception, "cancelled"));
    EXPECT_TRUE(login->loadingBg->interactable());
    // The outcome is read at each sign-in, so changing it between two taps on the same scene is
    // enough.
    Application::Get().SetSetting(platform::TDSUser::kOutcomeSetting, "signed_in");
    login->loadingBg->Click();
    ASSERT_TRUE(w.Pump([&] { return AtHome(); }));
}

TEST_F(LoginSceneTest, QuitInTheLoginSceneEndsTrackingAndSignsOut) {
    w.data.prefs().SetString(TapLogin::kAgreeKey, "sure");
    // Keeps the player in the login scene, so that the quit happens there.
    Application::Get().SetSetting(platform::AntiAddictionUIKit::kResultSetting, "1050");
    w.data.prefs().SetString(platform::TDSUser::kCachedUserKey, platform::TDSUser("tapuser-q").Encode());
    TapLogin* login = Build();
    ASSERT_TRUE(w.Pump([&] { return login->loadingText->text() == TapLogin::kVerifyRefused; }));
    // Makes the check after the quit meaningful: tracking was running and the quit ended it.
    EXPECT_TRUE(platform::AntiAddictionUIKit::Get().initialized());
    w.data.engine().Quit();
    EXPECT_FALSE(platform::AntiAddictionUIKit::Get().initialized());
    // With the cached user gone, the next launch has to sign in again.
    EXPECT_FALSE(w.data.prefs().HasKey(platform::TDSUser::kCachedUserKey));
}

// Nothing may be stored on refusal, or the next launch would skip the dialog.
TEST_F(LoginSceneTest, DecliningQuits) {
    TapLogin* login = Build();
    login->OnClickTextCancel();
    EXPECT_TRUE(w.data.engine().quitRequested());
    EXPECT_TRUE(w.data.prefs().GetString(TapLogin::kAgreeKey).empty());
}

TEST_F(LoginSceneTest, TheWeChatVariantUsesTheFixedCodeAndNoSignInSdk) {
    Application::Get().SetSetting(kLoginVariantSetting, "wechat");
    // Build is not used here because it returns a TapLogin, and this variant creates a WXLogin
    // instead.
    BuildLoginScene();
    EXPECT_FALSE(TapLogin::Existing());
    ASSERT_TRUE(WXLogin::Existing());
    ASSERT_TRUE(w.Pump([&] { return AtHome(); })) << w.data.Problems();
    EXPECT_TRUE(w.data.Logged(LogType::Log, "向开发者服务器请求OpenId,Code为：200"));
    // "200" names nobody: the player is known by the device code.
    const std::string device = w.data.prefs().GetString(AppInterface::kOpenIdKey);
    EXPECT_TRUE(w.store->PidByOpenid(device));
    EXPECT_FALSE(w.store->PidByOpenid("200"));
    EXPECT_FALSE(platform::TapBootstrap::IsInitialized());
    EXPECT_FALSE(platform::AntiAddictionUIKit::Get().initialized());

    // The host's entry point: name and head image; WXIcon shows it.
    WXLogin* wx = WXLogin::Instance();
    wx->UpdatePlayerInfo(std::string("微信玩家"), heads.Url("/h/wx.png"), false);
    // The image is downloaded over several frames, and the icon created below is given a single
    // frame to show it, so the wait comes first.
    ASSERT_TRUE(w.Pump([&] { return PlayerData::Instance()->PlayerIcon != nullptr; }));
    EXPECT_EQ(PlayerData::Instance()->PlayerName().value_or(""), "微信玩家");
    platform::GameObject* iconGo = platform::GameObject::Create("Icon");
    auto* raw = iconGo->AddComponent<platform::RawImage>();
    iconGo->AddComponent<WXIcon>();
    w.data.engine().Step(1);
    EXPECT_EQ(raw->texture(), PlayerData::Instance()->PlayerIcon);
    EXPECT_TRUE(w.data.Logged(LogType::Log, "微信头像赋值成功"));
}

// No answer is stored beforehand, so the driver has to get past the dialog itself. It is called
// before each frame, and the wait ends once it returns false with Home present.
TEST_F(LoginSceneTest, ADriverPassesTheSceneAsAPlayerWould) {
    for (bool serverUp : {true, false}) {
        if (!serverUp) w.PointClientAtNothing();
        BuildLoginScene();
        ASSERT_TRUE(w.Pump([&] { return !StepLoginAsPlayer() && AtHome(); })) << serverUp << w.data.Problems();
        w.data.engine().Step(1);
    }
    EXPECT_EQ(homeScenes, 2);
    EXPECT_EQ(w.openIdEvents, 1);  // the second launch played offline
}

TEST_F(LoginSceneTest, WithDialogsThePlayerPicksTheAccountAndConfirmsTheResult) {
    Application::Get().SetSetting(platform::SdkDialog::kDialogsSetting, "on");
    w.data.prefs().SetString(TapLogin::kAgreeKey, "sure");
    TapLogin* login = Build();
    ASSERT_TRUE(w.Pump([&] { return login->loadingBg->interactable(); }));
    // Finds a dialog button by its position, or null while no such button is up, so the same call
    // serves as the wait condition. In the picker 0 is the account and 1 cancels; in the result
    // dialog 0 confirms.
    auto choice = [](int i) {
        platform::GameObject* go = platform::GameObject::Find("SdkDialog/Panel/Choices/Choice" + std::to_string(i));
        return go ? go->GetComponent<platform::Button>() : nullptr;
    };
    // Cancelling the picker leaves the tap area armed.
    login->loadingBg->Click();
    ASSERT_TRUE(w.Pump([&] { return choice(1) != nullptr; }));
    ASSERT_TRUE(choice(1)->Click());
    w.data.engine().Step(2);
    EXPECT_FALSE(platform::GameObject::Find("SdkDialog"));
    EXPECT_TRUE(w.data.Logged(LogType::Exception, "cancelled"));
    EXPECT_TRUE(login->loadingBg->interactable());
    // Picking the account signs in; the verification result waits for the player's confirmation.
    login->loadingBg->Click();
    ASSERT_TRUE(w.Pump([&] { return choice(0) != nullptr; }));
    ASSERT_TRUE(choice(0)->Click());
    // Waiting for the kit to receive the user comes first; otherwise the picker's own button 0
    // could be taken for the one in the result dialog.
    ASSERT_TRUE(w.Pump([&] { return platform::AntiAddictionUIKit::Get().lastUser() == "tapuser-login"; }));
    ASSERT_TRUE(w.Pump([&] { return choice(0) != nullptr; }));
    // Five frames with the dialog unanswered show that the result is held back until the click.
    w.data.engine().Step(5);
    EXPECT_FALSE(AtHome());
    choice(0)->Click();
    ASSERT_TRUE(w.Pump([&] { return AtHome(); }));
}

// No login has run, so the profile has no head image; the icon must log that on its first frame
// and carry on.
TEST_F(LoginSceneTest, WXIconWithoutAHeadImageSaysSo) {
    platform::GameObject* iconGo = platform::GameObject::Create("Icon");
    iconGo->AddComponent<platform::RawImage>();
    iconGo->AddComponent<WXIcon>();
    w.data.engine().Step(1);
    EXPECT_TRUE(w.data.Logged(LogType::Log, "PlayerData.Instance.PlayerIcon为空"));
}

}  // namespace
}  // namespace corvane
