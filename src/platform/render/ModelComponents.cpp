/*
 * Turns a component name and a set of already checked settings into a component on a game object.
 * The constructor fills a table that maps each name to its declared settings and an adder
 * function, and later registrations go into the same table. The document reader consults the
 * settings while parsing, so an adder can count on its required ones being present. The adder
 * itself runs later, each time an object is built from the document.
 */
#include "platform/render/ModelComponents.h"

#include <map>
#include <memory>
#include <tuple>

#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/render/Afterimages.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/Material.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace corvane::platform {

namespace {

using K = ModelParams::Kind;

// The one table behind both the words a document may use and the values they stand for.
// AnchorNames hands the words to the reader as choices and AnchorNamed maps them back, so a new
// anchor needs only a row here.
constexpr std::pair<const char*, TextAnchor> kAnchors[] = {
        {"upperLeft", TextAnchor::UpperLeft},     {"upperCenter", TextAnchor::UpperCenter},
        {"upperRight", TextAnchor::UpperRight},   {"middleLeft", TextAnchor::MiddleLeft},
        {"middleCenter", TextAnchor::MiddleCenter}, {"middleRight", TextAnchor::MiddleRight},
        {"lowerLeft", TextAnchor::LowerLeft},     {"lowerCenter", TextAnchor::LowerCenter},
        {"lowerRight", TextAnchor::LowerRight}};

TextAnchor AnchorNamed(const std::string& name) {
    for (const auto& [n, a] : kAnchors)
        if (name == n) return a;
    return TextAnchor::MiddleCenter;  // the reader lets only the names above through
}

std::vector<std::string> AnchorNames() {
    std::vector<std::string> out;
    for (const auto& a : kAnchors) out.emplace_back(a.first);
    return out;
}

}  // namespace

