// Binding by name: a screen class says once, next to its fields, which widget of its layout fills
// which field, and the loader fills them all or refuses with a message naming the layout, the widget
// and the field.
//
//   template <> struct platform::LayoutBindings<StationPanel> {
//       static constexpr const char* kClass = "StationPanel";
//       static constexpr auto list = std::tuple{CORVANE_BIND(StationPanel, startBtn),      // widget "startBtn"
//                                               CORVANE_BIND_AS(StationPanel, stars, "Star#")};  // Star0, Star1, ...
//   };
//
// A field is a Ref<T> (T a component, GameObject, Transform or RectTransform) or a vector of them. A
// widget is named by its name (which must then be unique below the scope), by a path "Box/Title"
// ("./name" for a child of the scope), or "." for the scope itself; a name ending in '#' fills a
// vector from the widgets numbered 0, 1, ... (or 1, 2, ... when there is no 0; at least one). One
// widget may fill several fields (its image and its button); no field is listed twice.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Transform.h"
#include "platform/ui/LayoutError.h"

namespace corvane::platform {

class Button;
class Image;
class RawImage;
class Text;
class Toggle;
class Slider;
class Scrollbar;
class ScrollRect;
class RectTransform;

template <class C, class F>
struct WidgetBinding {
    using Class = C;
    using Field = F;
    std::string_view widget;
    std::string_view field;
    F C::*member;
};

// A widget whose child at `index` the class reads by its place (not by a field): that child must carry
// a T. `widget` may be a numbered list "Slot#".
template <class C, class T>
struct ChildKind {
    using Kind = T;
    std::string_view widget;
    int index;
};

// Specialised next to every screen class that is built from a layout: `list` (the fields) and, where
// the class reads children by their place, `children` (ChildKind entries).
template <class C>
struct LayoutBindings;

template <class C>
concept BoundScreen = requires { LayoutBindings<C>::list; };

#define CORVANE_BIND(C, m) ::corvane::platform::WidgetBinding<C, decltype(C::m)>{#m, #m, &C::m}
#define CORVANE_CHILD(C, widget, index, T) ::corvane::platform::ChildKind<C, T>{widget, index}
#define CORVANE_BIND_AS(C, m, widget) ::corvane::platform::WidgetBinding<C, decltype(C::m)>{widget, #m, &C::m}

// Where a class's bindings landed the first time it was bound in a tree built from one document: for
// each widget, its child indices from the scope and its name. Trees built later from the same document
// have the same shape, so the widgets are found again by walking the indices instead of searching by
// name; a widget that is not where it was (a model placed in the tree changed) sends that build back
// to the search, which records the places afresh.
struct BindCache {
    struct Place {
        std::vector<uint16_t> steps;  // child indices from the scope
        std::string name;             // the widget's name, checked when it is found again
        // For a component field: where the component stood on its widget and its exact type, so it is
        // taken again without a search through the widget's components.
        int component = -1;
        const std::type_info* type = nullptr;
    };
    bool ready = false;
    std::vector<Place> places;                          // every bound widget, binding by binding
    std::vector<std::pair<uint16_t, uint16_t>> ranges;  // per binding: first place, count
};

namespace layoutbind {

template <class F>
struct FieldTraits {
    static constexpr bool kSupported = false;
};
template <class T>
struct FieldTraits<Ref<T>> {
    static constexpr bool kSupported = true;
    static constexpr bool kList = false;
    using Target = T;
};
template <class T>
struct FieldTraits<std::vector<Ref<T>>> {
    static constexpr bool kSupported = true;
    static constexpr bool kList = true;
    using Target = T;
};

// What a layout calls the widget kind a field wants, for the messages.
template <class T>
constexpr const char* KindName() {
    if constexpr (std::is_same_v<T, Button>) return "button";
    else if constexpr (std::is_same_v<T, Image>) return "image";
    else if constexpr (std::is_same_v<T, RawImage>) return "rawImage";
    else if constexpr (std::is_same_v<T, Text>) return "text";
    else if constexpr (std::is_same_v<T, Toggle>) return "toggle";
    else if constexpr (std::is_same_v<T, Slider>) return "slider";
    else if constexpr (std::is_same_v<T, Scrollbar>) return "scrollbar";
    else if constexpr (std::is_same_v<T, ScrollRect>) return "scrollView";
    else return "component";
}

// The widget's path from the scope, for messages.
inline std::string PathBelow(const Transform* scope, const Transform* t) {
    std::string p;
    for (; t && t != scope; t = t->parent()) p = t->gameObject()->name() + (p.empty() ? "" : "/" + p);
    return p;
}

// Every widget below (and including) `scope` named `name`, depth first.
inline void Named(Transform* t, std::string_view name, std::vector<Transform*>& out) {
    if (t->gameObject()->name() == name) out.push_back(t);
    for (int i = 0; i < t->childCount(); ++i) Named(t->GetChild(i), name, out);
}

// The widget a binding names, or null when there is none; throws when a bare name is not unique.
inline Transform* Find(Transform* scope, std::string_view widget, const std::string& file, const std::string& scopePath,
                       const std::string& member) {
    if (widget == ".") return scope;
    if (widget.substr(0, 2) == "./") return scope->Find(std::string(widget.substr(2)));
    if (widget.find('/') != std::string_view::npos) return scope->Find(std::string(widget));
    std::vector<Transform*> found;
    Named(scope, widget, found);
    if (found.size() > 1)
        throw LayoutError(file, scopePath, member,
                          "widget name \"" + std::string(widget) + "\" is not unique (" + PathBelow(scope, found[0]) + ", " +
                              PathBelow(scope, found[1]) + "): name it by its path");
    return found.empty() ? nullptr : found[0];
}

template <class T>
T* Take(Transform* t) {
    if constexpr (std::is_same_v<T, GameObject>) return t->gameObject();
    else if constexpr (std::is_base_of_v<Transform, T>) return dynamic_cast<T*>(t);
    else return t->gameObject()->GetComponent<T>();
}

// Take<T> from a remembered place: the component where it stood, when it is still of that exact type.
template <class T>
T* TakeAgain(Transform* t, const BindCache::Place& place) {
    if constexpr (std::is_same_v<T, GameObject> || std::is_base_of_v<Transform, T>) {
        return Take<T>(t);
    } else {
        const auto& all = t->gameObject()->components();
        if (place.component < 0 || size_t(place.component) >= all.size()) return nullptr;
        Component* c = all[size_t(place.component)].get();
        if (!place.type || typeid(*c) != *place.type || c->IsDestroying()) return nullptr;
        return static_cast<T*>(c);
    }
}

// Remembers where on its widget the component a field took stands.
template <class T>
void RecordComponent(Transform* t, BindCache::Place& place) {
    if constexpr (!std::is_same_v<T, GameObject> && !std::is_base_of_v<Transform, T>) {
        T* got = Take<T>(t);
        const auto& all = t->gameObject()->components();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].get() == got) {
                place.component = int(i);
                place.type = &typeid(*all[i]);
            }
    }
}

