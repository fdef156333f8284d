#include "app/PageProbe.h"

#include <nlohmann/json.hpp>

#include "battle/Enemy.h"
#include "battle/EGameState.h"
#include "battle/Player.h"
#include "battle/StationManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "profile/PlayerData.h"

namespace corvane {

using namespace platform;
using nlohmann::json;

namespace {

json Widget(const std::string& path, int height) {
    GameObject* go = GameObject::Find(path);
    RectTransform* rt = go ? RectTransform::Of(go->transform()) : nullptr;
    if (!rt) return {{"shown", false}};
    const Rect r = rt->worldRect();
    return {{"shown", go->activeInHierarchy()}, {"x", r.x}, {"y", float(height) - r.y - r.height},
            {"w", r.width}, {"h", r.height}};
}

json Stage(int width, int height) {
    Player* player = Player::Existing();
    Camera* camera = Camera::main();
    StationManager* station = StationManager::Existing();
    json out = {{"playing", station && station->GameState == EGameState::Playing}};
    if (!player || !camera) return out;
    auto screen = [&](Vector3 world) {
        const Vector3 s = camera->WorldToScreenPoint(world, float(width), float(height));
        return json::array({s.x, float(height) - s.y, s.z});
    };
    const Vector3 at = player->transform()->position();
    out["sleeve"] = screen(at + Vector3{-0.3f, 0.5f, 0});
    out["cape"] = screen(at + Vector3{0.09f, 0.5f, -0.22f});
    json monsters = json::array();
    for (Enemy* e : GameObject::FindComponents<Enemy>()) {
        const Vector3 p = e->transform()->position();
        if (!e->gameObject()->activeInHierarchy() || p.z < at.z + 1.5f) continue;
        const json s = screen(p + Vector3{0, 0.5f, 0});
        if (s[2].get<float>() > 0) monsters.push_back(s);
    }
    out["monsters"] = monsters;
    return out;
}

}  // namespace

std::string AnswerPageProbe(const std::string& query, const std::string& argument, int width, int height) {
    if (query == "scene") return json{{"scene", Engine::Get().activeSceneName()}}.dump();
    if (query == "widget") return Widget(argument, height).dump();
    if (query == "stage") return Stage(width, height).dump();
    if (query == "profile") {
        PlayerData* p = PlayerData::Instance();
        if (!p) return json{{"loaded", false}}.dump();
        return json{{"loaded", true}, {"name", p->PlayerName().value_or("")}, {"unlockLevel", p->UnlockLevel()},
                    {"level", p->LV()}, {"coins", p->CoinNum()}}.dump();
    }
    return json{{"error", "unknown probe " + query}}.dump();
}

}  // namespace corvane
