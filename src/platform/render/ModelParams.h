// The settings a model document gives one named component ({"type": "IdleBob", "height": 0.03}), read
// and checked against what the component's owner declared when it registered it.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/Math.h"

namespace corvane::platform {

class ModelParams {
public:
    enum class Kind : uint8_t { Number, Whole, Flag, Text, Pair, Triple, Colour, Keys };
    using Keys = std::vector<std::pair<float, Vector3>>;  // [[time, [x, y, z]], ...], times rising
    using Value = std::variant<float, int, bool, std::string, Vector2, Vector3, Color, Keys>;

    void Set(const std::string& name, Value v) { values_.insert_or_assign(name, std::move(v)); }
    bool Has(const std::string& name) const { return values_.count(name) != 0; }

    // The value of a declared setting, or `fallback` when the document leaves it out.
    float Number(const std::string& name, float fallback = 0) const { return Get(name, fallback); }
    int Whole(const std::string& name, int fallback = 0) const { return Get(name, fallback); }
    bool Flag(const std::string& name, bool fallback = false) const { return Get(name, fallback); }
    std::string Text(const std::string& name, const std::string& fallback = {}) const { return Get(name, fallback); }
    Vector2 Pair(const std::string& name, Vector2 fallback = {}) const { return Get(name, fallback); }
    Vector3 Triple(const std::string& name, Vector3 fallback = {}) const { return Get(name, fallback); }
    Color Colour(const std::string& name, Color fallback = Color::white()) const { return Get(name, fallback); }
    Keys KeysOf(const std::string& name) const { return Get(name, Keys{}); }

private:
    template <class T>
    T Get(const std::string& name, T fallback) const {
        auto it = values_.find(name);
        if (it == values_.end()) return fallback;
        if (const T* v = std::get_if<T>(&it->second)) return *v;
        return fallback;
    }
    std::map<std::string, Value> values_;
};

}  // namespace corvane::platform