template <class T>
T* One(Transform* scope, std::string_view widget, const std::string& file, const std::string& scopePath,
       const std::string& member) {
    Transform* t = Find(scope, widget, file, scopePath, member);
    if (!t) throw LayoutError(file, scopePath, member, "no widget \"" + std::string(widget) + "\" for this field");
    T* got = Take<T>(t);
    if (!got)
        throw LayoutError(file, scopePath + "/" + PathBelow(scope, t), member,
                          std::string("this widget has no ") + KindName<T>() + ", which the field needs");
    return got;
}

// The widgets a binding names: one, or every numbered one of a "Name#" list (from 0, else from 1).
inline std::vector<Transform*> All(Transform* scope, std::string_view widget, const std::string& file,
                                   const std::string& scopePath, const std::string& member) {
    std::vector<Transform*> out;
    if (widget.empty() || widget.back() != '#') {
        if (Transform* t = Find(scope, widget, file, scopePath, member)) out.push_back(t);
        return out;
    }
    const std::string stem(widget.substr(0, widget.size() - 1));
    const int first = Find(scope, stem + "0", file, scopePath, member) ? 0 : 1;
    for (int k = first;; ++k) {
        Transform* t = Find(scope, stem + std::to_string(k), file, scopePath, member);
        if (!t) break;
        out.push_back(t);
    }
    return out;
}

}  // namespace layoutbind


