// Base of the two kinds of chest row: the owning chest screen and the opening of the row's chest.
#pragma once
#include "platform/Component.h"
#include "platform/Object.h"

namespace corvane {

class BoxPanel;

class BoxItemFather : public platform::Component {
public:
    platform::Ref<BoxPanel> boxPanel;
    virtual void OpenBox() = 0;
};

}  // namespace corvane
