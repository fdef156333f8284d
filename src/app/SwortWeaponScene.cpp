#include "app/SwortWeaponScene.h"

#include "app/DataModels.h"
#include "battle/weapons/SwortWeapon.h"
#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/ModelError.h"
#include "platform/render/ModelLibrary.h"

namespace corvane {

using namespace platform;

namespace {

// The scene's camera, light, lane, target post and turret (with its firing interval) are a model
// document of this key; the code only hands the turret its shots' parent and template.
constexpr const char* kSceneModel = "SwortWeaponScene";
constexpr const char* kShotsPart = "Shots";
constexpr const char* kShotModel = "SwortBullet";

}  // namespace

void RegisterSwortWeaponScene(AssetCatalogue& catalogue) {
    ModelLibrary::Get().Require(kSceneModel);
    catalogue.RegisterScene(kSceneModel, [] { BuildSwortWeaponScene(); });
}

SwortWeapon* BuildSwortWeaponScene() {
    GameObject* scene = nullptr;
    try {
        scene = GameModels().Build(kSceneModel);
    } catch (const ModelError& e) {
        Debug::LogError(std::string("SwortWeaponScene cannot be built: ") + e.what());
        return nullptr;
    }
    auto* weapon = scene->GetComponentInChildren<SwortWeapon>();
    Transform* shots = scene->transform()->Find(kShotsPart);
    if (!weapon || !shots) {
        Debug::LogError(std::string("SwortWeaponScene: its document has no SwortWeapon part or no \"") + kShotsPart + "\" part");
        return weapon;
    }
    weapon->bulletParent = shots;

    // The template is an instance of the registered shot model (its own settings fly with every
    // copy), kept inactive so it never flies itself.
    auto model = AssetCatalogue::Get().LoadNow<ModelAsset>(kShotModel);
    if (!model) {
        Debug::LogError(std::string("SwortWeaponScene: the model \"") + kShotModel + "\" is not registered");
        return weapon;
    }
    GameObject* shot = model->Instantiate();
    if (!shot) return weapon;
    shot->SetName(std::string(kShotModel) + "Template");
    shot->SetActive(false);
    weapon->bullet = shot;
    return weapon;
}

}  // namespace corvane
