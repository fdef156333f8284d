/*
 * Drives the avatar through a stage and runs its clone skill. While StationManager reports play,
 * Update moves it forward and turns drags into sideways steps, and LateUpdate brings the camera
 * after it. Weapons are added when the stage's event arrives, and contact damage is passed on to
 * StationManager, which keeps the health. ShowCopy spends a charge, shows the clones under
 * CopyParent and starts two timers: one hides the clones, the other is the CopyCD countdown that
 * unlocks the next use.
 */
#include "battle/Player.h"

#include <cmath>

#include "battle/PlayerCopy.h"
#include "battle/StationManager.h"
#include "battle/weapons/FireManager.h"
#include "battle/weapons/FlyingSwordManager.h"
#include "battle/weapons/LightningManager.h"
#include "battle/weapons/OrbManager.h"
#include "battle/weapons/SymbolManager.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "core/EventHandlers.h"
#include "platform/AssetCatalogue.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Tween.h"
#include "profile/GetAttribute.h"
#include "profile/PlayerData.h"
#include "ui/ScreenTexts.h"

namespace corvane {

using platform::Ref;
using platform::Vector3;

namespace {
const Vector3 kCopyPlaces[4] = {{-1.062f, 0, 0}, {-0.561f, 0, 0}, {0.561f, 0, 0}, {1.062f, 0, 0}};
}

float Player::EnsureSpeed() {
    // Written as "not above zero" so that a NaN is replaced too. Stage setup calls this because it
    // divides by the speed, perhaps before Start has run.
    if (!(speed > 0)) speed = GetAttribute::GetMoveSpeed();
    return speed;
}

void Player::Start() {
    speed = GetAttribute::GetMoveSpeed();
    // The click handlers hold a Ref and test it, because a click may come after the avatar is
    // gone.
    Ref<Player> self(this);
    if (copyBtn) copyBtn->onClick.AddListener([self] { if (self) self->ShowCopy(); });
    EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_ADD_WEAPON_TO_PLAYER,
                                                 EventHandlerFunction(this, &Player::AddWeapon));
    if (!addressPlayerPrefab.empty()) {
        auto h = platform::Assets::Instantiate(addressPlayerPrefab);
        h->Completed.Add(this, [this](const platform::AssetHandle& done) {
            if (!done->Succeeded() || !done->Instance()) return;
            playerPrefab = done->Instance();
            playerPrefab->SetActive(false);  // a template for the copies, not a figure on the track
        });
    }
}

void Player::OnDestroy() {
    MonoSingleton<Player>::OnDestroy();
    EventDispatcher::Instance().RemoveEventListener(EventDefine::EVENT_ADD_WEAPON_TO_PLAYER,
                                                    EventHandlerFunction(this, &Player::AddWeapon));
}

bool Player::Playing() const {
    StationManager* sm = StationManager::Existing();
    return sm && !sm->isGamePause && sm->GameState == EGameState::Playing;
}

void Player::Update() {
    if (!Playing()) return;
    platform::Transform* t = transform();
    t->Translate(t->forward() * platform::Time::deltaTime() * speed, true);
    if (platform::Input::GetKeyDown(platform::KeyCode::L)) ShowCopy();
    if (zushiParent) zushiParent->SetLocalPosition({0, 0, t->localPosition().z - kZuShiBehind});

    const platform::Vector2 pointer = platform::Input::pointerPosition();
    if (platform::Input::GetPointerDown()) oldPos = {pointer.x, pointer.y, 0};
    if (platform::Input::GetPointer()) {
        // Pointer travel since the last frame becomes units: 150 pixels give 150 / 1080 * 3.6 =
        // 0.5. The place is held to -1..1, and as oldPos moves along each frame, travel past the
        // edge is not stored up: dragging back acts at once.
        float x = (pointer.x - oldPos.x) / kDragPixels * kDragUnits + t->localPosition().x;
        if (std::fabs(x) > 1) x = x > 0 ? 1.0f : -1.0f;
        const Vector3 p = t->localPosition();
        t->SetLocalPosition({x, p.y, p.z});
        oldPos = {pointer.x, pointer.y, 0};
    }
}

