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
    // Fills a bound component's fields from the widgets below the one it sits on (see BindLayout).
    using Binder = void (*)(Component&, const std::string& file, BindCache* cache);
    using Adder = Component* (*)(GameObject*);

    template <class T>
    void Register(const std::string& name) {
        Entry e{[](GameObject* go) -> Component* { return go->AddComponent<T>(); }, std::type_index(typeid(T)), nullptr};
        byName_.insert_or_assign(name, std::move(e));
        byType_.insert_or_assign(std::type_index(typeid(T)), name);
    }
    // Registered with its bindings: BindAll fills its fields, scoped to the widget it sits on.
    template <BoundScreen T>
    void RegisterBound(const std::string& name) {
        Register<T>(name);
        Binder bind = [](Component& c, const std::string& file, BindCache* cache) {
            BindLayout(static_cast<T&>(c), c.gameObject(), file, cache);
        };
        byName_.at(name).bind = bind;
        binders_.insert_or_assign(std::type_index(typeid(T)), bind);
    }
    // What adds the named component, or null when the name is not registered.
    Adder AdderOf(const std::string& name) const {
        auto it = byName_.find(name);
        return it == byName_.end() ? nullptr : it->second.add;
    }
    // The binder of a name registered as bound, or null.
    Binder BinderOf(const std::string& name) const {
        auto it = byName_.find(name);
        return it == byName_.end() ? nullptr : it->second.bind;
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
        Adder add;
        std::type_index type;
        Binder bind;
    };
    std::map<std::string, Entry> byName_;
    std::map<std::type_index, std::string> byType_;
    std::map<std::type_index, Binder> binders_;
};

}  // namespace corvane::platform
