// The avatar's orb weapon component, attached by Player::AddWeapon; the weapons work fills its behaviour.
#pragma once
#include "platform/Component.h"

namespace corvane {

class OrbManager : public platform::Component {};

}  // namespace corvane
