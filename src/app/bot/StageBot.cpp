/*
 * Plays the game through its screen: each Decide() looks at the scene, the panels and the objects
 * on the track, and passes at most a few actions to the feed. Buttons are tapped only where a tap
 * would reach them, with a pause after each. On the home scene the bot picks and starts its stage;
 * on the stage it answers panels first, then the preparation screen, and steers while play is
 * running. Steering holds one long drag, which is released before anything is tapped.
 */
#include "app/bot/StageBot.h"

#include <array>
#include <cmath>

#include "battle/Enemy.h"
#include "battle/GameManager.h"
#include "battle/HungryGlove.h"
#include "battle/MagicArray.h"
#include "battle/Player.h"
#include "battle/SceneLoader.h"
#include "battle/StationManager.h"
#include "core/UIManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "ui/battle/LosePanel.h"
#include "ui/battle/PreparePanel.h"
#include "ui/battle/ReveivePanel.h"
#include "ui/battle/StationPanel.h"
#include "ui/battle/TriadDropItem.h"
#include "ui/battle/TriadDropPanel.h"
#include "ui/battle/WinPanel.h"
#include "ui/home/HomePanel.h"

namespace corvane::bot {

using platform::Button;
using platform::GameObject;
using platform::Transform;
using platform::Vector2;

namespace {

constexpr float kAvatarRadius = 0.25f;   // the avatar's sphere
constexpr float kMargin = 0.05f;
constexpr float kPickupHalfWidth = 0.4f;  // pickups' boxes are 0.8 wide
// On a screen 1080 wide a press in the middle, at 540, leaves 400 pixels to either side.
constexpr float kScreenMinX = 140, kScreenMaxX = 940;  // where a drag may go before it starts again
constexpr std::array<float, 5> kLanes{-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};

// An object counts as being under itself, and a null t gives false.
bool IsUnder(const Transform* t, const Transform* root) {
    for (; t; t = t->parent())
        if (t == root) return true;
    return false;
}

bool Shown(const GameObject* go) { return go && go->activeInHierarchy(); }

UIBase* ShownPanel(const char* name) {
    UIManager* ui = UIManager::Existing();
    UIBase* panel = ui ? ui->GetUIPanel(name) : nullptr;
    return panel && Shown(panel->gameObject()) ? panel : nullptr;
}

}  // namespace

StageBot::StageBot(const BotOptions& options, Feed feed) : options_(options), feed_(std::move(feed)) {}

// Searches depth first below root, not root itself. An object with the right name but no Button
// does not end the search, and the button found may be hidden or disabled, which Tappable()
// checks.
Button* StageBot::FindButton(Transform* root, const std::string& name) {
    if (!root) return nullptr;
    for (Transform* child : root->children()) {
        GameObject* go = child->gameObject();
        if (go->name() == name)
            if (auto* b = go->GetComponent<Button>()) return b;
        if (Button* b = FindButton(child, name)) return b;
    }
    return nullptr;
}

// Being enabled is not enough: the topmost graphic at the button's centre must be the button or
// one of its children, otherwise something covers it and would take the tap.
bool StageBot::Tappable(Button* button) {
    if (!button || !Shown(button->gameObject()) || !button->enabled() || !button->interactable()) return false;
    auto* rt = platform::RectTransform::Of(button->gameObject());
    if (!rt) return false;
    platform::Graphic* top = platform::EventSystem::current().RaycastTop(rt->worldRect().center());
    return top && IsUnder(top->transform(), button->transform());
}

// True means that the tap was sent and the pause begun; callers change their own state only then,
// so a button not ready yet is tried again on a later call.
bool StageBot::TapIfTappable(Transform* root, const char* name) {
    Button* b = FindButton(root, name);
    if (!Tappable(b)) return false;
    feed_('T', platform::RectTransform::Of(b->gameObject())->worldRect().center(), 0);
    framesToNextTap_ = kTapPauseFrames;
    return true;
}

// Does nothing when no drag is held, so it can be called freely before taps and on leaving play.
void StageBot::ReleasePointer() {
    if (!pointerHeld_) return;
    feed_('U', pointer_, 0);
    pointerHeld_ = false;
}

void StageBot::Decide() {
    if (framesToNextTap_ > 0) --framesToNextTap_;
    const std::string& scene = platform::Engine::Get().activeSceneName();
    if (scene == SceneLoader::kHomeScene) OnHome();
    else if (scene == SceneLoader::kStationScene) OnStage();
}

// Does one step per call and waits for the next, as the screen needs time to react. Once the start
// button has been tapped, started_ keeps the bot from acting here again.
void StageBot::OnHome() {
    ReleasePointer();
    if (started_ || framesToNextTap_ > 0) return;
    auto* home = dynamic_cast<HomePanel*>(ShownPanel(HomePanel::kName));
    GameManager* gm = GameManager::Existing();
    if (!home || !home->isInited || !gm || gm->Panels.size() < 3 || !gm->Panels[2]) return;
    // Sent once, before the stage is chosen, and followed by a pause.
    if (!unlocked_) {
        feed_('S', {}, options_.stage);  // test set-up: the wanted stage can be started on any profile
        if (options_.gear == "expected") feed_('G', {}, options_.stage);
        unlocked_ = true;
        framesToNextTap_ = kTapPauseFrames;
        return;
    }
    GameObject* selectGo = gm->Panels[2].Get();
    if (!Shown(selectGo)) {
        TapIfTappable(home->transform(), "Tab2");
        return;
    }
    auto* select = selectGo->GetComponent<StationPanel>();
    if (!select) return;
    Transform* root = selectGo->transform();
    // With stage 3 wanted, an index of 1 or 2 taps right, 4 taps left and 3 starts the stage.
    if (select->StationIndex() < options_.stage) TapIfTappable(root, "rightBtn");
    else if (select->StationIndex() > options_.stage) TapIfTappable(root, "leftBtn");
    else if (TapIfTappable(root, "startBtn")) started_ = true;
}

// Returns true whenever a panel is given, even if nothing could be tapped yet, so that OnStage()
// does not steer behind it.
bool StageBot::OnPanel(UIBase* panel) {
    if (!panel) return false;
    ReleasePointer();
    if (framesToNextTap_ > 0) return true;
    Transform* root = panel->transform();
    if (dynamic_cast<TriadDropPanel*>(panel)) {
        auto* triad = static_cast<TriadDropPanel*>(panel);
        TriadDropItem* best = nullptr;
        for (const auto& card : triad->TriadDropItems)
            if (card && Shown(card->gameObject()) && Tappable(card->Button.Get()) && (!best || card->quality > best->quality))
                best = card.Get();
        if (best) {
            feed_('T', platform::RectTransform::Of(best->gameObject())->worldRect().center(), 0);
            framesToNextTap_ = kTapPauseFrames;
        }
        return true;
    }
    if (panel->UIName() == ReveivePanel::kName) {
        if (revivesTaken_ < options_.revives) {
            // A revive counts against the limit only if the tap was really sent.
            if (TapIfTappable(root, "reveiveBtn")) ++revivesTaken_;
        } else {
            TapIfTappable(root, "abandonBtn");
        }
        return true;
    }
    TapIfTappable(root, "returnBtn");  // the settlement screens
    return true;
}

void StageBot::OnStage() {
    // The order is the priority: the first panel found showing is handled and the rest wait.
    for (const char* name : {WinPanel::kName, LosePanel::kName, ReveivePanel::kName, TriadDropPanel::kName})
        if (OnPanel(ShownPanel(name))) return;
    StationManager* sm = StationManager::Existing();
    if (!sm) return;
    if (sm->GameState == EGameState::Waiting || sm->OldGameState == EGameState::Waiting) {
        ReleasePointer();
        if (framesToNextTap_ > 0) return;
        auto* prepare = GameObject::FindObjectOfType<PreparePanel>();
        if (!prepare || !Shown(prepare->gameObject())) return;
        Transform* root = prepare->transform();
        // An open reward is collected first; then QiYuBtn is tapped as long as no buff has been
        // taken, and only after that the stage is started.
        if (TapIfTappable(root, "GetBtn")) return;
        if (prepare->GetedBuffNum == 0) TapIfTappable(root, "QiYuBtn");
        else TapIfTappable(root, "startBtn");
        return;
    }
    if (sm->GameState == EGameState::Playing && !sm->isGamePause && !sm->isSettled) {
        if (options_.steer) Steer();
    } else {
        ReleasePointer();
    }
}

// Tries five heights on the middle line, starting a little below half, and takes the first with no
// Button on the graphic or its parents. If all are blocked, it returns the first height.
Vector2 StageBot::PressPoint() {
    const platform::EventSystem& events = platform::EventSystem::current();
    const Vector2 size = events.screenSize();
    for (float f : {0.45f, 0.55f, 0.35f, 0.65f, 0.25f}) {
        const Vector2 p{size.x * 0.5f, size.y * f};
        platform::Graphic* top = events.RaycastTop(p);
        bool onButton = false;
        for (Transform* t = top ? top->transform() : nullptr; t && !onButton; t = t->parent())
            onButton = t->gameObject()->GetComponent<Button>() != nullptr;
        if (!onButton) return p;
    }
    return {size.x * 0.5f, size.y * 0.45f};
}

// Gives each lane a score from what lies ahead and returns the x of the best one. With nothing in
// reach the nearest lane wins.
float StageBot::BestLane() const {
    Player* player = Player::Existing();
    StationManager* sm = StationManager::Existing();
    if (!player || !sm) return 0;
    const platform::Vector3 me = player->transform()->position();
    // Kept at 1 or more because it is a divisor below.
    const float hpLeft = float(std::max(sm->playerRealHp, 1));
    std::array<float, kLanes.size()> score{};
    for (size_t i = 0; i < kLanes.size(); ++i) score[i] = -0.5f * std::fabs(kLanes[i] - me.x);  // moving costs a little

    auto add = [&](const platform::Vector3& at, float halfWidth, float value) {
        const float dz = at.z - me.z;
        if (dz < -0.4f || dz > kLookAhead) return;
        // Near things weigh more: 1 at the player, 0.5 at a distance of 3, a third at 6.
        const float weight = 1.0f / (1.0f + std::max(dz, 0.0f) / 3.0f);
        for (size_t i = 0; i < kLanes.size(); ++i)
            if (std::fabs(kLanes[i] - at.x) < halfWidth + kAvatarRadius + kMargin) score[i] += weight * value;
    };

    if (platform::Pool* enemies = platform::Pool::Find("Enemy"))
        for (Transform* t : enemies->container()->children()) {
            if (!Shown(t->gameObject())) continue;
            auto* e = t->gameObject()->GetComponent<Enemy>();
            if (!e || e->realHp <= 0) continue;
            const float half = (e->isBoss == 1 ? 0.4f : 0.3f) * t->localScale().x;
            const float cost = float(e->realHp);
            float value;
            // With 100 health left, an enemy of 10 scores +2, one of 50 scores -35 and one of 100
            // scores -1001.
            if (cost >= hpLeft) value = -1000.0f - cost / hpLeft;    // running into it would end the run
            else if (cost * 8 <= hpLeft) value = 2.0f;               // weak: ramming it is cheap
            else value = -(10.0f + 50.0f * cost / hpLeft);
            add(t->position(), half, value);
        }
    if (platform::Pool* buffs = platform::Pool::Find("Buff"))
        for (Transform* t : buffs->container()->children()) {
            if (!Shown(t->gameObject())) continue;
            if (t->gameObject()->GetComponent<HungryGlove>()) {
                add(t->position(), kPickupHalfWidth, 60.0f);
                continue;
            }
            auto* m = t->gameObject()->GetComponent<MagicArray>();
            if (!m || !m->canBeTrigger) continue;
            add(t->position(), kPickupHalfWidth, 10.0f + 8.0f * float(m->_buffTable.quality));
        }
    size_t best = 0;
    for (size_t i = 1; i < kLanes.size(); ++i)
        if (score[i] > score[best]) best = i;
    return kLanes[best];
}

// Chooses a lane once every kSteerEveryFrames calls. A press, or a release at the edge, resets the
// wait so that the drag goes on at the next call.
void StageBot::Steer() {
    if (framesToSteer_ > 0) {
        --framesToSteer_;
        return;
    }
    framesToSteer_ = kSteerEveryFrames - 1;
    Player* player = Player::Existing();
    if (!player) return;
    const float x = player->transform()->localPosition().x;
    const float delta = BestLane() - x;
    // Small offsets are ignored, which keeps the drag from trembling around the lane.
    if (std::fabs(delta) < 0.02f) return;
    if (!pointerHeld_) {
        // Press where no button is, so the drag can never tap the clone button.
        pointer_ = PressPoint();
        feed_('D', pointer_, 0);
        pointerHeld_ = true;
        framesToSteer_ = 0;
        return;
    }
    // Converts the distance still to go on the track into pixels of drag, added to where the
    // pointer is now.
    const float px = pointer_.x + delta * Player::kDragPixels / Player::kDragUnits;
    // Out of room: let go here, and the next call presses again at a fresh point, so a long way is
    // covered in several drags.
    if (px < kScreenMinX || px > kScreenMaxX) {
        ReleasePointer();
        framesToSteer_ = 0;
        return;
    }
    pointer_.x = px;
    feed_('M', pointer_, 0);
}

}  // namespace corvane::bot
