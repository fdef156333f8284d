// Components a layout may put on a widget by name ("components": ["PlayTapMusic"]) beyond the engine's
// own widgets: whoever owns the component type registers it here under the name the documents use. A
// component registered as bound has its fields filled from the widgets below it (LayoutBinding.h)
// whenever a layout holding it is built.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <typeindex>

#include "platform/GameObject.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane::platform {


class LayoutComponents {
public:
    template <class T>
    void Register(const std::string& name) {
        Entry e{[](GameObject* go) -> Component* { return go->AddComponent<T>(); }, std::type_index(typeid(T))};
        byName_.insert_or_assign(name, std::move(e));
        byType_.insert_or_assign(std::type_index(typeid(T)), name);
    }
    // Registered with its bindings: BindAll fills its fields, scoped to the widget it sits on.
    template <BoundScreen T>
    void RegisterBound(const std::string& name) {
        Register<T>(name);
        binders_.insert_or_assign(std::type_index(typeid(T)), [](Component& c, const std::string& file) {
            BindLayout(static_cast<T&>(c), c.gameObject(), file);
        });
    }
    // Fills the fields of every bound component in the tree (inactive parts included), parents first;
    // instances of models placed in it were bound by their own layouts and are left alone.
    // Throws LayoutError naming `file`, the widget and the field when one cannot be filled.
    void BindAll(GameObject* root, const std::string& file) const;
    bool Contains(const std::string& name) const { return byName_.count(name) != 0; }
    // Adds the named component; null when the name is not registered.
    Component* Add(const std::string& name, GameObject* go) const;
    // The registered name of the component's type, or empty.
    std::string NameOf(const Component& c) const;

private:
    struct Entry {
        std::function<Component*(GameObject*)> add;
        std::type_index type;
    };
    std::map<std::string, Entry> byName_;
    std::map<std::type_index, std::string> byType_;
    std::map<std::type_index, std::function<void(Component&, const std::string&)>> binders_;
};

}  // namespace corvane::platform
