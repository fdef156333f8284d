// Components a model document may put on a part by name ({"type": "Enemy"}), with the settings each
// takes. The engine's own (colliders, camera, animator, world canvas, text, image) are there from the
// start; whoever owns a game component registers it under the name the documents use, saying which
// settings it reads, so a document naming an unknown component or setting is refused when it is read.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/render/ModelParams.h"

namespace corvane::platform {


class ModelComponents {
public:
    struct Setting {
        std::string name;
        ModelParams::Kind kind;
        bool required = false;
        std::vector<std::string> choices;  // for a Text setting: the words it may be (empty: any)
    };
    using Adder = std::function<void(GameObject*, const ModelParams&)>;

    ModelComponents();

    void Register(const std::string& name, std::vector<Setting> settings, Adder add);
    // A component with no settings: it is added as it is.
    template <class T>
    void Register(const std::string& name) {
        Register(name, {}, [](GameObject* go, const ModelParams&) { go->AddComponent<T>(); });
    }

    bool Contains(const std::string& name) const { return entries_.count(name) != 0; }
    // The declared settings of a registered component (null when unknown).
    const std::vector<Setting>* SettingsOf(const std::string& name) const;
    void Add(const std::string& name, GameObject* go, const ModelParams& params) const;

private:
    struct Entry {
        std::vector<Setting> settings;
        Adder add;
    };
    std::map<std::string, Entry> entries_;
};

}  // namespace corvane::platform
