// Shows the player's head picture (downloaded at login) on its RawImage once, when it starts; keeps
// the picture the screen was made with while there is none.
#pragma once
#include "platform/Component.h"

namespace corvane {

class PlayerIconUpdate : public platform::Component {
public:
    void Start() override;
};

}  // namespace corvane
