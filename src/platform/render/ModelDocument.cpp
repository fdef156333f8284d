/*
 * Parses a JSON model into a tree of nodes once, then builds game objects from that tree as often
 * as asked. Parsing resolves every mesh, material, layer and component name and throws ModelError
 * at the first fault, so building works from finished values and never looks at the JSON.
 * ModelReader reads the palette, materials, meshes and root in that order, because each section
 * may use names from earlier ones. Objects built from one document share its meshes and materials.
 * The component registry is kept by pointer and used again at build time, so it must outlive the
 * document.
 */
#include "platform/render/ModelDocument.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelError.h"
#include "platform/ui/LayoutStyles.h"
#include "platform/ui/RectTransform.h"

namespace corvane::platform {

using Json = nlohmann::ordered_json;

namespace {

constexpr int kIncludeDepth = 8;  // deeper than any sane model; stops a file that includes itself

// Angles are in degrees, as everywhere in a document.
Matrix4x4 Place(Vector3 pos, Vector3 euler, Vector3 scale) {
    return Matrix4x4::TRS(pos, Quaternion::Euler(euler), scale);
}

}  // namespace

// Reads a document's members, remembering which it has consumed so anything left over is refused.
class ModelReader {
public:
    // Components and includes are held by reference, so a reader must not outlive the call that
    // supplied them; Parse uses it as a temporary. The file name is a copy because AddParts
    // changes it during includes.
    ModelReader(std::string file, const ModelComponents& components, const ModelDocument::IncludeReader& includes)
        : file_(std::move(file)), components_(components), includes_(includes) {}