ModelComponents::ModelComponents() {
    // The third field of a setting marks it as required: the reader refuses a BoxCollider without
    // size, while center may be left out.
    Register("BoxCollider", {{"size", K::Triple, true}, {"center", K::Triple}}, [](GameObject* go, const ModelParams& p) {
        go->AddComponent<BoxCollider>(p.Triple("size"), p.Triple("center"));
    });
    Register("SphereCollider", {{"radius", K::Number, true}, {"center", K::Triple}}, [](GameObject* go, const ModelParams& p) {
        go->AddComponent<SphereCollider>(p.Number("radius"), p.Triple("center"));
    });
    Register("Camera", {{"fieldOfView", K::Number}, {"clearColor", K::Colour}}, [](GameObject* go, const ModelParams& p) {
        auto* camera = go->AddComponent<Camera>();
        // Has guards each write so that a setting left out keeps the value the Camera was created
        // with.
        if (p.Has("fieldOfView")) camera->fieldOfView = p.Number("fieldOfView");
        if (p.Has("clearColor")) camera->clearColor = p.Colour("clearColor");
    });
    Register("Light", {{"color", K::Colour}, {"intensity", K::Number}, {"ambient", K::Number}},
             [](GameObject* go, const ModelParams& p) {
                 auto* light = go->AddComponent<Light>();
                 if (p.Has("color")) light->color = p.Colour("color");
                 // Passing the light's current value as the fallback keeps its default when the
                 // setting is absent, like a Has check.
                 light->intensity = p.Number("intensity", light->intensity);
                 light->ambient = p.Number("ambient", light->ambient);
             });
    // One clip of the part's own (or a child's, by "path") scale and position.
    Register("Animator",
             {{"clip", K::Text, true}, {"loop", K::Flag}, {"path", K::Text}, {"scale", K::Keys}, {"position", K::Keys}},
             [](GameObject* go, const ModelParams& p) {
                 auto clip = std::make_shared<AnimationClip>(p.Text("clip"), p.Flag("loop"));
                 // Both tracks take the same path, so one entry animates one target. The reader
                 // has already refused key lists that are empty or whose times fall.
                 if (p.Has("scale")) clip->AddScale(p.Text("path"), p.KeysOf("scale"));
                 if (p.Has("position")) clip->AddPosition(p.Text("path"), p.KeysOf("position"));
                 go->AddComponent<Animator>()->AddClip(std::move(clip));
             });
    // A fading trail of glowing copies of the part's mesh. The copies' materials are shared by every
    // trail of the same colour and length, so trails draw together.
    using TrailKey = std::tuple<float, float, float, float, int>;
    // Held by a shared_ptr because the adder outlives this constructor and std::function may copy
    // it; every copy then works on the same map. The map keeps its materials until the last copy
    // of the adder is gone.
    auto trailMaterials = std::make_shared<std::map<TrailKey, std::vector<std::shared_ptr<Material>>>>();
    Register("Afterimages", {{"count", K::Whole}, {"every", K::Number}, {"shrink", K::Number}, {"color", K::Colour}},
             [trailMaterials](GameObject* go, const ModelParams& p) {
                 auto* trail = go->AddComponent<Afterimages>();
                 trail->count = p.Whole("count", trail->count);
                 trail->every = p.Number("every", trail->every);
                 trail->shrink = p.Number("shrink", trail->shrink);
                 const Color c = p.Colour("color");
                 // The count is part of the key because the fades depend on it: trails of 3 and 4
                 // copies in one colour need different lists.
                 auto& list = (*trailMaterials)[{c.r, c.g, c.b, c.a, trail->count}];
                 if (list.empty())
                     for (int i = 0; i < trail->count; ++i) {
                         // Alpha falls evenly and stops short of zero: with a count of 4 the
                         // copies get 4/5, 3/5, 2/5 and 1/5 of the colour's alpha.
                         const float fade = float(trail->count - i) / float(trail->count + 1);
                         list.push_back(Material::Create(ShaderKind::Additive, {c.r, c.g, c.b, c.a * fade}));
                     }
                 trail->materials = list;
             });
    // A canvas drawn in the scene, on a part whose transform is a rectangle ("rect").
    Register("WorldCanvas", {}, [](GameObject* go, const ModelParams&) {
        go->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
    });
    // Words and pictures in the scene never take the pointer.
    Register("Text", {{"fontSize", K::Whole}, {"color", K::Colour}, {"alignment", K::Text, false, AnchorNames()}},
             [](GameObject* go, const ModelParams& p) {
                 auto* text = go->AddComponent<Text>();
                 if (p.Has("fontSize")) text->SetFontSize(p.Whole("fontSize"));
                 if (p.Has("alignment")) text->SetAlignment(AnchorNamed(p.Text("alignment")));
                 if (p.Has("color")) text->SetColor(p.Colour("color"));
                 text->SetRaycastTarget(false);
             });
    Register("Image", {{"color", K::Colour}}, [](GameObject* go, const ModelParams& p) {
        auto* image = go->AddComponent<Image>();
        if (p.Has("color")) image->SetColor(p.Colour("color"));
        image->SetRaycastTarget(false);
    });
}

// Registering a name again replaces both its settings and its adder, and this holds for the
// engine's own names too.
void ModelComponents::Register(const std::string& name, std::vector<Setting> settings, Adder add) {
    entries_.insert_or_assign(name, Entry{std::move(settings), std::move(add)});
}

// The pointer leads into the table: it holds while the entry exists, and registering the name
// again changes the list behind it.
const std::vector<ModelComponents::Setting>* ModelComponents::SettingsOf(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second.settings;
}

// An unknown name adds nothing and reports nothing; the reader checks names with Contains before a
// document gets this far.
void ModelComponents::Add(const std::string& name, GameObject* go, const ModelParams& params) const {
    auto it = entries_.find(name);
    if (it != entries_.end()) it->second.add(go, params);
}

}  // namespace corvane::platform
