// The avatar's spirit-symbol weapon component, attached by Player::AddWeapon; the weapons work fills its behaviour.
#pragma once
#include "platform/Component.h"

namespace corvane {

class SymbolManager : public platform::Component {};

}  // namespace corvane
