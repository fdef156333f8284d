// One adventure buff the prepare screen offers or has taken: its buff row, text, quality colour and icon.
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
    platform::Color newColor;
    std::shared_ptr<platform::Texture> texture;
};

}  // namespace corvane
