// The component a model's copy must carry. A copy without it comes from a broken model: that is logged
// with the model's key, so it is seen, instead of the part being made up on the spot.
#pragma once
#include <string>
#include <string_view>

#include "core/TypeName.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace corvane {

template <class T>
T* ModelPart(platform::GameObject* copy, std::string_view modelKey) {
    if (T* part = copy->GetComponent<T>()) return part;
    platform::Debug::LogError("model \"" + std::string(modelKey) + "\" has no " + TypeName<T>() + " component");
    return nullptr;
}

}  // namespace corvane