void Player::LateUpdate() {
    if (!camera) return;
    const Vector3 c = camera->localPosition();
    camera->SetLocalPosition({c.x, c.y, transform()->localPosition().z - kCameraBehind});
}

void Player::TakeDamage(int damage) {
    // A new hit restarts the shake from the avatar's true scale.
    platform::Tween::KillOn(transform(), true);
    platform::Tween::ShakeScale(transform(), 1.0f, 0.05f, 10, 90.0f, true);
    // This adds the hit to the stage's damage total and may open the revive screen.
    if (StationManager* sm = StationManager::Instance()) sm->RefreashHp(damage);
}

void Player::AddWeapon() {
    if (flyingSwordManager) return;  // once per stage, however often the event comes
    platform::GameObject* go = gameObject();
    flyingSwordManager = go->AddComponent<FlyingSwordManager>();
    symbolManager = go->AddComponent<SymbolManager>();
    lightningManager = go->AddComponent<LightningManager>();
    orbManager = go->AddComponent<OrbManager>();
    fireManager = go->AddComponent<FireManager>();
}

void Player::ShowCopyCount() {
    if (copyNum) copyNum->SetComposedText(ScreenTexts::kClones, {std::to_string(PlayerData::Instance()->CopyNum())});
}

void Player::InitCopy() {
    if (PlayerData::Instance()->CopyNum() == 0 && copyBtn) copyBtn->SetInteractable(false);
    ShowCopyCount();
}

void Player::ShowCopy() {
    PlayerData& profile = *PlayerData::Instance();
    // The L key gets here without the button, so the button's locked look is not enough: charge
    // and cool-down are tested here as well.
    if (profile.CopyNum() <= 0 || copyCooling_) return;
    profile.SetCopyNum(profile.CopyNum() - 1);
    ShowCopyCount();
    if (flyingSwordManager) flyingSwordManager->time = -0.01f;  // the avatar's own volley waits a full interval
    if (!CopyParent) return;
    CopyParent->gameObject()->SetActive(true);
    // Once made, the clones stay as children and later uses just switch the parent back on. If the
    // template was not ready, the next use tries again.
    if (CopyParent->childCount() == 0) {
        if (!playerPrefab) {
            platform::Debug::LogWarning("clones: the player model is not ready; the charge is spent without copies");
        } else {
            for (const Vector3& place : kCopyPlaces) {
                platform::GameObject* copy = platform::GameObject::Instantiate(playerPrefab.Get(), CopyParent.Get());
                copy->transform()->SetLocalPosition(place);
                copy->SetActive(true);
                copy->AddComponent<PlayerCopy>()->player = this;
            }
        }
    }
    Ref<Player> self(this);
    // The clones go after 3 seconds, while the cool-down takes at least 31 (one second, then 30
    // steps of one), so they are hidden before the next use.
    CallAfter([self] { if (self) self->HideCopy(); }, kCopySeconds);
    StartRoutine(CopyCD());
}

void Player::HideCopy() {
    if (CopyParent) CopyParent->gameObject()->SetActive(false);
}

platform::Routine Player::CopyCD() {
    copyCooling_ = true;
    if (copyBtn) copyBtn->SetInteractable(false);
    int n = kCopyCooldown;
    if (copyNum) copyNum->SetText(std::to_string(n));
    co_await platform::WaitForSeconds{1.0f};
    while (n > 0) {
        // A pause holds the count between two seconds; with no stage manager the wait ends instead
        // of hanging.
        co_await platform::WaitUntil{[] {
            StationManager* sm = StationManager::Existing();
            return !sm || !sm->isGamePause;
        }};
        n -= 1;
        if (copyNum) copyNum->SetText(std::to_string(n));
        co_await platform::WaitForSeconds{1.0f};
    }
    // The text served as the countdown; it shows the charges again before the button is unlocked.
    ShowCopyCount();
    if (copyBtn) copyBtn->SetInteractable(true);
    copyCooling_ = false;
}

}  // namespace corvane
