// The avatar's lightning weapon component, attached by Player::AddWeapon; the weapons work fills its behaviour.
#pragma once
#include "platform/Component.h"

namespace corvane {

class LightningManager : public platform::Component {};

}  // namespace corvane
