// The number texts the equipment sheets share: a stat as the sheets show it.
#pragma once
#include <string>

#include "data/TableRecords.h"

namespace corvane {

namespace platform {
class Transform;
}

class EquipTexts {
public:
    // A flat attribute (per == "") down to two decimals; any other down to a whole number followed by
    // its per text.
    static std::string StatText(const Attribute& attribute, double value);
    // Destroys every child of `holder` (taken out at once, freed at the frame's end).
    static void ClearChildren(platform::Transform* holder);
};

}  // namespace corvane
