// The avatar's sword weapon component, attached by Player::AddWeapon; the weapons work fills its behaviour.
#pragma once
#include "platform/Component.h"

namespace corvane {

class FlyingSwordManager : public platform::Component {};

}  // namespace corvane
