// The avatar's fire weapon component, attached by Player::AddWeapon; the weapons work fills its behaviour.
#pragma once
#include "platform/Component.h"

namespace corvane {

class FireManager : public platform::Component {};

}  // namespace corvane