namespace layoutbind {

inline bool Record(Transform* scope, Transform* t, BindCache::Place& out) {
    out.steps.clear();
    for (; t && t != scope; t = t->parent()) {
        const int i = t->GetSiblingIndex();
        if (i > 0xFFFF) return false;
        out.steps.push_back(uint16_t(i));
    }
    if (t != scope) return false;
    std::reverse(out.steps.begin(), out.steps.end());
    return true;
}

inline Transform* Walk(Transform* scope, const BindCache::Place& p) {
    Transform* t = scope;
    for (uint16_t i : p.steps) {
        if (int(i) >= t->childCount()) return nullptr;
        t = t->GetChild(i);
    }
    return t;
}

}  // namespace layoutbind

// True when no field is listed twice (a field's name is its own spelling, so distinct names are
// distinct fields).
template <BoundScreen C>
constexpr bool ListsNoBindingTwice() {
    constexpr auto& list = LayoutBindings<C>::list;
    constexpr std::size_t n = std::tuple_size_v<std::decay_t<decltype(list)>>;
    std::string_view fields[n > 0 ? n : 1] = {};
    std::size_t i = 0;
    std::apply([&](const auto&... b) { ((fields[i++] = b.field), ...); }, list);
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = a + 1; b < n; ++b)
            if (fields[a] == fields[b]) return false;
    return true;
}

namespace layoutbind {

// Fills the fields from the places a cache holds; false (fields half filled) when a widget is not
// where it was or no longer has the kind its field needs.
template <BoundScreen C>
bool Replay(C& target, GameObject* scope, const BindCache& cache) {
    constexpr std::size_t n = std::tuple_size_v<std::decay_t<decltype(LayoutBindings<C>::list)>>;
    if (cache.ranges.size() != n) return false;
    std::size_t k = 0;
    bool ok = true;
    std::apply(
        [&](const auto&... b) {
            auto one = [&](const auto& binding) {
                const auto [first, count] = cache.ranges[k++];
                if (!ok) return;
                using F = typename std::decay_t<decltype(binding)>::Field;
                using Traits = FieldTraits<F>;
                using T = typename Traits::Target;
                auto take = [&](std::size_t i) -> T* {
                    const BindCache::Place& place = cache.places[i];
                    Transform* t = Walk(scope->transform(), place);
                    if (!t || t->gameObject()->name() != place.name) return nullptr;
                    return TakeAgain<T>(t, place);
                };
                if constexpr (Traits::kList) {
                    auto& out = target.*(binding.member);
                    out.clear();
                    for (std::size_t i = first; i < std::size_t(first) + count && ok; ++i) {
                        T* got = take(i);
                        if (got) out.emplace_back(got);
                        else ok = false;
                    }
                } else {
                    T* got = count == 1 ? take(first) : nullptr;
                    if (got) target.*(binding.member) = got;
                    else ok = false;
                }
            };
            (one(b), ...);
        },
        LayoutBindings<C>::list);
    return ok;
}

}  // namespace layoutbind

