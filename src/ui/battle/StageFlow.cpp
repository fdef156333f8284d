/*
 * Serves the battle screens through static methods that keep no state of their own and look up the
 * running stage or the data tables on each call. Stage() can return null, so the methods here test
 * it before use. Settled() is the gate shared by ResumePlay and TooLateForModal. PopIn and PopOut
 * both kill the transform's running tween first, so an opening and a closing do not pull at the
 * same scale.
 */
#include "ui/battle/StageFlow.h"

#include "battle/StationManager.h"
#include "core/UIBase.h"
#include "data/ReadJson.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Transform.h"
#include "platform/Tween.h"
#include "platform/ui/Image.h"

namespace corvane {

using platform::Ref;

StationManager* StageFlow::Stage() { return StationManager::Existing(); }

bool StageFlow::Settled() {
    StationManager* sm = Stage();
    // Either sign is enough: the flag, or a settle state that has left None.
    return sm && (sm->isSettled || sm->settleState != ESettleState::None);
}

void StageFlow::ResumePlay() {
    StationManager* sm = Stage();
    if (!sm || sm->isShowGMPanel || Settled()) return;
    sm->GameState = EGameState::Playing;
}

bool StageFlow::TooLateForModal(UIBase& panel) {
    if (!Settled()) return false;
    platform::Debug::Log(panel.UIName() + " stays closed: the stage has settled");
    panel.gameObject()->SetActive(false);
    return true;
}

void StageFlow::UpdateRank() {
    if (StationManager* sm = Stage()) sm->UpdateRank();
}

void StageFlow::PopIn(platform::Transform* t, platform::Image* background) {
    platform::Tween::KillOn(t);
    t->SetLocalScale(platform::Vector3::zero());
    // The callback runs after the pop, when the image may be gone; the Ref lets it notice that.
    Ref<platform::Image> bg(background);
    platform::Tween::Scale(t, 1.0f, kPopSeconds).OnComplete([bg] {
        if (bg) bg->SetColor({0, 0, 0, kDimAlpha});
    });
}

void StageFlow::PopOut(platform::Transform* t, platform::Image* background, std::function<void()> done) {
    platform::Tween::KillOn(t);
    if (background) background->SetColor(platform::Color::clear());
    platform::Tween::Scale(t, 0.0f, kPopSeconds).OnComplete(std::move(done));
}

std::shared_ptr<platform::Sprite> StageFlow::QualityFrame(int quality) {
    const auto& frames = ReadJson::Instance()->qualityImage;
    if (quality < 0 || size_t(quality) >= frames.size()) return nullptr;
    return frames[size_t(quality)];
}

platform::Color StageFlow::QualityColor(int quality) {
    for (const Exp_color& row : ReadJson::Instance()->ExpColors)
        if (row.id == quality) {
            platform::Color c = ReadJson::GetColor(TextOf(row.lightColor));
            // An alpha of 0 counts as no usable colour, since text or frames tinted with it would
            // be invisible.
            return c.a > 0 ? c : platform::Color::white();
        }
    return platform::Color::white();
}

}  // namespace corvane
