/*
 * Plays one stage in an engine of its own, with the bot deciding or with a recorded tape, and sums
 * up the result. Play and Replay both end in Run, which prepares settings, clock and profile,
 * loads the first scene and then advances frame by frame while a watcher follows the stage. Bot
 * and tape both act through ApplyInput, and a recording notes each event and frame length on the
 * way, so the replay can repeat them in the same order. The order of the set-up steps matters,
 * since the scene must find the profile and the clock in place.
 */
#include "app/bot/BotRun.h"

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/FirstScene.h"
#include "app/LoginScene.h"
#include "app/LoginWait.h"
#include "app/bot/ExpectedGear.h"
#include "app/bot/RunWatcher.h"
#include "app/bot/StageBot.h"
#include "core/EventDispatcher.h"
#include "data/ReadJson.h"
#include "online/AppInterface.h"
#include "online/TapTapADManager.h"
#include "platform/Application.h"
#include "platform/AssetCatalogue.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/sdk/TapAdSdk.h"
#include "profile/PlayerData.h"

namespace corvane::bot {

using namespace platform;

namespace {

// The event bus and the ad manager belong to the process and outlive an Engine, so listeners of
// one run would otherwise still be there in the next. Run calls this before its engine exists and
// after it is gone.
void ClearProcessState() {
    auto& bus = EventDispatcher::Instance();
    bus.listener.clear();
    bus.dataListners.clear();
    bus.datasListners.clear();
    TapTapADManager::SetInstance(nullptr);
}

// The ad stand-in needs identifiers; a bot run without configured ones uses stand-in values of the
// right shape (no real service is reached headless) and verified videos.
void PrepareAds(Application& app) {
    // Sets a value only where none is configured. The video outcome below is set regardless.
    auto fill = [&](const char* key, std::string value) {
        if (!app.HasSetting(key)) app.SetSetting(key, std::move(value));
    };
    fill(TapTapADManager::kMediaIdSetting, "1000001");
    fill(TapTapADManager::kMediaKeySetting, std::string(64, 'b'));
    fill(TapTapADManager::kClientIdSetting, "botbotbotbotbotbot");  // 18 lowercase letters, as the sign-in checks
    fill(TapTapADManager::kSpaceIdSetting, "1000002");
    app.SetSetting(TapAdSdk::kOutcomeSetting, "verified");
}

// The pointer kinds use pos and ignore value; 'S' and 'G' do the opposite. An unknown kind does
// nothing.
void ApplyInput(char kind, Vector2 pos, int value) {
    Input& input = Input::Get();
    switch (kind) {
        case 'D': input.PointerDown(pos); break;
        case 'M': input.PointerMove(pos); break;
        case 'U': input.PointerUp(pos); break;
        case 'T': input.Tap(pos); break;
        case 'S':
            // Only ever raises the level: with value 5 a profile at 3 goes to 5, and one at 7
            // stays at 7.
            if (PlayerData* profile = PlayerData::Instance(); profile && profile->UnlockLevel() < value)
                profile->SetUnlockLevel(value);
            break;
        case 'G': ExpectedGear::Equip(value); break;
        default: break;
    }
}

// How the login went, in the summary's words.
std::string LoginOutcome() {
    AppInterface* app = AppInterface::Instance();
    // Tested before the account step, so a run with no server counts as offline and not as an
    // unfinished login.
    if (!app || !app->IsServerConfigured()) return BotSummary::kLoginOffline;
    switch (app->accountStep()) {
        case AppInterface::AccountStep::Succeeded: return BotSummary::kLoginOnline;
        case AppInterface::AccountStep::Failed: return BotSummary::kLoginServerFailed;
        default: return BotSummary::kLoginUnfinished;
    }
}

}  // namespace

BotRun::BotRun(const BotOptions& options, uint32_t seed, std::string dataDir, std::ostream* progress)
    : options_(options), seed_(seed), dataDir_(std::move(dataDir)), progress_(progress) {}

BotSummary BotRun::Play(InputTape* record) { return Run(nullptr, record); }

std::optional<BotSummary> BotRun::Replay(const InputTape& tape, std::string& error) {
    // Checked before anything is started: the tape holds inputs and frame lengths, not results, so
    // the same tables are needed for it to lead to the same play.
    const std::string ours = InputTape::TablesDigest(AssetCatalogue::DefaultAssetsRoot());
    if (tape.tablesDigest != ours) {
        error = "the replay was made with other tables (digest " + tape.tablesDigest + ", ours " + ours +
                "); it cannot be played again here";
        return std::nullopt;
    }
    // Seed and stage from the tape replace those given to the constructor; the other options stay
    // the caller's, the stage time limit among them.
    seed_ = tape.seed;
    options_.stage = tape.stage;
    return Run(&tape, nullptr);
}

// At most one of the two pointers is set: replay feeds the run from a tape, record fills one, and
// with both null the bot plays unrecorded.
BotSummary BotRun::Run(const InputTape* replay, InputTape* record) {
    const auto realStart = std::chrono::steady_clock::now();
    ClearProcessState();
    BotSummary summary;
    {
        // The inner block ends the engine's life before the process state is cleared again, so
        // summary has to be declared outside it.
        Engine engine(seed_);
        engine.log().SetConsoleShowsInfo(false);
        engine.SetPresentsFrames(options_.presentsFrames);  // headless: nobody sees a frame
        Application& app = Application::Get();
        app.ApplyEnvironmentOverrides();
        std::error_code ec;
        std::filesystem::create_directories(dataDir_, ec);
        app.SetPersistentDataPath(dataDir_);
        PrepareAds(app);

        // The clock: the machine's date once at the start, then simulated; a replay uses the recorded one.
        const DateTime start = replay ? DateTime::FromTicks(replay->startTicks) : engine.Now();
        engine.UseSimulatedNow(start);
        if (replay) {
            // An empty save means the recorded run began without saved data, so the key is removed
            // and not set to an empty text.
            if (replay->save.empty()) Prefs::Get().DeleteKey(ReadJson::kSavedDataKey);
            else Prefs::Get().SetString(ReadJson::kSavedDataKey, replay->save);
        }
        if (record) {
            // Taken before the first scene loads, so the tape holds the profile as it was before
            // the run could change it.
            record->seed = seed_;
            record->stage = options_.stage;
            record->startTicks = start.Ticks();
            record->tablesDigest = InputTape::TablesDigest(AssetCatalogue::Get().assetsRoot());
            record->save = Prefs::Get().Find(ReadJson::kSavedDataKey).value_or("");
        }

        LoadFirstScene();

        RunWatcher watcher(options_.stage, seed_, progress_);
        int64_t frame = 0;
        // The event is stamped with the number of the frame about to run, the same number the
        // replay loop compares with.
        auto feed = [&](char kind, Vector2 pos, int value) {
            if (record) record->AddEvent(frame, kind, pos.x, pos.y, value);
            ApplyInput(kind, pos, value);
        };
        StageBot bot(options_, feed);

        size_t nextEvent = 0, frameRun = 0;
        int64_t inRun = 0;
        // Until the stage starts, a request to the game server in flight is waited for in real time
        // (the login's account step, home's reads), as a player waits; only the rest counts as time.
        LoginWait toStage(options_.maxSecondsToStage);
        std::chrono::steady_clock::time_point stageRealStart{}, stageRealEnd{};
        while (true) {
            // Used as it stands only while the bot plays; a replay puts the recorded length in its
            // place further down.
            float dt = kFrameSeconds;
            if (!watcher.stageStarted() && !toStage.BeforeFrame(dt)) break;  // never reached: not played
            StepLoginAsPlayer();  // the login scene, as a player passes it (the same in a replay)
            if (replay) {
                // Applied before engine.Frame, at the point where bot.Decide acts in a recorded
                // run. One frame can have several events, kept in tape order.
                while (nextEvent < replay->events.size() && replay->events[nextEvent].frame == frame) {
                    const auto& e = replay->events[nextEvent++];
                    ApplyInput(e.kind, {e.x, e.y}, e.value);
                }
                // Frame lengths are stored as runs of equal dt. With counts 3 and 2, frames 0 to 2
                // take the first dt, frames 3 and 4 the second, and the loop ends before a sixth
                // frame. The inner while also steps over a run with count 0.
                while (frameRun < replay->frames.size() && inRun >= replay->frames[frameRun].count) {
                    ++frameRun;
                    inRun = 0;
                }
                if (frameRun >= replay->frames.size()) break;  // the tape is played out
                dt = replay->frames[frameRun].dt;
                ++inRun;
            } else {
                bot.Decide();
            }
            engine.Frame(dt);
            if (record) record->AddFrame(dt);
            ++frame;
            // Remembered before Observe so that the two real-time marks are set once, on the frame
            // where the state changes.
            const bool wasStarted = watcher.stageStarted(), wasSettled = watcher.settled();
            watcher.Observe();
            if (!wasStarted && watcher.stageStarted()) stageRealStart = std::chrono::steady_clock::now();
            if (!wasSettled && watcher.settled()) stageRealEnd = std::chrono::steady_clock::now();
            // A replay does not stop here but goes on to the end of its tape, or to the time limit
            // below.
            if (!replay && watcher.finished()) break;
            if (watcher.stageStarted() && watcher.stageSeconds() > options_.maxStageSeconds) {
                watcher.summary().timedOut = true;
                break;
            }
        }
        // Copied while the watcher is still alive; the fields below are then filled in on the
        // copy.
        summary = watcher.summary();
        summary.played = watcher.stageStarted();
        summary.login = LoginOutcome();
        if (!watcher.settled()) summary.simSeconds = watcher.stageSeconds();
        if (summary.played) {
            // A stage cut off by the time limit or the end of the tape has no end mark yet, so it
            // is timed up to now.
            if (!watcher.settled()) stageRealEnd = std::chrono::steady_clock::now();
            summary.stageRealSeconds = std::chrono::duration<double>(stageRealEnd - stageRealStart).count();
        }
        // Read before the quit step.
        simTotal_ = engine.time();
        engine.Quit();
        engine.Step(1);
        // The quit-time upload (and a score post still going) get the same bounded wait as the plain boot.
        if (!AppInterface::FinishUploads(AppInterface::kQuitUploadWaitSeconds) && progress_)
            *progress_ << "quit: uploads still unfinished after " << AppInterface::kQuitUploadWaitSeconds
                       << " s, left behind\n";
    }
    ClearProcessState();
    // Covers the whole call, with set-up, login waits and the wait for uploads, whereas
    // stageRealSeconds covers the stage alone.
    summary.realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
    return summary;
}

}  // namespace corvane::bot
