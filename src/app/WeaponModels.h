// The weapons' models, registered in the catalogue by key: the five families' projectiles, the orb
// carrier, the floating damage number and the straight shot.
#pragma once

namespace corvane {

namespace platform {
class AssetCatalogue;
}

// The models "FlyingSword", "Symbol", "Lightning", "Fire", "OrbBullet", "Orb", "bulletDamage" and
// "SwortBullet", and the straight-shot demo scene "SwortWeaponScene". Returns the number of keys.
int RegisterWeaponModels(platform::AssetCatalogue& catalogue);

}  // namespace corvane
