/*
 * Draws a panel of live stage figures over the game, toggled with F4. Place finds or creates the
 * overlay object, while the panel itself is only built at the first Show. Update follows the
 * current StationManager, counts play time even while the panel is hidden, and rewrites the text
 * at intervals while it is shown.
 */
#include "app/bot/RunReportOverlay.h"

#include <cstdio>

#include "battle/StationManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace corvane::bot {

using namespace platform;

// Reuses an overlay that is already there, so repeated calls do not stack up copies.
RunReportOverlay* RunReportOverlay::Place() {
    if (auto* existing = GameObject::FindObjectOfType<RunReportOverlay>(true)) return existing;
    GameObject* go = GameObject::Create<RectTransform>("RunReport");
    go->AddComponent<Canvas>()->SetSortingOrder(kSortingOrder);
    return go->AddComponent<RunReportOverlay>();
}

void RunReportOverlay::Build() {
    GameObject* panel = GameObject::Create<RectTransform>("RunReportPanel");
    panel->transform()->SetParent(transform(), false);
    auto* rt = RectTransform::Of(panel);
    // With a zero size delta the anchors alone set the size: 92 % of the parent's width and 25 %
    // of its height.
    rt->SetAnchors({0.04f, 0.55f}, {0.96f, 0.80f});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    auto* bg = panel->AddComponent<Image>();
    bg->SetColor({0.05f, 0.05f, 0.08f, 0.82f});
    bg->SetRaycastTarget(false);
    GameObject* label = GameObject::Create<RectTransform>("RunReportText");
    label->transform()->SetParent(panel->transform(), false);
    RectTransform::Of(label)->Stretch();
    RectTransform::Of(label)->SetOffsetMin({24, 16});
    RectTransform::Of(label)->SetOffsetMax({-24, -16});
    auto* text = label->AddComponent<Text>();
    text->SetFontSize(34);
    text->SetColor({1, 1, 1, 1});
    text->SetAlignment(TextAnchor::UpperLeft);
    text->SetRaycastTarget(false);
    panel_ = panel;
    text_ = text;
    // Left hidden; Show switches it on right after building.
    panel->SetActive(false);
}

std::string RunReportOverlay::ReportText(const StationManager& sm) const {
    char buf[512];
    // The casts make the 64-bit counts match %lld on every platform.
    std::snprintf(buf, sizeof buf,
                  "run report\ntime %.1f s   bosses %d/%d   stage level %d\nkills %d   coins %d   exp %d   health %d\n"
                  "damage: sword %lld  fruity %lld  light %lld\n        fire %lld  orb %lld",
                  playSeconds_, sm.killedBossNum, StationManager::BossCount(), sm.ingamelv, sm.tally.kills(),
                  sm.coinOutGame, sm.expOutGame, sm.playerRealHp, (long long)sm.tally.damage(BattleTally::kSword),
                  (long long)sm.tally.damage(BattleTally::kFruity), (long long)sm.tally.damage(BattleTally::kLight),
                  (long long)sm.tally.damage(BattleTally::kFire), (long long)sm.tally.damage(BattleTally::kOrb));
    return buf;
}

void RunReportOverlay::Show(bool on) {
    shown_ = on;
    // Hiding an overlay that was never shown builds nothing.
    if (on && !panel_) Build();
    if (panel_) panel_->SetActive(on);
    sinceRefresh_ = kRefreshSeconds;  // the text is filled at once
}

void RunReportOverlay::Update() {
    StationManager* sm = StationManager::Existing();
    if (sm != stage_.Get()) {  // a new stage (or none): the clock starts again
        stage_ = sm;
        playSeconds_ = 0;
    }
    // Without a stage F4 is not read either, and a visible panel keeps its last text.
    if (!sm) return;
    // Runs before the shown_ test, so the clock is right when the panel is opened mid-stage.
    // Pauses and the time after settlement are left out.
    if (sm->GameState == EGameState::Playing && !sm->isGamePause && !sm->isSettled) playSeconds_ += Time::deltaTime();
    if (Input::GetKeyDown(KeyCode::F4)) Show(!shown_);
    if (!shown_ || !text_) return;
    sinceRefresh_ += Time::deltaTime();
    // Show has preset the counter to the full interval, so this passes in the very frame F4 opens
    // the panel.
    if (sinceRefresh_ < kRefreshSeconds) return;
    sinceRefresh_ = 0;
    text_->SetText(ReportText(*sm));
}

}  // namespace corvane::bot