    // The order of the sections matters: materials and meshes look colours up in the palette, and
    // nodes look up meshes and materials. The order in which the document writes them does not.
    void Read(const Json& doc, ModelDocument& out) {
        if (!doc.is_object()) Fail("", "", "expected an object with \"root\"");
        Only(doc, {"palette", "materials", "meshes", "root"}, "", "");
        if (auto it = doc.find("palette"); it != doc.end()) {
            if (!it->is_object()) Fail("", "palette", "expected an object of colours");
            // Names are turned off here, so a palette entry must be a literal colour and cannot
            // refer to another entry.
            for (auto c = it->begin(); c != it->end(); ++c) palette_[c.key()] = ColourOf(*c, "palette." + c.key(), false);
        }
        if (auto it = doc.find("materials"); it != doc.end()) {
            if (!it->is_object()) Fail("", "materials", "expected an object of materials");
            for (auto m = it->begin(); m != it->end(); ++m) materials_[m.key()] = MaterialOf(*m, "materials." + m.key());
        }
        if (auto it = doc.find("meshes"); it != doc.end()) {
            if (!it->is_object()) Fail("", "meshes", "expected an object of meshes");
            // The key is passed along as the name of a mesh built from parts that gives none of
            // its own.
            for (auto m = it->begin(); m != it->end(); ++m) meshes_[m.key()] = MeshOf(*m, m.key(), "meshes." + m.key());
        }
        auto root = doc.find("root");
        if (root == doc.end()) Fail("", "root", "missing");
        ReadNode(*root, "", out.root_);
    }

private:
    // Always throws, which is why callers use a value straight after their check and why some
    // functions end in Fail with no return. The error names whatever file_ holds at that moment.
    [[noreturn]] void Fail(const std::string& part, const std::string& member, const std::string& what) const {
        throw ModelError(file_, part, member, what);
    }
    // Refuses the first member that is not in the known list, so a misspelt optional member is an
    // error instead of being silently ignored. The path `at` is empty at the top of the document
    // or of a part, where the key alone is reported.
    void Only(const Json& o, std::initializer_list<const char*> known, const std::string& part, const std::string& at) const {
        for (auto it = o.begin(); it != o.end(); ++it)
            if (std::none_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; }))
                Fail(part, Join(at, it.key()), "unknown member");
    }
    static std::string Join(const std::string& at, const std::string& key) { return at.empty() ? key : at + "." + key; }

    float Number(const Json& v, const std::string& part, const std::string& m) const {
        if (!v.is_number()) Fail(part, m, "expected a number");
        return v.get<float>();
    }
    // The test is on the value after narrowing to float, so a positive number too small for a
    // float is refused along with zero. Writing it as !(f > 0) would also catch a NaN.
    float Positive(const Json& v, const std::string& part, const std::string& m) const {
        const float f = Number(v, part, m);
        if (!(f > 0)) Fail(part, m, "expected a number above 0");
        return f;
    }
    // Goes by how the number is written: 3 is accepted, but 3.0 is stored as a floating-point
    // number by the JSON parser and refused.
    int Whole(const Json& v, const std::string& part, const std::string& m) const {
        if (!v.is_number_integer()) Fail(part, m, "expected a whole number");
        return v.get<int>();
    }
    bool Flag(const Json& v, const std::string& part, const std::string& m) const {
        if (!v.is_boolean()) Fail(part, m, "expected true or false");
        return v.get<bool>();
    }
    // An empty string is refused too, so names of parts, meshes and components are never empty.
    std::string Text(const Json& v, const std::string& part, const std::string& m) const {
        if (!v.is_string() || v.get<std::string>().empty()) Fail(part, m, "expected a non-empty string");
        return v.get<std::string>();
    }
    Vector2 Pair(const Json& v, const std::string& part, const std::string& m) const {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) Fail(part, m, "expected [x, y]");
        return {v[0].get<float>(), v[1].get<float>()};
    }
    Vector3 Triple(const Json& v, const std::string& part, const std::string& m) const {
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            Fail(part, m, "expected [x, y, z]");
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }
    // Tries a list first, then a hex string, then a palette name. Hex wins over the palette, so a
    // palette key that itself parses as hex can never be reached. List values are taken as
    // written, without clamping, and three numbers get an alpha of 1: [1, 0.5, 0] becomes (1, 0.5,
    // 0, 1).
    Color ColourOf(const Json& v, const std::string& m, bool named = true, const std::string& part = "") const {
        if (v.is_array() && (v.size() == 3 || v.size() == 4) &&
            std::all_of(v.begin(), v.end(), [](const Json& x) { return x.is_number(); }))
            return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
        if (v.is_string()) {
            const std::string s = v.get<std::string>();
            if (auto c = LayoutStyles::ParseHex(s)) return *c;
            if (named)
                if (auto it = palette_.find(s); it != palette_.end()) return it->second;
            // A leading # shows that hex was meant, so the message speaks of a malformed colour
            // and not of a missing palette entry.
            Fail(part, m, !s.empty() && s[0] == '#' ? "malformed colour \"" + s + "\"" : "unknown palette colour \"" + s + "\"");
        }
        Fail(part, m, "expected a colour \"#RRGGBB\", \"#RRGGBBAA\", [r, g, b(, a)] or a palette name");
    }

    // Makes one material for each entry of the section; parts naming it share that object. Without
    // members it is lit and white.
    std::shared_ptr<Material> MaterialOf(const Json& v, const std::string& at) {
        if (!v.is_object()) Fail("", at, "expected an object");
        Only(v, {"shader", "color", "floats"}, "", at);
        ShaderKind kind = ShaderKind::Lit;
        if (auto it = v.find("shader"); it != v.end()) {
            const std::string s = Text(*it, "", at + ".shader");
            if (s == "lit") kind = ShaderKind::Lit;
            else if (s == "unlit") kind = ShaderKind::Unlit;
            else if (s == "additive") kind = ShaderKind::Additive;
            else Fail("", at + ".shader", "unknown shader \"" + s + "\" (lit, unlit or additive)");
        }
        Color colour = Color::white();
        if (auto it = v.find("color"); it != v.end()) colour = ColourOf(*it, at + ".color");
        auto material = Material::Create(kind, colour);
        if (auto it = v.find("floats"); it != v.end()) {
            if (!it->is_object()) Fail("", at + ".floats", "expected an object of numbers");
            // Float names are not checked against the shader; each one is handed to the material
            // as it stands.
            for (auto f = it->begin(); f != it->end(); ++f) material->SetFloat(f.key(), Number(*f, "", at + ".floats." + f.key()));
        }
        return material;
    }

    // One procedural shape from its sizes; `keys` names the members the shape consumed.
    std::shared_ptr<Mesh> ShapeOf(const Json& v, const std::string& at, std::set<std::string>& keys) const {
        // A missing shape is replaced by a null value, which Text refuses, so the caller need not
        // check for it.
        const std::string shape = Text(v.contains("shape") ? v["shape"] : Json(), "", at + ".shape");
        // Records the key before checking it. The caller compares the recorded keys with the
        // members actually written and refuses the rest, so every member a shape reads has to go
        // into keys.
        auto need = [&](const char* k) {
            keys.insert(k);
            if (!v.contains(k)) Fail("", at + "." + k, "missing (a " + shape + " needs it)");
            return Positive(v[k], "", at + "." + k);
        };
        // Used for segments and rings, where fewer than 3 are refused. An absent member yields the
        // fallback but still counts as known.
        auto count = [&](const char* k, int fallback) {
            keys.insert(k);
            auto it = v.find(k);
            if (it == v.end()) return fallback;
            const int n = Whole(*it, "", at + "." + k);
            if (n < 3) Fail("", at + "." + k, "expected at least 3");
            return n;
        };
        keys.insert("shape");
        if (shape == "box") {
            keys.insert("size");
            if (!v.contains("size")) Fail("", at + ".size", "missing (a box needs it)");
            return Mesh::Box(Triple(v["size"], "", at + ".size"));
        }
        if (shape == "sphere") return Mesh::Sphere(need("radius"), count("segments", 16), count("rings", 12));
        if (shape == "capsule") return Mesh::Capsule(need("radius"), need("height"), count("segments", 16));
        if (shape == "cylinder") return Mesh::Cylinder(need("radius"), need("height"), count("segments", 16));
        if (shape == "cone") return Mesh::Cone(need("radius"), need("height"), count("segments", 16));
        if (shape == "ring") {
            keys.insert("inner");
            const float inner = v.contains("inner") ? Number(v["inner"], "", at + ".inner") : 0.0f;
            const float outer = need("outer");
            // The inner radius must lie strictly inside the outer one: 0.4 within 0.5 passes, 0.5
            // within 0.5 does not. Left out, it is 0.
            if (inner < 0 || inner >= outer) Fail("", at + ".inner", "expected 0 up to below the outer radius");
            return Mesh::Ring(inner, outer, count("segments", 32));
        }
        if (shape == "quad") {
            keys.insert("size");
            if (!v.contains("size")) Fail("", at + ".size", "missing (a quad needs it)");
            return Mesh::Quad(Pair(v["size"], "", at + ".size"));
        }
        // A bar is built by AddParts from its two end points, so it is accepted only as an entry
        // of a parts list.
        Fail("", at + ".shape", "unknown shape \"" + shape + "\" (box, sphere, capsule, cylinder, cone, ring, quad or bar)");
    }

    // Appends every shape of a list to one builder, so the whole mesh ends up as a single Mesh. An
    // include calls this again with the included list, passing on the shade and the summed offset;
    // depth counts how many includes lie above.
    void AddParts(MeshBuilder& b, const Json& list, const std::string& at, float shade, int depth, Vector3 offset = {}) {
        if (!list.is_array()) Fail("", at, "expected a list of shapes");
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& p = list[i];
            const std::string pat = at + "[" + std::to_string(i) + "]";
            if (!p.is_object()) Fail("", pat, "expected an object");
            if (auto inc = p.find("include"); inc != p.end()) {
                // An include can be moved but not turned, scaled or tinted; any other member is
                // refused.
                Only(p, {"include", "pos"}, "", pat);
                // Offsets add up through nested includes: one at [0, 0, 2] whose file includes
                // another at [0, 1, 0] puts the inner shapes at [0, 1, 2] plus their own pos.
                const Vector3 shift = offset + (p.contains("pos") ? Triple(p["pos"], "", pat + ".pos") : Vector3{});
                // The document's own list is at depth 0, so includes may nest eight deep; a list
                // at depth 8 may hold shapes but no further include. Checking before the reader is
                // called is what ends a cycle.
                if (depth >= kIncludeDepth) Fail("", pat + ".include", "includes nest too deep (does a file include itself?)");
                const std::string key = Text(*inc, "", pat + ".include");
                std::string shown;
                // The included list is still being walked when nested includes call the reader
                // again, so a reader that returns a reference into a cache must keep earlier
                // entries in place. Called before file_ changes, it can throw without leaving the
                // wrong name behind.
                const Json& included = includes_(key, shown);
                // Errors inside the included list name its file.
                const std::string mine = file_;
                // Fail takes the file name from this field, so it is switched for the nested list
                // and put back on both the normal and the failing way out.
                file_ = shown;
                try {
                    if (!included.is_object() || !included.contains("parts")) Fail("", "parts", "missing: a parts file holds { \"parts\": [...] }");
                    Only(included, {"parts"}, "", "");
                    AddParts(b, included["parts"], "parts", shade, depth + 1, shift);
                } catch (const ModelError& e) {
                    file_ = mine;
                    // The fault may be the including document's (a palette colour it lacks): name both.
                    if (e.reason().find("(included by ") != std::string::npos) throw;
                    // Only the nearest includer is added. If a includes b and b includes c, a
                    // fault in c is reported as c (included by b), and the handler for a finds the
                    // phrase and rethrows unchanged.
                    throw ModelError(e.file(), e.part(), e.member(), e.reason() + " (included by " + mine + ")");
                }
                file_ = mine;
                continue;
            }
            // Starts with the members every shape may have; the bar branch or ShapeOf adds its
            // own, and the loop below refuses whatever is left.
            std::set<std::string> keys = {"pos", "rot", "scale", "color", "shade", "bothSides", "repeat"};
            std::shared_ptr<Mesh> shape;
            Vector3 pos{}, rot{}, scale = Vector3::one();
            // The type is tested before the value is read, since get would throw the JSON
            // library's own error on a non-string. Such a shape goes on to ShapeOf, which reports
            // it as a ModelError.
            if (p.contains("shape") && p["shape"].is_string() && p["shape"].get<std::string>() == "bar") {
                // A box of `width` from one point to another in the x-y plane (a bolt's segment).
                keys.insert({"shape", "from", "to", "width"});
                for (const char* k : {"from", "to", "width"})
                    if (!p.contains(k)) Fail("", pat + "." + k, "missing (a bar needs it)");
                const Vector3 from = Triple(p["from"], "", pat + ".from"), to = Triple(p["to"], "", pat + ".to");
                const float width = Positive(p["width"], "", pat + ".width");
                const Vector3 d = to - from;
                // The box is as long as the segment along y and is placed by its centre, hence the
                // midpoint. From [0, 0, 0] to [2, 0, 0] gives length 2, pos [1, 0, 0] and a turn
                // of -90 degrees about z, which lays +y onto +x. The turn uses only x and y, so
                // both ends need the same z.
                shape = Mesh::Box({width, d.magnitude(), width});
                pos = (from + to) * 0.5f;
                rot = {0, 0, -Mathf::Atan2(d.x, d.y) * kRad2Deg};  // the box's y axis onto the segment
            } else {
                shape = ShapeOf(p, pat, keys);
            }
            for (auto it = p.begin(); it != p.end(); ++it)
                if (!keys.count(it.key())) Fail("", pat + "." + it.key(), "unknown member");
            // pos is added to what the shape has already set, so it shifts a bar from its
            // midpoint, whereas rot replaces the bar's computed turn. For other shapes both start
            // at zero.
            if (auto it = p.find("pos"); it != p.end()) pos = pos + Triple(*it, "", pat + ".pos");
            pos = pos + offset;
            if (auto it = p.find("rot"); it != p.end()) rot = Triple(*it, "", pat + ".rot");
            if (auto it = p.find("scale"); it != p.end()) scale = Triple(*it, "", pat + ".scale");
            Color colour = Color::white();
            if (auto it = p.find("color"); it != p.end()) colour = ColourOf(*it, pat + ".color");
            // Shades multiply and leave alpha alone: red 0.8 with a mesh shade of 0.5 and a shape
            // shade of 0.5 ends at 0.2. The mesh shade reaches included shapes as well. Results
            // are not clamped, so a shade above 1 brightens.
            Color tint{colour.r * shade, colour.g * shade, colour.b * shade, colour.a};
            if (auto it = p.find("shade"); it != p.end()) {
                const float f = Positive(*it, "", pat + ".shade");
                tint = {tint.r * f, tint.g * f, tint.b * f, tint.a};
            }
            const bool both = p.contains("bothSides") && Flag(p["bothSides"], "", pat + ".bothSides");
            int n = 1;
            Vector3 step{};
            if (auto it = p.find("repeat"); it != p.end()) {
                if (!it->is_object() || !it->contains("count") || !it->contains("step"))
                    Fail("", pat + ".repeat", "expected { \"count\": n, \"step\": [x, y, z] }");
                Only(*it, {"count", "step"}, "", pat + ".repeat");
                n = Whole((*it)["count"], "", pat + ".repeat.count");
                if (n < 1) Fail("", pat + ".repeat.count", "expected at least 1");
                step = Triple((*it)["step"], "", pat + ".repeat.step");
            }
            // The step is added to the position and is neither turned by rot nor stretched by
            // scale. A count of 3 with step [0, 0, 2] from [1, 0, 0] places copies at z 0, 2 and
            // 4.
            for (int k = 0; k < n; ++k) {
                const Matrix4x4 place = Place(pos + step * float(k), rot, scale);
                b.Add(*shape, place, tint);
                // The second copy is given a half turn about x in the shape's own space before
                // being placed, so it lands at the same spot facing the other way. With a count of
                // 3 the builder receives six shapes.
                if (both) b.Add(*shape, place * Place({}, {180, 0, 0}, Vector3::one()), tint);
            }
        }
    }

    // A mesh is either one shape written directly or a parts list. The direct form takes only the
    // members of its shape; pos, color, shade and name are refused there.
    std::shared_ptr<Mesh> MeshOf(const Json& v, const std::string& key, const std::string& at) {
        if (!v.is_object()) Fail("", at, "expected an object");
        if (!v.contains("parts")) {
            std::set<std::string> keys;
            auto mesh = ShapeOf(v, at, keys);
            for (auto it = v.begin(); it != v.end(); ++it)
                if (!keys.count(it.key())) Fail("", at + "." + it.key(), "unknown member");
            return mesh;
        }
        Only(v, {"name", "shade", "parts"}, "", at);
        const float shade = v.contains("shade") ? Positive(v["shade"], "", at + ".shade") : 1.0f;
        MeshBuilder b;
        AddParts(b, v["parts"], at + ".parts", shade, 0);
        // Catches an empty list, and includes that bring in nothing, before an empty mesh is
        // built.
        if (b.vertexCount() == 0) Fail("", at + ".parts", "no shapes");
        return b.Build(v.contains("name") ? Text(v["name"], "", at + ".name") : key);
    }

    // Checks one component entry against its declared settings. The type must be registered, since
    // the settings pointer is used without a null check; ReadNode makes sure of that. Only
    // settings the document wrote are stored, which is what lets adders tell an absent one with
    // Has and apply their own default.
    ModelParams ParamsOf(const Json& use, const std::string& type, const std::string& part, const std::string& at) const {
        const auto* settings = components_.SettingsOf(type);
        ModelParams params;
        for (auto it = use.begin(); it != use.end(); ++it) {
            if (it.key() == "type") continue;
            const std::string m = at + "." + it.key();
            auto s = std::find_if(settings->begin(), settings->end(), [&](const auto& x) { return x.name == it.key(); });
            if (s == settings->end()) Fail(part, m, "\"" + type + "\" has no setting \"" + it.key() + "\"");
            using K = ModelParams::Kind;
            switch (s->kind) {
                case K::Number: params.Set(s->name, Number(*it, part, m)); break;
                case K::Whole: params.Set(s->name, Whole(*it, part, m)); break;
                case K::Flag: params.Set(s->name, Flag(*it, part, m)); break;
                case K::Text: {
                    const std::string t = Text(*it, part, m);
                    // An empty choices list accepts any word. With choices declared, as for a
                    // Text's alignment, only an exact match passes.
                    if (!s->choices.empty() && std::find(s->choices.begin(), s->choices.end(), t) == s->choices.end())
                        Fail(part, m, "unknown value \"" + t + "\"");
                    params.Set(s->name, t);
                    break;
                }
                case K::Pair: params.Set(s->name, Pair(*it, part, m)); break;
                case K::Triple: params.Set(s->name, Triple(*it, part, m)); break;
                case K::Colour: params.Set(s->name, ColourOf(*it, m, true, part)); break;
                case K::Keys: {
                    if (!it->is_array() || it->empty()) Fail(part, m, "expected [[time, [x, y, z]], ...]");
                    ModelParams::Keys keys;
                    for (size_t k = 0; k < it->size(); ++k) {
                        const Json& key = (*it)[k];
                        const std::string km = m + "[" + std::to_string(k) + "]";
                        if (!key.is_array() || key.size() != 2) Fail(part, km, "expected [time, [x, y, z]]");
                        const float t = Number(key[0], part, km);
                        // Equal times are allowed and falling ones are not: 0, 0.5, 0.5, 1 passes,
                        // but 0.4 after 0.5 is refused.
                        if (!keys.empty() && t < keys.back().first) Fail(part, km, "times must not fall");
                        keys.emplace_back(t, Triple(key[1], part, km));
                    }
                    params.Set(s->name, std::move(keys));
                    break;
                }
            }
        }
        // Done after the loop, once everything written has been stored, so the order of the
        // members does not matter.
        for (const auto& s : *settings)
            if (s.required && !params.Has(s.name)) Fail(part, at + "." + s.name, "missing (\"" + type + "\" needs it)");
        return params;
    }

    // Fills a node in place and recurses into its children. The path joins the names from the root
    // down, such as Ship/Turret, and every later error on the part carries it; until the name is
    // known, errors name the parent instead.
    void ReadNode(const Json& v, const std::string& parentPath, ModelDocument::Node& node) {
        if (!v.is_object()) Fail(parentPath, "", "expected a part object");
        if (!v.contains("name")) Fail(parentPath, "name", "missing");
        node.name = Text(v["name"], parentPath, "name");
        node.path = parentPath.empty() ? node.name : parentPath + "/" + node.name;
        const std::string& p = node.path;
        Only(v, {"name", "active", "layer", "pos", "rot", "scale", "rect", "mesh", "material", "components", "children"}, p, "");
        if (auto it = v.find("active"); it != v.end()) node.active = Flag(*it, p, "active");
        if (auto it = v.find("layer"); it != v.end()) {
            const std::string name = Text(*it, p, "layer");
            // Looked up while parsing, so an unknown layer fails here and building needs only the
            // number. Layers therefore have to be known to the engine before a document is read.
            node.layer = Engine::Get().NameToLayer(name);
            if (node.layer < 0) Fail(p, "layer", "unknown layer \"" + name + "\"");
        }
        // The has flags record that a member was written. BuildNode then leaves the transform's
        // own value alone for those that were not.
        if (auto it = v.find("pos"); it != v.end()) node.pos = Triple(*it, p, "pos"), node.hasPos = true;
        if (auto it = v.find("rot"); it != v.end()) node.rot = Triple(*it, p, "rot"), node.hasRot = true;
        if (auto it = v.find("scale"); it != v.end()) node.scale = Triple(*it, p, "scale"), node.hasScale = true;
        if (auto it = v.find("rect"); it != v.end()) {
            node.rect = true;
            if (it->is_object()) {
                Only(*it, {"size", "stretch"}, p, "rect");
                if (auto s = it->find("size"); s != it->end()) node.size = Pair(*s, p, "rect.size"), node.hasSize = true;
                if (auto s = it->find("stretch"); s != it->end()) node.stretch = Flag(*s, p, "rect.stretch");
            } else if (!it->is_boolean() || !it->get<bool>()) {
                Fail(p, "rect", "expected true or { \"size\": [w, h] } or { \"stretch\": true }");
            }
        }
        if (auto it = v.find("mesh"); it != v.end()) {
            const std::string name = Text(*it, p, "mesh");
            auto m = meshes_.find(name);
            if (m == meshes_.end()) Fail(p, "mesh", "unknown mesh \"" + name + "\" (not in the document's \"meshes\")");
            node.mesh = m->second;
            // A part that names no material gets this lit white one for itself. It is made per
            // node, so two such parts do not share it, but all objects built from the same node
            // do.
            node.material = Material::Create(ShaderKind::Lit, Color::white());
        }
        if (auto it = v.find("material"); it != v.end()) {
            // Relies on the mesh having been read just above, so these two blocks must stay in
            // this order.
            if (!node.mesh) Fail(p, "material", "a material needs a mesh on the same part");
            const std::string name = Text(*it, p, "material");
            auto m = materials_.find(name);
            if (m == materials_.end()) Fail(p, "material", "unknown material \"" + name + "\" (not in the document's \"materials\")");
            node.material = m->second;
        }
        if (auto it = v.find("components"); it != v.end()) {
            if (!it->is_array()) Fail(p, "components", "expected a list");
            for (size_t i = 0; i < it->size(); ++i) {
                const Json& use = (*it)[i];
                const std::string at = "components[" + std::to_string(i) + "]";
                if (!use.is_object() || !use.contains("type")) Fail(p, at, "expected { \"type\": name, settings... }");
                const std::string type = Text(use["type"], p, at + ".type");
                if (!components_.Contains(type)) Fail(p, at + ".type", "unknown component \"" + type + "\"");
                // Entries keep the document's order, and BuildNode adds the components in that
                // same order.
                node.uses.push_back({type, ParamsOf(use, type, p, at)});
            }
        }
        if (auto it = v.find("children"); it != v.end()) {
            if (!it->is_array()) Fail(p, "children", "expected a list of parts");
            std::set<std::string> names;
            for (const Json& c : *it) {
                // The child is put in the list first and then filled where it stands. If reading
                // it throws, the whole document is dropped, so a half-read child is never seen.
                node.children.emplace_back();
                ReadNode(c, p, node.children.back());
                // Names need to be unique only among the children of one part: A/Gem and B/Gem may
                // both exist, two A/Gem may not. The check comes after the read because the name
                // is known only then.
                if (!names.insert(node.children.back().name).second)
                    Fail(node.children.back().path, "name", "two parts of one parent share this name");
            }
        }
    }

    // The file that errors name. It differs from the document's own only while AddParts is inside
    // an included list.
    std::string file_;
    const ModelComponents& components_;
    const ModelDocument::IncludeReader& includes_;
    // These three are filled by Read before the root is walked, and parts find their entries here
    // by name. Nodes copy the shared pointers, so meshes and materials live on after the reader is
    // gone.
    std::map<std::string, Color> palette_;
    std::map<std::string, std::shared_ptr<Material>> materials_;
    std::map<std::string, std::shared_ptr<Mesh>> meshes_;
};

