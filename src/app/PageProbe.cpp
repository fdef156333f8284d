/*
 * Answers a page's text query with a JSON string read from the live scene. AnswerPageProbe picks
 * the branch: Taps collects control rectangles through AddTap, and Stage projects world points
 * through the main camera. Both turn bottom-up screen heights into top-down ones. Things that are
 * absent are mostly left out of the answer, so a caller must test for a name before using it.
 * Apart from "dev_buffs", which adds to the player's buffs, the branches here just report.
 */
#include "app/PageProbe.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/LoginScene.h"
#include "battle/EGameState.h"
#include "battle/Enemy.h"
#include "battle/Player.h"
#include "battle/StationManager.h"
#include "core/DevControls.h"
#include "data/ReadJson.h"
#include "platform/Pool.h"
#include "online/TapLogin.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "profile/PlayerData.h"
#include "ui/battle/PreparePanel.h"
#include "ui/battle/StationPanel.h"
#include "ui/battle/WinPanel.h"

namespace corvane {

using namespace platform;
using nlohmann::json;

namespace {

// Adds nothing when the object is null, inactive in the hierarchy or without a RectTransform, so a
// missing name means there is nothing to tap. The rectangle's y is its lower edge measured from
// the bottom; with height 1920, y 100 and a control 80 high, the reported top is 1920 - 100 - 80 =
// 1740.
void AddTap(json& out, const std::string& name, const GameObject* go, int height) {
    if (!go || !go->activeInHierarchy()) return;
    const RectTransform* rt = RectTransform::Of(go->transform());
    if (!rt) return;
    const Rect r = rt->worldRect();
    out[name] = {{"x", r.x}, {"y", float(height) - r.y - r.height}, {"w", r.width}, {"h", r.height}};
}

// Turns an unset reference into null, which AddTap accepts, so the call sites need no checks of
// their own.
template <class T>
const GameObject* Of(const Ref<T>& c) {
    return c ? c->gameObject() : nullptr;
}

json Taps(int height) {
    json out = json::object();
    if (TapLogin* login = TapLogin::Existing()) {
        // While the consent box is open the sign-in control is not reported, even if it is still
        // interactable behind it.
        if (login->info && login->info->activeInHierarchy()) {
            AddTap(out, "agree_tick", Of(login->toggle_read), height);
            // AddTap may have skipped the tick; indexing without this test would create an entry
            // holding "on" but no rectangle.
            if (out.contains("agree_tick")) out["agree_tick"]["on"] = login->toggle_read->isOn();
            AddTap(out, "agree", Of(login->text_sure), height);
        } else if (login->loadingBg && login->loadingBg->interactable()) {
            AddTap(out, "signin", Of(login->loadingBg), height);
        }
        AddTap(out, "offline", Of(login->offlineBtn), height);
    }
    // Tries Choice0 to Choice7; a name that is not found adds no entry, so the answer shows how
    // many choices are up.
    for (int i = 0; i < 8; ++i)
        AddTap(out, "dialog" + std::to_string(i), GameObject::Find("SdkDialog/Panel/Choices/Choice" + std::to_string(i)), height);
    if (HomeShown())
        if (auto* station = GameObject::FindComponent<StationPanel>()) AddTap(out, "start_stage", Of(station->startBtn), height);
    if (auto* prepare = GameObject::FindComponent<PreparePanel>()) {
        AddTap(out, "draw", Of(prepare->QiYuBtn), height);
        AddTap(out, "take", Of(prepare->GetBtn), height);
        AddTap(out, "start", Of(prepare->startBtn), height);
    }
    if (StationManager* station = StationManager::Existing(); station && station->devControls)
        AddTap(out, "win", Of(station->winBtn), height);
    if (auto* win = GameObject::FindComponent<WinPanel>()) AddTap(out, "win_home", Of(win->returnBtn), height);
    return out;
}

// Answers in stages: playing, coins, won and boss are present even without a station; sleeve and
// cape need a player and a camera; monster and monsterColours also need a suitable enemy.
json Stage(int width, int height) {
    Player* player = Player::Existing();
    Camera* camera = Camera::main();
    StationManager* station = StationManager::Existing();
    json out = {{"playing", station && station->GameState == EGameState::Playing},
                {"coins", station ? station->coinOutGame : 0},
                {"won", station && station->isSettled && station->settleState == ESettleState::Win}};
    bool boss = false;
    // rfind with position 0 is a prefix test. A boss pool that exists but has nothing spawned does
    // not count.
    if (Pool* enemies = Pool::Find("Enemy"))
        for (const auto& sub : enemies->subPools()) boss = boss || (sub->name().rfind("Boss_", 0) == 0 && sub->spawnedCount() > 0);
    out["boss"] = boss;
    if (!player || !camera) return out;
    // Returns the point twice: the raw one, with y upwards and depth in z, for the tests below,
    // and the flipped x, y pair for the page.
    auto screen = [&](Vector3 world) {
        const Vector3 s = camera->WorldToScreenPoint(world, float(width), float(height));
        return std::pair<Vector3, json>{s, json::array({s.x, float(height) - s.y})};
    };
    const Vector3 at = player->transform()->position();
    // Both offsets are in world units from the player's position and do not turn with the player.
    out["sleeve"] = screen(at + Vector3{-0.3f, 0.5f, 0}).second;
    out["cape"] = screen(at + Vector3{0.09f, 0.5f, -0.22f}).second;
    // The nearest monster ahead whose body is well inside the picture.
    Enemy* nearest = nullptr;
    for (Enemy* e : GameObject::FindComponents<Enemy>()) {
        const Vector3 p = e->transform()->position();
        const Vector3 s = screen(p).first;
        // The margins use the raw, bottom-up y: 200 pixels are kept free at the bottom and 250 at
        // the top. On a 1080 x 1920 picture x must lie in 30..1050 and y in 200..1670; a picture
        // lower than 450 pixels can never report a monster. The enemy must also be at least 1.5
        // units further along z than the player.
        if (!e->gameObject()->activeInHierarchy() || p.z < at.z + 1.5f || s.z <= 0 || s.x < 30 ||
            s.x > float(width) - 30 || s.y < 200 || s.y > float(height) - 250)
            continue;
        // Nearest means the smallest z among those that passed, not the straight distance; on a
        // tie the first one found stays.
        if (!nearest || p.z < nearest->transform()->position().z) nearest = e;
    }
    if (!nearest) return out;
    // The aim point rises with the figure's own scale: at scale 2 it lies 0.6 above the enemy's
    // position.
    const float scale = nearest->transform()->localScale().y;
    out["monster"] = screen(nearest->transform()->position() + Vector3{0, 0.3f * scale, 0}).second;
    json colours = json::array();
    if (auto* body = nearest->gameObject()->GetComponentInChildren<MeshRenderer>(); body && body->mesh())
        for (const MeshVertex& v : body->mesh()->vertices()) {
            bool seen = false;
            // Colours whose three channel differences add up to less than 0.02 count as one, and
            // the first met is kept. Greys of 0.500 and 0.505 differ by 0.015 in total, so the
            // second is dropped. Alpha is ignored.
            for (const auto& c : colours)
                seen = seen || std::abs(c[0].get<float>() - v.color.r) + std::abs(c[1].get<float>() - v.color.g) +
                                       std::abs(c[2].get<float>() - v.color.b) < 0.02f;
            if (!seen) colours.push_back({v.color.r, v.color.g, v.color.b});
        }
    out["monsterColours"] = colours;
    return out;
}

}  // namespace

std::string AnswerPageProbe(const std::string& query, int width, int height) {
    if (query == "scene") return json{{"scene", Engine::Get().activeSceneName()}, {"home", HomeShown()}}.dump();
    if (query == "taps") return Taps(height).dump();
    if (query == "stage") return Stage(width, height).dump();
    if (query == "profile") {
        PlayerData* p = PlayerData::Instance();
        if (!p) return json{{"loaded", false}}.dump();
        return json{{"loaded", true}, {"name", p->PlayerName().value_or("")}, {"unlockLevel", p->UnlockLevel()},
                    {"level", p->LV()}, {"coins", p->CoinNum()}}.dump();
    }
    if (query == "dev_buffs") {
        PlayerData* p = PlayerData::Instance();
        // Refuses with "done": false unless the development controls are on and both the profile
        // and a player in the stage exist.
        if (!DevControls::Enabled() || !p || !Player::Existing()) return json{{"done", false}}.dump();
        for (const char* key : {"swordNum", "fruityNum", "lightNum", "fireNum", "orbNum"})
            p->AddBuff(ReadJson::Instance()->AttributeDics.at(key).id, 3);
        return json{{"done", true}}.dump();
    }
    return json{{"error", "unknown probe " + query}}.dump();
}

}  // namespace corvane