// Fills every listed field of `target` from the widgets below `scope` (a layout's root, or the widget
// the target sits on). `file` names the layout in the messages. With a cache, the places found are
// kept there and later trees of the same shape are filled from them without searching.
template <BoundScreen C>
void BindLayout(C& target, GameObject* scope, const std::string& file, BindCache* cache = nullptr) {
    static_assert(ListsNoBindingTwice<C>(), "a field or a widget is listed twice");
    if (cache && cache->ready && layoutbind::Replay(target, scope, *cache)) return;
    const std::string scopePath = scope->name();
    std::vector<std::vector<Transform*>> found;  // per binding, the widgets that filled it
    std::vector<void (*)(Transform*, BindCache::Place&)> recorders;  // per binding, how its component is remembered
    std::apply(
        [&](const auto&... b) {
            auto one = [&](const auto& binding) {
                using F = typename std::decay_t<decltype(binding)>::Field;
                using Traits = layoutbind::FieldTraits<F>;
                static_assert(Traits::kSupported, "a bound field is a Ref<T> or a std::vector<Ref<T>>");
                using T = typename Traits::Target;
                const std::string member = std::string(LayoutBindings<C>::kClass) + "::" + std::string(binding.field);
                std::vector<Transform*>& mine = found.emplace_back();
                recorders.push_back(&layoutbind::RecordComponent<T>);
                if constexpr (Traits::kList) {
                    std::string_view w = binding.widget;
                    if (w.empty() || w.back() != '#')
                        throw LayoutError(file, scopePath, member, "a list field names its widgets as \"Name#\"");
                    const std::string stem(w.substr(0, w.size() - 1));
                    auto& out = target.*(binding.member);
                    out.clear();
                    for (Transform* t : layoutbind::All(scope->transform(), w, file, scopePath, member)) {
                        out.emplace_back(layoutbind::One<T>(scope->transform(), layoutbind::PathBelow(scope->transform(), t), file, scopePath, member));
                        mine.push_back(t);
                    }
                    if (out.empty()) throw LayoutError(file, scopePath, member, "no widget \"" + stem + "0\" or \"" + stem + "1\" for this field");
                } else {
                    T* got = layoutbind::One<T>(scope->transform(), binding.widget, file, scopePath, member);
                    target.*(binding.member) = got;
                    mine.push_back(layoutbind::Find(scope->transform(), binding.widget, file, scopePath, member));
                }
            };
            (one(b), ...);
        },
        LayoutBindings<C>::list);
    if constexpr (requires { LayoutBindings<C>::children; }) {
        std::apply(
            [&](const auto&... rule) {
                auto one = [&](const auto& r) {
                    using T = typename std::decay_t<decltype(r)>::Kind;
                    const std::string member = std::string(LayoutBindings<C>::kClass) + " reads child " + std::to_string(r.index);
                    auto widgets = layoutbind::All(scope->transform(), r.widget, file, scopePath, member);
                    if (widgets.empty()) throw LayoutError(file, scopePath, member, "no widget \"" + std::string(r.widget) + "\"");
                    for (Transform* w : widgets) {
                        const std::string where = scopePath + "/" + layoutbind::PathBelow(scope->transform(), w);
                        if (w->childCount() <= r.index)
                            throw LayoutError(file, where, member, "this widget needs a child at place " + std::to_string(r.index));
                        if (!layoutbind::Take<T>(w->GetChild(r.index)))
                            throw LayoutError(file, where, member,
                                              std::string("its child at place ") + std::to_string(r.index) + " must be a " +
                                                  layoutbind::KindName<T>() + " (the screen reads it by its place)");
                    }
                };
                (one(rule), ...);
            },
            LayoutBindings<C>::children);
    }
    if (!cache) return;
    // Everything bound and every child rule held: keep the places for the next tree of this shape.
    BindCache fresh;
    for (size_t k = 0; k < found.size(); ++k) {
        fresh.ranges.emplace_back(uint16_t(fresh.places.size()), uint16_t(found[k].size()));
        for (Transform* t : found[k]) {
            BindCache::Place& place = fresh.places.emplace_back();
            if (!t || !layoutbind::Record(scope->transform(), t, place)) return;
            place.name = t->gameObject()->name();
            recorders[k](t, place);
        }
    }
    fresh.ready = true;
    *cache = std::move(fresh);
}

}  // namespace corvane::platform