// Yields a complete document or throws; there is no partly read result.
std::shared_ptr<const ModelDocument> ModelDocument::Parse(const std::string& text, const std::string& file,
                                                          const ModelComponents& components, const IncludeReader& includes) {
    // Exceptions are switched off in the JSON library, so bad syntax comes back as a discarded
    // value and is reported as a ModelError with the file name.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) throw ModelError(file, "", "", "not valid JSON");
    auto out = std::shared_ptr<ModelDocument>(new ModelDocument());
    out->file_ = file;
    // Only the address is kept, and Build uses it to add components, so the registry must live as
    // long as any document read with it.
    out->components_ = &components;
    ModelReader(file, components, includes).Read(doc, *out);
    return out;
}

// Creates one object and then its subtree, parents before children. A null parent marks the root,
// whose active flag is left to Build.
GameObject* ModelDocument::BuildNode(const Node& node, Transform* parent) const {
    GameObject* go = node.rect ? GameObject::Create<RectTransform>(node.name) : GameObject::Create(node.name);
    if (!parent) go->SetActive(false);  // the root wakes once the tree stands
    if (parent) go->transform()->SetParent(parent, false);
    if (node.layer >= 0) go->SetLayer(node.layer);
    Transform* t = go->transform();
    if (node.hasPos) t->SetLocalPosition(node.pos);
    if (node.hasRot) t->SetLocalRotation(Quaternion::Euler(node.rot));
    if (node.hasScale) t->SetLocalScale(node.scale);
    if (node.rect) {
        auto* rt = RectTransform::Of(go);
        // Stretch comes first so that a size written alongside it has the last word on the size
        // delta.
        if (node.stretch) rt->Stretch();
        if (node.hasSize) rt->SetSizeDelta(node.size);
    }
    if (node.mesh) {
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(node.mesh);
        // Every object built from this node shares the material. A renderer that needs its own
        // changes gets a copy through material().
        r->SetSharedMaterial(node.material);
    }
    // Adders run once the transform, mesh and material are in place but before any child exists,
    // so an adder must not look for children.
    for (const Use& u : node.uses) components_->Add(u.type, go, u.params);
    for (const Node& c : node.children) BuildNode(c, t);
    // A child's active flag is applied last, after its components and its own children have been
    // added.
    if (parent && !node.active) go->SetActive(false);
    return go;
}

// Can be called repeatedly, and each call makes a new tree. The tree is put under its parent and
// handed to wire while the root is still inactive, so wire can set up components before the object
// wakes.
GameObject* ModelDocument::Build(Transform* parent, const std::function<void(GameObject*)>& wire) const {
    GameObject* root = BuildNode(root_, nullptr);
    if (parent) root->transform()->SetParent(parent, false);
    if (wire) wire(root);
    // Only now does the root take the state the document gives it; one written with active false
    // stays inactive for the caller to switch on.
    root->SetActive(root_.active);
    return root;
}

}  // namespace corvane::platform
