#include "core/LoadAsset.h"

#include <algorithm>

namespace corvane {

void LoadAsset::AddListener(IResourceListener* listener) {
    if (!listener) return;
    if (std::any_of(Listeners.begin(), Listeners.end(), [listener](const Listener& l) { return l.listener == listener; }))
        return;
    Listener entry;
    entry.listener = listener;
    // An object still in its constructor is not registered yet; watching it would silence it for ever.
    if (auto* object = dynamic_cast<platform::Object*>(listener); object && object->Serial() != 0) {
        entry.owner = object;
        entry.isObject = true;
    }
    Listeners.push_back(std::move(entry));
}

}  // namespace corvane
