/*
 * Registers the weapons' models in the asset catalogue under their keys. The projectiles and the
 * orb need only their model data, while the damage number also passes a hook that links its label.
 */
#include "app/WeaponModels.h"

#include "app/SwortWeaponScene.h"

#include "app/DataModels.h"
#include "battle/weapons/BulletDamage.h"
#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"
#include "platform/ui/Text.h"

namespace corvane {

using namespace platform;

namespace {

// The damage number's label is the first text below it.
void WireBulletDamage(GameObject* go) {
    go->GetComponent<BulletDamage>()->text = go->GetComponentInChildren<Text>(true);
}

}  // namespace

int RegisterWeaponModels(AssetCatalogue& catalogue) {
    for (const char* key : {"FlyingSword", "Symbol", "Lightning", "Fire", "OrbBullet", "Orb", "SwortBullet"})
        RegisterDataModel(catalogue, key);
    RegisterDataModel(catalogue, BulletDamage::kItemName, WireBulletDamage);
    RegisterSwortWeaponScene(catalogue);
    // Counted by hand: 7 keys from the loop, the damage number and the demo scene.
    return 9;
}

}  // namespace corvane
