// A small scene that shows the straight-shot weapon at work: a turret firing its shots down a lane at
// a target post, with a camera and a light. Loaded by key "SwortWeaponScene".
#pragma once

namespace corvane {

namespace platform {
class AssetCatalogue;
}
class SwortWeapon;

// Registers the scene factory under "SwortWeaponScene" (it needs the "SwortBullet" model).
void RegisterSwortWeaponScene(platform::AssetCatalogue& catalogue);

// Builds the scene in the running engine and returns its weapon.
SwortWeapon* BuildSwortWeaponScene();

}  // namespace corvane
