/*
 * Looks components up by registered name or by their runtime type: BindAll walks a built tree and
 * runs the matching binders, while Add and NameOf go from name to component and back.
 */
#include "platform/ui/LayoutComponents.h"

#include "platform/GameObject.h"
#include "platform/Transform.h"

namespace corvane::platform {

Component* LayoutComponents::Add(const std::string& name, GameObject* go) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.add(go);
}

void LayoutComponents::BindAll(GameObject* root, const std::string& file) const {
    for (const auto& c : root->components()) {
        // typeid on this reference gives the object's dynamic type, the key RegisterBound stored
        // the binder under.
        const auto& component = *c;
        auto it = binders_.find(std::type_index(typeid(component)));
        if (it != binders_.end()) it->second(*c, file, nullptr);
    }
    Transform* t = root->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        if (!child->sourceFactory()) BindAll(child, file);  // a model's instance was bound when it was made
    }
}

std::string LayoutComponents::NameOf(const Component& c) const {
    auto it = byType_.find(std::type_index(typeid(c)));
    return it == byType_.end() ? std::string() : it->second;
}

}  // namespace corvane::platform
