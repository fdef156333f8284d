// One 3D model described as data: a tree of parts read from a JSON document, checked when it is read
// and built into objects as often as asked. Meshes and materials are made once, when the document is
// read, and shared by every instance (a renderer copies its material before changing it).
//
//   { "palette": { "body": "#4fc45a" },
//     "materials": { "figure": { "shader": "lit", "floats": { "_AlbedoIntensity": 2 } } },
//     "meshes": { "figure": { "shade": 0.5, "parts": [
//         { "shape": "sphere", "radius": 0.3, "pos": [0, 0.28, 0], "scale": [1, 0.85, 1], "color": "body" },
//         { "include": "parts/eyes_low" } ] } },
//     "root": { "name": "Monster_Slime", "layer": "Enemy",
//       "components": [ { "type": "BoxCollider", "size": [0.6, 1, 0.5], "center": [0, 0.5, 0] }, { "type": "Enemy" } ],
//       "children": [ { "name": "Body", "mesh": "figure", "material": "figure",
//                       "components": [ { "type": "IdleBob", "height": 0.06 } ] } ] } }
//
// A part has a name, "active", "layer" (a name of the engine's layer table), "pos", "rot" (Euler
// degrees), "scale", "rect" (a rectangle transform: true, or { "size": [w, h] } or { "stretch": true }),
// "mesh" and "material" (names from the document's tables), "components" (named, with their settings)
// and "children". A mesh is one shape ({ "shape": "ring", "inner": 0.3, "outer": 0.42, "segments": 40 })
// or a list of placed, coloured shapes joined into one ("parts"; "include" takes the parts list of a
// file under models/parts/, moved by its "pos"; "repeat" lays a shape out several times; "bothSides"
// adds its back face; "shade" darkens). Shapes: box (size), sphere (radius, segments, rings), capsule
// and cylinder (radius, height, segments), cone (radius, height, segments; point up), ring (inner,
// outer, segments), quad (size [w, h]) and bar (from, to, width: a box between two points). Colours are "#RRGGBB", "#RRGGBBAA", [r, g, b(, a)] or a palette name.
// Anything unknown or mistyped is refused with a ModelError naming the file, the part and the member.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Math.h"
#include "platform/render/ModelComponents.h"
#include "platform/render/ModelParams.h"

namespace corvane::platform {

class GameObject;
class Material;
class Mesh;
class Transform;

class ModelDocument {
public:
    // The parts list of an included file by its key ("parts/eyes"), and the file name to show; throws
    // ModelError when there is none.
    using IncludeReader = std::function<const nlohmann::ordered_json&(const std::string& key, std::string& file)>;

    // Reads and checks the document; throws ModelError.
    static std::shared_ptr<const ModelDocument> Parse(const std::string& text, const std::string& file,
                                                      const ModelComponents& components, const IncludeReader& includes);

    // Builds the tree under `parent` (or at the top); `wire` (what the owner fills from the tree) runs
    // next, and then the root becomes active as the document asks, so components wake with the whole
    // tree in place and wired.
    GameObject* Build(Transform* parent = nullptr, const std::function<void(GameObject*)>& wire = {}) const;
    const std::string& file() const { return file_; }
    const std::string& rootName() const { return root_.name; }

private:
    struct Use {
        std::string type;
        ModelParams params;
    };
    struct Node {
        std::string name, path;
        bool active = true;
        int layer = -1;
        bool hasPos = false, hasRot = false, hasScale = false;
        Vector3 pos{}, rot{}, scale = Vector3::one();
        bool rect = false, stretch = false, hasSize = false;
        Vector2 size{};
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
        std::vector<Use> uses;
        std::vector<Node> children;
    };
    friend class ModelReader;

    GameObject* BuildNode(const Node& node, Transform* parent) const;

    std::string file_;
    const ModelComponents* components_ = nullptr;
    Node root_;
};

}  // namespace corvane::platform
