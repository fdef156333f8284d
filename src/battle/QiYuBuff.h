// One random starting buff offered by the prepare screen: the buff row, its attribute text, its display
// colour and its icon.
#pragma once
#include <memory>
#include <string>

#include "data/TableRecords.h"
#include "platform/Math.h"

namespace corvane {

namespace platform {
class Texture;
}

struct QiYuBuff {
    BuffTable buff;
    std::string buffAttr;
    platform::Color newColor = platform::Color::white();
    std::shared_ptr<platform::Texture> texture;
};

}  // namespace corvane
