// Base of every full-screen panel shown and hidden by name through UIManager.
#pragma once
#include <string>

#include "platform/Component.h"

namespace corvane {

class UIBase : public platform::Component {
public:
    // "UIPanel/" followed by the panel's class name; also the catalogue key of its model.
    virtual std::string UIName() const = 0;
    // Brings the panel in front of its siblings, activates it, then UpdateInfo().
    virtual void OnShow();
    // Sends the panel behind its siblings and deactivates it.
    virtual void OnHide();
    // Refreshes the panel's contents; runs at every show.
    virtual void UpdateInfo() {}

};

}  // namespace corvane
