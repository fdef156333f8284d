/*
 * Fills the loading bar in up to two stages: an optional wait for the startup tables and icons,
 * then the scene load. Both run in the routine Load, which Start launches and the retry button
 * launches again after a failure. dataDone_ outlives a single run, so a retry skips the finished
 * wait but still starts the bar at kDataShare.
 */
#include "battle/LoadPanel.h"

#include <algorithm>

#include "battle/SceneLoader.h"
#include "data/ReadJson.h"
#include "data/TableParser.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "ui/ScreenTexts.h"

namespace corvane {

float LoadPanel::StartupDataProgress() {
    ReadJson* data = ReadJson::Existing();
    if (!data) return kDataShare;
    const float tables = std::min(1.0f, float(data->tablesLoaded()) / float(kTableCount));
    const int needed = data->iconsNeeded();
    float icons = 0;
    // Icons count only once every table is in; before that, a need of 0 would pass for finished.
    if (data->tablesLoaded() >= int(kTableCount))
        icons = needed <= 0 ? 1.0f : std::min(1.0f, float(data->iconsArrived()) / float(needed));
    return kTablesShare * tables + kIconsShare * icons;
}

bool LoadPanel::StartupDataReady() {
    ReadJson* data = ReadJson::Existing();
    // With no ReadJson there is nothing to wait for, matching the full share reported above.
    if (!data) return true;
    return data->tablesLoaded() >= int(kTableCount) && data->iconsArrived() >= data->iconsNeeded();
}

void LoadPanel::Start() {
    SetFill(0);
    if (retryBtn) {
        retryBtn->gameObject()->SetActive(false);
        platform::Ref<LoadPanel> self(this);
        retryBtn->onClick.AddListener([self] {
            if (!self) return;
            // Hidden before loading restarts, so a second click cannot start a parallel load.
            self->retryBtn->gameObject()->SetActive(false);
            self->StartRoutine(self->Load());
        });
    }
    StartRoutine(Load());
}

void LoadPanel::OnDestroy() {
    // Nonzero only if the panel goes away during the data wait; otherwise Load has removed the
    // handler itself.
    if (!logHandler_) return;
    if (platform::Engine* engine = platform::Engine::Current()) engine->log().RemoveHandler(logHandler_);
}

void LoadPanel::SetFill(float f) {
    if (process) process->SetFillAmount(f);
}

platform::Routine LoadPanel::Load() {
    float base = 0;
    if (waitForStartupData) {
        base = kDataShare;
        if (!dataDone_) {
            if (tips) tips->SetText(kLoadingTip);
            platform::Ref<LoadPanel> self(this);
            logHandler_ = platform::Engine::Get().log().AddHandler(
                [self](const std::string& message, const std::string&, platform::LogType type) {
                    // Only exceptions replace the tip. The wait goes on regardless, and the text
                    // stays until the next stage sets its own.
                    if (type != platform::LogType::Exception || !self || self->dataDone_ || !self->tips) return;
                    self->tips->SetComposedText(ScreenTexts::kNoticeAndReason, {platform::TextPiece::FromTable(kDataFailedTip), message});
                });
            while (!StartupDataReady()) {
                SetFill(StartupDataProgress());
                co_await platform::NextFrame{};
            }
            dataDone_ = true;
            platform::Engine::Get().log().RemoveHandler(logHandler_);
            logHandler_ = 0;
            SetFill(kDataShare);
            if (onStartupDataReady) onStartupDataReady();
        }
    }
    if (tips) tips->SetText(kEnteringTip);
    platform::Ref<LoadPanel> self(this);
    request_ = SceneLoader::Load(
        sceneName,
        [self](const std::string& error) {
            if (!self) return;
            if (self->tips) self->tips->SetComposedText(ScreenTexts::kNoticeAndReason, {platform::TextPiece::FromTable(kFailedTip), error});
            if (self->retryBtn) self->retryBtn->gameObject()->SetActive(true);
        },
        this);
    while (!request_->IsDone()) {
        // Scales the load into what is left of the bar: from a base of 0.4, half progress shows
        // 0.4 + 0.6 * 0.5 = 0.7.
        SetFill(base + (1.0f - base) * request_->Progress());
        co_await platform::NextFrame{};
    }
    // A failed load did not get anywhere: the bar says so.
    SetFill(request_->Succeeded() ? 1.0f : base);
}

}  // namespace corvane
