/*
 * Turns the JSON text of a layout into a tree of nodes holding ready-made closures, and builds
 * widget trees from it as often as asked. Parse checks the members and stores steps, which run as
 * a widget is made, and links, which run once the whole tree exists because they reach other
 * widgets. It then checks that the widget paths it collected lead somewhere. Build and BuildBound
 * share BuildTree, and BuildBound also fills the fields of bound components. Builds are const but
 * still fill caches kept with the document: loaded pictures, model assets and binding results.
 */
#include "platform/ui/LayoutDocument.h"

#include <optional>
#include <utility>

#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"
#include "platform/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutError.h"
#include "platform/ui/LayoutLibrary.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace corvane::platform {

using Json = nlohmann::ordered_json;

namespace {

// One row of a spelling table. Enum scans a table from the top and lists its names in the same
// order when it refuses a value, so the order of the rows shows in error messages.
template <class E>
struct EnumName {
    const char* name;
    E value;
};

constexpr EnumName<TextAnchor> kAnchors[] = {
    {"upperLeft", TextAnchor::UpperLeft},   {"upperCenter", TextAnchor::UpperCenter}, {"upperRight", TextAnchor::UpperRight},
    {"middleLeft", TextAnchor::MiddleLeft}, {"middleCenter", TextAnchor::MiddleCenter}, {"middleRight", TextAnchor::MiddleRight},
    {"lowerLeft", TextAnchor::LowerLeft},   {"lowerCenter", TextAnchor::LowerCenter}, {"lowerRight", TextAnchor::LowerRight}};
constexpr EnumName<Image::Type> kImageTypes[] = {
    {"simple", Image::Type::Simple}, {"sliced", Image::Type::Sliced}, {"tiled", Image::Type::Tiled}, {"filled", Image::Type::Filled}};
constexpr EnumName<Image::FillMethod> kFillMethods[] = {{"horizontal", Image::FillMethod::Horizontal},
                                                        {"vertical", Image::FillMethod::Vertical},
                                                        {"radial90", Image::FillMethod::Radial90},
                                                        {"radial180", Image::FillMethod::Radial180},
                                                        {"radial360", Image::FillMethod::Radial360}};
constexpr EnumName<Slider::Direction> kSliderDirections[] = {{"leftToRight", Slider::Direction::LeftToRight},
                                                             {"rightToLeft", Slider::Direction::RightToLeft},
                                                             {"bottomToTop", Slider::Direction::BottomToTop},
                                                             {"topToBottom", Slider::Direction::TopToBottom}};
constexpr EnumName<Scrollbar::Direction> kBarDirections[] = {{"leftToRight", Scrollbar::Direction::LeftToRight},
                                                             {"rightToLeft", Scrollbar::Direction::RightToLeft},
                                                             {"bottomToTop", Scrollbar::Direction::BottomToTop},
                                                             {"topToBottom", Scrollbar::Direction::TopToBottom}};
// A spelling missing from a table is refused while the document is read, whatever values the enum
// itself has.
constexpr EnumName<ScrollRect::MovementType> kMovements[] = {{"unrestricted", ScrollRect::MovementType::Unrestricted},
                                                             {"clamped", ScrollRect::MovementType::Clamped}};
constexpr EnumName<GridLayoutGroup::Corner> kCorners[] = {{"upperLeft", GridLayoutGroup::Corner::UpperLeft},
                                                          {"upperRight", GridLayoutGroup::Corner::UpperRight},
                                                          {"lowerLeft", GridLayoutGroup::Corner::LowerLeft},
                                                          {"lowerRight", GridLayoutGroup::Corner::LowerRight}};
constexpr EnumName<GridLayoutGroup::Axis> kAxes[] = {{"horizontal", GridLayoutGroup::Axis::Horizontal},
                                                     {"vertical", GridLayoutGroup::Axis::Vertical}};
constexpr EnumName<GridLayoutGroup::Constraint> kConstraints[] = {{"flexible", GridLayoutGroup::Constraint::Flexible},
                                                                  {"fixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
                                                                  {"fixedRowCount", GridLayoutGroup::Constraint::FixedRowCount}};
constexpr EnumName<ContentSizeFitter::FitMode> kFits[] = {{"unconstrained", ContentSizeFitter::FitMode::Unconstrained},
                                                          {"minSize", ContentSizeFitter::FitMode::MinSize},
                                                          {"preferredSize", ContentSizeFitter::FitMode::PreferredSize}};
// The document's "screen" stands for the overlay mode; the two words here are the accepted
// spellings.
constexpr EnumName<Canvas::RenderMode> kRenderModes[] = {{"screen", Canvas::RenderMode::ScreenSpaceOverlay},
                                                         {"world", Canvas::RenderMode::WorldSpace}};

// A `a ∪ b` of two looks or a look and a widget: `b` wins, kind objects are merged member by member.
Json Merge(const Json& a, const Json& b) {
    // Starting from a copy of `a` keeps its member order, and members new to `b` go to the end. A
    // look {image, button} merged with a widget {name, text, image} gives image, button, name,
    // text. Read creates the components in this order.
    Json out = a;
    for (auto it = b.begin(); it != b.end(); ++it) {
        auto mine = out.find(it.key());
        // Two objects are merged in place; anything else from `b` replaces the old value whole. So
        // a widget's "children" or "components" list takes the place of the look's list and is not
        // appended to it, and a null overwrites the value instead of removing the member.
        if (mine != out.end() && mine->is_object() && it->is_object()) *mine = Merge(*mine, *it);
        else out[it.key()] = *it;
    }
    return out;
}

// A path starting with '/' is looked up from the root, with the slash cut off because Find takes a
// relative path; "/" alone is the root itself. Other paths start at the widget holding the
// reference. The result is null when nothing is found, but the links use it directly, relying on
// the check Parse made beforehand.
GameObject* Resolve(GameObject* self, GameObject* root, const std::string& path) {
    Transform* t = nullptr;
    if (!path.empty() && path[0] == '/') t = path.size() == 1 ? root->transform() : root->transform()->Find(path.substr(1));
    else t = self->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

}  // namespace

// Reads one widget's members, remembering which it has consumed so anything left over is refused.
class LayoutNodeReader {
public:
    // The three arguments are kept by reference and must outlive the reader. The steps and links
    // it stores copy the values they need and do not hold the reader, so a document can be built
    // long after reading has ended.
    LayoutNodeReader(const std::string& file, const LayoutStyles& styles, const LayoutComponents& components)
        : file_(file), styles_(styles), components_(components) {}

    void Read(const Json& raw, const std::string& parentPath, LayoutDocument::Node& node);

private:
    // Reports against path_, so path_ must name the widget being read whenever a check can fail.
    // Being noreturn, it lets the value readers below end on a call to it without a return.
    [[noreturn]] void Fail(const std::string& member, const std::string& what) const {
        throw LayoutError(file_, path_, member, what);
    }
    const Json& Object(const Json& v, const std::string& member) const {
        if (!v.is_object()) Fail(member, "expected an object");
        return v;
    }
    bool Bool(const Json& v, const std::string& m) const {
        if (!v.is_boolean()) Fail(m, "expected true or false");
        return v.get<bool>();
    }
    // Whole and fractional JSON numbers both pass, so 1 and 0.5 are equally good here.
    float Number(const Json& v, const std::string& m) const {
        if (!v.is_number()) Fail(m, "expected a number");
        return v.get<float>();
    }
    // The JSON type decides, not the value: 2 passes, while 2.0 is parsed as a floating-point
    // number and refused.
    int Whole(const Json& v, const std::string& m) const {
        if (!v.is_number_integer()) Fail(m, "expected a whole number");
        return v.get<int>();
    }
    std::string String(const Json& v, const std::string& m) const {
        if (!v.is_string()) Fail(m, "expected a string");
        return v.get<std::string>();
    }
    Vector2 Vec2(const Json& v, const std::string& m) const {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) Fail(m, "expected [x, y]");
        return {v[0].get<float>(), v[1].get<float>()};
    }
    Color ColorOf(const Json& v, const std::string& m) const {
        if (!v.is_string()) Fail(m, "expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or a colour of the style sheet");
        const std::string s = v.get<std::string>();
        // Hex notation is tried first and the style sheet second, so a string that ParseHex
        // accepts can never mean a named colour.
        if (auto c = LayoutStyles::ParseHex(s)) return *c;
        if (auto c = styles_.ColorNamed(s)) return *c;
        // Both lookups have failed here, and the first character just picks the message. Indexing
        // is defined even for an empty string, where it yields a null character and so the second
        // message.
        Fail(m, s[0] == '#' ? "malformed colour \"" + s + "\"" : "unknown colour style \"" + s + "\"");
    }
    // Takes a literal size or the name of one. 0, -3 and 12.5 all fall through to the last
    // message, while a string the style sheet does not know gets a message of its own.
    int FontSize(const Json& v, const std::string& m) const {
        if (v.is_number_integer() && v.get<int>() > 0) return v.get<int>();
        if (v.is_string()) {
            if (auto size = styles_.FontSizeNamed(v.get<std::string>())) return *size;
            Fail(m, "unknown font size style \"" + v.get<std::string>() + "\"");
        }
        Fail(m, "expected a positive whole number or a font size of the style sheet");
    }
    // Taking the table as an array reference lets the compiler deduce its length, so a row added
    // to a table is picked up without further change. The comparison is exact, including case.
    template <class E, size_t N>
    E Enum(const Json& v, const std::string& m, const EnumName<E> (&names)[N]) const {
        std::string all;
        if (v.is_string())
            for (const auto& n : names)
                if (v.get<std::string>() == n.name) return n.value;
        // Reached for a value that is no string as well as for an unknown one. The separator is
        // left out before the first name, so kFits gives "unconstrained, minSize, preferredSize".
        for (const auto& n : names) all += std::string(all.empty() ? "" : ", ") + n.name;
        Fail(m, "expected one of " + all);
    }
    // A widget below this one or from the root ("/..."); checked once the whole tree is read.
    std::string Ref(const Json& v, const std::string& m) {
        std::string p = String(v, m);
        // The readers of the kinds use an empty string for a reference that was not given, so an
        // empty path must not get through. Parse also looks at the first character of the stored
        // path.
        if (p.empty()) Fail(m, "empty widget path");
        // The target may be a child or a later sibling that has not been read yet, so the path is
        // stored for Parse. path_ is copied now because it moves on as soon as the children are
        // read.
        refs_.push_back({path_, m, p});
        return p;
    }
    // A catalogue picture key or a generated picture of the style sheet.
    std::function<std::shared_ptr<Sprite>()> SpriteSource(const Json& v, const std::string& m) const {
        const std::string key = String(v, m);
        // A generated picture of the style sheet wins over a catalogue key of the same name. The
        // closure keeps its own copy of the pointer and so needs nothing from the style sheet at
        // build time.
        if (auto sprite = styles_.SpriteNamed(key)) return [sprite] { return sprite; };
        // Checking the key now makes a misspelt one fail while the document is read, although the
        // picture itself is loaded during a build.
        if (!AssetCatalogue::Get().Contains(key, AssetKind::Texture)) Fail(m, "unknown sprite \"" + key + "\"");
        // Loaded at the first build and kept with the document: every later build shares it.
        auto cache = std::make_shared<std::shared_ptr<Sprite>>();
        return [cache, key] {
            // The slot is reached through a shared pointer, so copies of this closure share one
            // sprite. When the texture does not load the slot stays empty: this build gets a null
            // sprite and the next one tries again.
            if (!*cache) {
                auto texture = AssetCatalogue::Get().LoadNow<Texture>(key);
                if (texture) *cache = Sprite::Create(texture);
            }
            return *cache;
        };
    }
    // Like SpriteSource, but the key is looked up in the catalogue alone and never in the style
    // sheet. Each call makes its own slot, so two widgets naming the same texture each ask the
    // catalogue for it once.
    std::function<std::shared_ptr<Texture>()> TextureSource(const Json& v, const std::string& m) const {
        const std::string key = String(v, m);
        if (!AssetCatalogue::Get().Contains(key, AssetKind::Texture)) Fail(m, "unknown texture \"" + key + "\"");
        auto cache = std::make_shared<std::shared_ptr<Texture>>();
        return [cache, key] {
            if (!*cache) *cache = AssetCatalogue::Get().LoadNow<Texture>(key);
            return *cache;
        };
    }

    // Calls f(key, value, memberName) for every member of a kind object, refusing names not in `known`.
    template <class F>
    void Members(const Json& obj, const std::string& kind, std::initializer_list<const char*> known, F&& f) const {
        Object(obj, kind);
        // Members are visited in the order they stand in the object, so a kind that collects
        // setters in a list replays them in that order.
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool ok = false;
            for (const char* k : known) ok = ok || it.key() == k;
            if (!ok) {
                std::string all;
                for (const char* k : known) all += std::string(all.empty() ? "" : ", ") + k;
                // With an empty `known` list, as the mask has, the list in brackets is left out of
                // the message. The member is named with its kind, such as "image.colour".
                Fail(kind + "." + it.key(), "unknown member of " + kind + (all.empty() ? "" : " (" + all + ")"));
            }
            f(it.key(), *it, kind + "." + it.key());
        }
    }

    void ReadRect(const Json& raw, LayoutDocument::Node& node);
    void ReadKind(const std::string& kind, const Json& v, LayoutDocument::Node& node);
    void ReadOneKind(const std::string& kind, const Json& v, LayoutDocument::Node& node);
    void ReadSelectable(const std::string& key, const Json& v, const std::string& m, std::vector<std::function<void(Selectable*)>>& sets,
                        std::string& target, bool& hasTarget);

public:
    // A reference waiting for its check: the path of the widget that holds it, the member it was
    // written in, both used for the error message, and the target path as written.
    struct PendingRef {
        std::string widget, member, path;
    };
    // Collected over the whole tree, since one reader handles all widgets of a document. Parse
    // goes through the list after Read has returned.
    std::vector<PendingRef> refs_;

private:
    const std::string& file_;
    const LayoutStyles& styles_;
    const LayoutComponents& components_;
    // Path of the widget being read, starting with the root's name. Fail and Ref both take it from
    // here.
    std::string path_;
    bool graphicRead_ = false;  // the widget being read has its picture or text already
};

// Collects the rectangle's members first and applies them in one step with a fixed order, so the
// order in the document does not decide how they are set. Read calls this before any kind, which
// puts the rectangle's step ahead of the steps that add components.
void LayoutNodeReader::ReadRect(const Json& raw, LayoutDocument::Node& node) {
    std::optional<Vector2> amin, amax, pivot, size, pos;
    std::optional<Vector3> scale;
    bool stretch = false;
    for (auto it = raw.begin(); it != raw.end(); ++it) {
        const std::string& k = it.key();
        // "anchor" is shorthand for both corners, and a later member overrides it: "anchor" [0.5,
        // 0.5] followed by "anchorMax" [1, 0.5] gives the minimum [0.5, 0.5] and the maximum [1,
        // 0.5].
        if (k == "anchor") amin = amax = Vec2(*it, k);
        else if (k == "anchorMin") amin = Vec2(*it, k);
        else if (k == "anchorMax") amax = Vec2(*it, k);
        else if (k == "pivot") pivot = Vec2(*it, k);
        else if (k == "size") size = Vec2(*it, k);
        else if (k == "pos") pos = Vec2(*it, k);
        else if (k == "stretch") stretch = Bool(*it, k);
        else if (k == "scale") {
            const Json& v = *it;
            if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
                Fail(k, "expected [x, y, z]");
            scale = Vector3{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        }
    }
    // This sees the members after the look was merged in, so a widget with anchors cannot use a
    // stretching look unless it also says "stretch": false.
    if (stretch && (amin || amax)) Fail("stretch", "a stretched widget takes no anchors");
    // Without rectangle members there is no step and the new widget's rectangle stays as created.
    // "stretch": false alone counts as nothing.
    if (!stretch && !amin && !amax && !pivot && !size && !pos && !scale) return;
    node.steps.push_back([=](GameObject* go) {
        auto* rt = RectTransform::Of(go);
        if (!rt) return;
        // Stretch runs first, so a pivot, size or position written next to it is applied on top.
        if (stretch) rt->Stretch();
        // A corner that was not given keeps its current value: with "anchorMax" alone, anchorMin
        // is read back from the rectangle and set again unchanged.
        if (amin || amax) rt->SetAnchors(amin.value_or(rt->anchorMin()), amax.value_or(rt->anchorMax()));
        if (pivot) rt->SetPivot(*pivot);
        if (size) rt->SetSizeDelta(*size);
        if (pos) rt->SetAnchoredPosition(*pos);
        if (scale) rt->SetLocalScale(*scale);
    });
}

// Reads the members that button, toggle, slider and scrollbar have in common. The target has three
// states: absent leaves hasTarget false and means the graphic on the same widget, null sets
// hasTarget with an empty path and means no graphic is assigned, and a string is a widget path.
// Other keys need no refusal here because Members has already checked the names.
void LayoutNodeReader::ReadSelectable(const std::string& key, const Json& v, const std::string& m,
                                      std::vector<std::function<void(Selectable*)>>& sets, std::string& target, bool& hasTarget) {
    if (key == "interactable") {
        const bool on = Bool(v, m);
        sets.push_back([on](Selectable* s) { s->SetInteractable(on); });
    } else if (key == "target") {
        hasTarget = true;
        if (!v.is_null()) target = Ref(v, m);
    }
}

// The flag is raised after the kind was read, so it tells a later kind on the same widget that a
// graphic's step is already queued ahead of its own.
void LayoutNodeReader::ReadKind(const std::string& kind, const Json& v, LayoutDocument::Node& node) {
    ReadOneKind(kind, v, node);
    if (kind == "image" || kind == "rawImage" || kind == "text") graphicRead_ = true;
}

// Handles one kind with one branch. A branch reads and checks all members now, so mistakes surface
// in Parse and builds never touch JSON. It then queues a step that adds the component, and a link
// where another widget is involved. A new kind needs a branch here and its name in the message at
// the end.
void LayoutNodeReader::ReadOneKind(const std::string& kind, const Json& v, LayoutDocument::Node& node) {
    using Sets = std::vector<std::function<void(Selectable*)>>;
    // The Selectable's picture: a named widget, none, or the graphic on the same widget.
    auto targetLink = [&node](std::string target, bool hasTarget, auto getter) {
        // The inner closure copies its values, because it runs during builds, long after this
        // function has returned. Looking up the widget's own graphic this late also finds a
        // picture whose member stands after the control in the document.
        node.links.push_back([=](GameObject* self, GameObject* root) {
            Selectable* s = getter(self);
            if (!hasTarget) s->SetTargetGraphic(self->GetComponent<Graphic>());
            else if (!target.empty()) s->SetTargetGraphic(Resolve(self, root, target)->GetComponent<Graphic>());
        });
    };
    if (kind == "image") {
        // One step with the members as plain values: a screen build runs it for every picture.
        struct Props {
            // What stays empty here was not in the document, and the matching setter is then not
            // called, so the component keeps its own default.
            std::function<std::shared_ptr<Sprite>()> sprite;
            std::optional<Color> color;
            std::optional<bool> raycast, clockwise, preserveAspect;
            std::optional<Image::Type> type;
            std::optional<Image::FillMethod> fillMethod;
            std::optional<float> fillAmount;
            std::optional<int> fillOrigin;
            std::optional<Image::Slices> slices;
        } p;
        // The final branch below takes the one name the others leave over. A name added to this
        // list needs a branch of its own, or its value would be read as preserveAspect.
        Members(v, kind, {"sprite", "color", "raycast", "type", "fillMethod", "fillAmount", "fillOrigin", "clockwise", "preserveAspect", "slices"},
                [&](const std::string& k, const Json& x, const std::string& m) {
                    if (k == "sprite") p.sprite = SpriteSource(x, m);
                    else if (k == "color") p.color = ColorOf(x, m);
                    else if (k == "raycast") p.raycast = Bool(x, m);
                    else if (k == "type") p.type = Enum(x, m, kImageTypes);
                    else if (k == "fillMethod") p.fillMethod = Enum(x, m, kFillMethods);
                    else if (k == "fillAmount") p.fillAmount = Number(x, m);
                    else if (k == "fillOrigin") p.fillOrigin = Whole(x, m);
                    else if (k == "slices") {
                        // The order is left, bottom, right, top, unlike a grid's padding: [8, 4,
                        // 8, 12] means 4 at the bottom and 12 at the top. Zero is allowed.
                        if (!x.is_array() || x.size() != 4) Fail(m, "expected [left, bottom, right, top] in the sprite's pixels");
                        const Image::Slices sl{Number(x[0], m), Number(x[1], m), Number(x[2], m), Number(x[3], m)};
                        if (sl.left < 0 || sl.bottom < 0 || sl.right < 0 || sl.top < 0) Fail(m, "slices cannot be negative");
                        p.slices = sl;
                    } else if (k == "clockwise") p.clockwise = Bool(x, m);
                    else p.preserveAspect = Bool(x, m);
                });
        node.steps.push_back([p = std::move(p)](GameObject* go) {
            auto* i = go->AddComponent<Image>();
            // The picture is fetched here, so the first build of a document may load it and later
            // ones reuse it.
            if (p.sprite) i->SetSprite(p.sprite());
            if (p.color) i->SetColor(*p.color);
            if (p.raycast) i->SetRaycastTarget(*p.raycast);
            if (p.type) i->SetType(*p.type);
            if (p.fillMethod) i->SetFillMethod(*p.fillMethod);
            if (p.fillAmount) i->SetFillAmount(*p.fillAmount);
            if (p.fillOrigin) i->SetFillOrigin(*p.fillOrigin);
            if (p.slices) i->SetSlices(*p.slices);
            if (p.clockwise) i->SetFillClockwise(*p.clockwise);
            if (p.preserveAspect) i->SetPreserveAspect(*p.preserveAspect);
        });
    } else if (kind == "rawImage") {
        // Setters are kept as a list and replayed in document order, so members that are absent
        // cost nothing and leave the defaults alone.
        std::vector<std::function<void(RawImage*)>> sets;
        Members(v, kind, {"texture", "color", "raycast", "uv"}, [&](const std::string& k, const Json& x, const std::string& m) {
            if (k == "texture") {
                auto src = TextureSource(x, m);
                sets.push_back([src](RawImage* i) { i->SetTexture(src()); });
            } else if (k == "color") {
                const Color c = ColorOf(x, m);
                sets.push_back([c](RawImage* i) { i->SetColor(c); });
            } else if (k == "raycast") {
                const bool b = Bool(x, m);
                sets.push_back([b](RawImage* i) { i->SetRaycastTarget(b); });
            } else {
                // The remaining name is "uv", the part of the texture to show, given as a corner
                // and a size and not as two corners.
                if (!x.is_array() || x.size() != 4) Fail(m, "expected [x, y, width, height]");
                const Rect r{Number(x[0], m), Number(x[1], m), Number(x[2], m), Number(x[3], m)};
                sets.push_back([r](RawImage* i) { i->SetUVRect(r); });
            }
        });
        node.steps.push_back([sets = std::move(sets)](GameObject* go) {
            auto* i = go->AddComponent<RawImage>();
            for (const auto& s : sets) s(i);
        });
    } else if (kind == "text") {
        struct Props {
            std::optional<std::string> text;
            std::optional<int> fontSize;
            std::optional<TextAnchor> alignment;
            std::optional<Color> color;
            std::optional<bool> raycast, richText;
        } p;
        Members(v, kind, {"text", "fontSize", "alignment", "color", "raycast", "richText"},
                [&](const std::string& k, const Json& x, const std::string& m) {
                    // The text is stored as written; the order in which these values reach the
                    // component is set by the step below, not by the document.
                    if (k == "text") p.text = String(x, m);
                    else if (k == "fontSize") p.fontSize = FontSize(x, m);
                    else if (k == "alignment") p.alignment = Enum(x, m, kAnchors);
                    else if (k == "color") p.color = ColorOf(x, m);
                    else if (k == "raycast") p.raycast = Bool(x, m);
                    else p.richText = Bool(x, m);
                });
        node.steps.push_back([p = std::move(p)](GameObject* go) {
            auto* t = go->AddComponent<Text>();
            if (p.richText) t->SetSupportRichText(*p.richText);  // before the text, which is read with it
            if (p.text) t->SetText(*p.text);                      // the ordinary setter: translations hook there
            if (p.fontSize) t->SetFontSize(*p.fontSize);
            if (p.alignment) t->SetAlignment(*p.alignment);
            if (p.color) t->SetColor(*p.color);
            if (p.raycast) t->SetRaycastTarget(*p.raycast);
        });
    } else if (kind == "button") {
        Sets sets;
        std::string target;
        bool hasTarget = false;
        Members(v, kind, {"interactable", "target"}, [&](const std::string& k, const Json& x, const std::string& m) {
            ReadSelectable(k, x, m, sets, target, hasTarget);
        });
        // The common case, a button tinting the picture already on its widget, needs no link.
        const bool ownGraphic = !hasTarget && graphicRead_;
        // ownGraphic relies on the order of members. With {"image", "button"} the picture's step
        // runs first, so GetComponent finds it here. With {"button", "image"} the flag is still
        // false, and the link below assigns the picture once the tree is complete.
        node.steps.push_back([sets = std::move(sets), ownGraphic](GameObject* go) {
            auto* b = go->AddComponent<Button>();
            if (ownGraphic) b->SetTargetGraphic(go->GetComponent<Graphic>());
            for (const auto& s : sets) s(b);
        });
        if (!ownGraphic) targetLink(target, hasTarget, [](GameObject* go) -> Selectable* { return go->GetComponent<Button>(); });
    } else if (kind == "toggle") {
        Sets sets;
        std::string target, group, checkmark;
        // hasIsOn tells an omitted "isOn" from an explicit false, so that an omitted one leaves
        // the component's own state alone.
        bool hasTarget = false, isOn = false, hasIsOn = false;
        Members(v, kind, {"interactable", "target", "group", "checkmark", "isOn"}, [&](const std::string& k, const Json& x, const std::string& m) {
            if (k == "group") group = Ref(x, m);
            else if (k == "checkmark") checkmark = Ref(x, m);
            else if (k == "isOn") hasIsOn = true, isOn = Bool(x, m);
            else ReadSelectable(k, x, m, sets, target, hasTarget);
        });
        node.steps.push_back([sets = std::move(sets), isOn, hasIsOn](GameObject* go) {
            auto* t = go->AddComponent<Toggle>();
            for (const auto& s : sets) s(t);
            // The starting state is set while the widget is made, before the links hand the toggle
            // its checkmark and its group.
            if (hasIsOn) t->SetIsOnWithoutNotify(isOn);
        });
        targetLink(target, hasTarget, [](GameObject* go) -> Selectable* { return go->GetComponent<Toggle>(); });
        if (!group.empty() || !checkmark.empty())
            node.links.push_back([group, checkmark](GameObject* self, GameObject* root) {
                // The checkmark is usually a child and the group may stand anywhere, so neither
                // need exist when the toggle is added. Both paths are resolved against the widget
                // that was just built, not against the document.
                auto* t = self->GetComponent<Toggle>();
                if (!checkmark.empty()) t->SetGraphic(Resolve(self, root, checkmark)->GetComponent<Graphic>());
                if (!group.empty()) t->SetGroup(Resolve(self, root, group)->GetComponent<ToggleGroup>());
            });
    } else if (kind == "toggleGroup") {
        bool allowOff = false, has = false;
        Members(v, kind, {"allowSwitchOff"}, [&](const std::string&, const Json& x, const std::string& m) { has = true, allowOff = Bool(x, m); });
        // Captures two plain flags; `has` keeps an omitted "allowSwitchOff" from overwriting the
        // component's default with false.
        node.steps.push_back([=](GameObject* go) {
            auto* g = go->AddComponent<ToggleGroup>();
            if (has) g->SetAllowSwitchOff(allowOff);
        });
    } else if (kind == "slider") {
        Sets sets;
        // The slider's own values are kept apart from the shared `sets`, because they are applied
        // in the link while `sets` runs in the step.
        std::vector<std::function<void(Slider*)>> own;
        std::string target, fill, handle;
        bool hasTarget = false;
        Members(v, kind, {"interactable", "target", "fill", "handle", "min", "max", "value", "wholeNumbers", "direction"},
                [&](const std::string& k, const Json& x, const std::string& m) {
                    if (k == "fill") fill = Ref(x, m);
                    else if (k == "handle") handle = Ref(x, m);
                    else if (k == "min") {
                        const float f = Number(x, m);
                        own.push_back([f](Slider* s) { s->SetMinValue(f); });
                    } else if (k == "max") {
                        const float f = Number(x, m);
                        own.push_back([f](Slider* s) { s->SetMaxValue(f); });
                    } else if (k == "value") {
                        const float f = Number(x, m);
                        own.push_back([f](Slider* s) { s->SetValueWithoutNotify(f); });
                    } else if (k == "wholeNumbers") {
                        const bool b = Bool(x, m);
                        own.push_back([b](Slider* s) { s->SetWholeNumbers(b); });
                    } else if (k == "direction") {
                        const auto d = Enum(x, m, kSliderDirections);
                        own.push_back([d](Slider* s) { s->SetDirection(d); });
                    } else ReadSelectable(k, x, m, sets, target, hasTarget);
                });
        node.steps.push_back([sets = std::move(sets)](GameObject* go) {
            auto* s = go->AddComponent<Slider>();
            for (const auto& f : sets) f(s);
        });
        // Queued before the link below, and a widget's links run in the order they were queued, so
        // the target graphic is in place before the rectangles and values are set.
        targetLink(target, hasTarget, [](GameObject* go) -> Selectable* { return go->GetComponent<Slider>(); });
        node.links.push_back([fill, handle, own = std::move(own)](GameObject* self, GameObject* root) {
            auto* s = self->GetComponent<Slider>();
            // Fill and handle are both optional; an empty path means the member was not written
            // and the setter is skipped.
            if (!fill.empty()) s->SetFillRect(RectTransform::Of(Resolve(self, root, fill)));
            if (!handle.empty()) s->SetHandleRect(RectTransform::Of(Resolve(self, root, handle)));
            for (const auto& f : own) f(s);  // after the rectangles, so they show the value
        });
    } else if (kind == "scrollbar") {
        Sets sets;
        // Split from `sets` for the same reason as in the slider: these values wait until the
        // handle is known.
        std::vector<std::function<void(Scrollbar*)>> own;
        std::string target, handle;
        bool hasTarget = false;
        Members(v, kind, {"interactable", "target", "handle", "value", "size", "steps", "direction"},
                [&](const std::string& k, const Json& x, const std::string& m) {
                    if (k == "handle") handle = Ref(x, m);
                    else if (k == "value") {
                        const float f = Number(x, m);
                        own.push_back([f](Scrollbar* s) { s->SetValueWithoutNotify(f); });
                    } else if (k == "size") {
                        const float f = Number(x, m);
                        own.push_back([f](Scrollbar* s) { s->SetSize(f); });
                    } else if (k == "steps") {
                        const int n = Whole(x, m);
                        own.push_back([n](Scrollbar* s) { s->SetNumberOfSteps(n); });
                    } else if (k == "direction") {
                        const auto d = Enum(x, m, kBarDirections);
                        own.push_back([d](Scrollbar* s) { s->SetDirection(d); });
                    } else ReadSelectable(k, x, m, sets, target, hasTarget);
                });
        node.steps.push_back([sets = std::move(sets)](GameObject* go) {
            auto* s = go->AddComponent<Scrollbar>();
            for (const auto& f : sets) f(s);
        });
        targetLink(target, hasTarget, [](GameObject* go) -> Selectable* { return go->GetComponent<Scrollbar>(); });
        // This link is queued even without a handle, since the value, size, steps and direction
        // are applied here too. The handle comes first and the values follow in document order.
        node.links.push_back([handle, own = std::move(own)](GameObject* self, GameObject* root) {
            auto* s = self->GetComponent<Scrollbar>();
            if (!handle.empty()) s->SetHandleRect(RectTransform::Of(Resolve(self, root, handle)));
            for (const auto& f : own) f(s);
        });
    } else if (kind == "scrollView") {
        std::string content, viewport;
        std::vector<std::function<void(ScrollRect*)>> own;
        Members(v, kind, {"content", "viewport", "horizontal", "vertical", "movement"}, [&](const std::string& k, const Json& x, const std::string& m) {
            if (k == "content") content = Ref(x, m);
            else if (k == "viewport") viewport = Ref(x, m);
            else if (k == "horizontal") {
                const bool b = Bool(x, m);
                own.push_back([b](ScrollRect* s) { s->SetHorizontal(b); });
            } else if (k == "vertical") {
                const bool b = Bool(x, m);
                own.push_back([b](ScrollRect* s) { s->SetVertical(b); });
            } else {
                const auto mv = Enum(x, m, kMovements);
                own.push_back([mv](ScrollRect* s) { s->SetMovementType(mv); });
            }
        });
        // The axes and the movement type need no other widget, so they are set as the component is
        // added; content and viewport alone have to wait for a link.
        node.steps.push_back([own = std::move(own)](GameObject* go) {
            auto* s = go->AddComponent<ScrollRect>();
            for (const auto& f : own) f(s);
        });
        // Without either path no link is queued. RunSteps records widgets that have links, so this
        // one then stays off that list.
        if (!content.empty() || !viewport.empty())
            node.links.push_back([content, viewport](GameObject* self, GameObject* root) {
                auto* s = self->GetComponent<ScrollRect>();
                if (!content.empty()) s->SetContent(RectTransform::Of(Resolve(self, root, content)));
                if (!viewport.empty()) s->SetViewport(RectTransform::Of(Resolve(self, root, viewport)));
            });
    } else if (kind == "grid") {
        std::vector<std::function<void(GridLayoutGroup*)>> own;
        Members(v, kind, {"cell", "spacing", "padding", "startCorner", "startAxis", "childAlignment", "constraint", "count"},
                [&](const std::string& k, const Json& x, const std::string& m) {
                    if (k == "cell") {
                        const Vector2 c = Vec2(x, m);
                        own.push_back([c](GridLayoutGroup* g) { g->SetCellSize(c); });
                    } else if (k == "spacing") {
                        const Vector2 c = Vec2(x, m);
                        own.push_back([c](GridLayoutGroup* g) { g->SetSpacing(c); });
                    } else if (k == "padding") {
                        // The order is left, right, top, bottom and the values must be whole: [10,
                        // 10, 0, 20] leaves 20 at the bottom. Image slices use a different order.
                        if (!x.is_array() || x.size() != 4) Fail(m, "expected [left, right, top, bottom]");
                        const RectOffset p{Whole(x[0], m), Whole(x[1], m), Whole(x[2], m), Whole(x[3], m)};
                        own.push_back([p](GridLayoutGroup* g) { g->SetPadding(p); });
                    } else if (k == "startCorner") {
                        const auto c = Enum(x, m, kCorners);
                        own.push_back([c](GridLayoutGroup* g) { g->SetStartCorner(c); });
                    } else if (k == "startAxis") {
                        const auto a = Enum(x, m, kAxes);
                        own.push_back([a](GridLayoutGroup* g) { g->SetStartAxis(a); });
                    } else if (k == "childAlignment") {
                        const auto a = Enum(x, m, kAnchors);
                        own.push_back([a](GridLayoutGroup* g) { g->SetChildAlignment(a); });
                    } else if (k == "constraint") {
                        const auto c = Enum(x, m, kConstraints);
                        own.push_back([c](GridLayoutGroup* g) { g->SetConstraint(c); });
                    } else {
                        const int n = Whole(x, m);
                        // Zero or a negative count is refused while reading. The count is handed
                        // over whichever constraint is chosen, and also when none is.
                        if (n < 1) Fail(m, "expected a count of at least 1");
                        own.push_back([n](GridLayoutGroup* g) { g->SetConstraintCount(n); });
                    }
                });
        node.steps.push_back([own = std::move(own)](GameObject* go) {
            auto* g = go->AddComponent<GridLayoutGroup>();
            for (const auto& f : own) f(g);
        });
    } else if (kind == "fitter") {
        // The vertical mode is called vv because v is already the JSON value being read.
        std::optional<ContentSizeFitter::FitMode> h, vv;
        Members(v, kind, {"horizontal", "vertical"}, [&](const std::string& k, const Json& x, const std::string& m) {
            (k == "horizontal" ? h : vv) = Enum(x, m, kFits);
        });
        node.steps.push_back([=](GameObject* go) {
            auto* f = go->AddComponent<ContentSizeFitter>();
            if (h) f->SetHorizontalFit(*h);
            if (vv) f->SetVerticalFit(*vv);
        });
    } else if (kind == "canvasGroup") {
        std::vector<std::function<void(CanvasGroup*)>> own;
        Members(v, kind, {"alpha", "interactable", "blocksRaycasts", "ignoreParentGroups"},
                [&](const std::string& k, const Json& x, const std::string& m) {
                    if (k == "alpha") {
                        const float a = Number(x, m);
                        own.push_back([a](CanvasGroup* g) { g->SetAlpha(a); });
                    } else {
                        // The three members besides alpha are all booleans, so the value is read
                        // once and the name then picks the setter.
                        const bool b = Bool(x, m);
                        if (k == "interactable") own.push_back([b](CanvasGroup* g) { g->SetInteractable(b); });
                        else if (k == "blocksRaycasts") own.push_back([b](CanvasGroup* g) { g->SetBlocksRaycasts(b); });
                        else own.push_back([b](CanvasGroup* g) { g->SetIgnoreParentGroups(b); });
                    }
                });
        node.steps.push_back([own = std::move(own)](GameObject* go) {
            auto* g = go->AddComponent<CanvasGroup>();
            for (const auto& f : own) f(g);
        });
    } else if (kind == "mask") {
        // A mask is written "mask": {}. Members still runs, with no names allowed, to refuse
        // anything that is not an object and any member inside it.
        Members(v, kind, {}, [](const std::string&, const Json&, const std::string&) {});
        node.steps.push_back([](GameObject* go) { go->AddComponent<RectMask2D>(); });
    } else if (kind == "canvas") {
        std::vector<std::function<void(Canvas*)>> own;
        Members(v, kind, {"renderMode", "sortingOrder", "referenceResolution", "match"},
                [&](const std::string& k, const Json& x, const std::string& m) {
                    if (k == "renderMode") {
                        const auto r = Enum(x, m, kRenderModes);
                        own.push_back([r](Canvas* c) { c->SetRenderMode(r); });
                    } else if (k == "sortingOrder") {
                        const int n = Whole(x, m);
                        own.push_back([n](Canvas* c) { c->SetSortingOrder(n); });
                    } else if (k == "referenceResolution") {
                        const Vector2 r = Vec2(x, m);
                        own.push_back([r](Canvas* c) { c->SetReferenceResolution(r); });
                    } else {
                        // The name left over is "match", read as a plain number and passed on as
                        // it is.
                        const float f = Number(x, m);
                        own.push_back([f](Canvas* c) { c->SetMatchWidthOrHeight(f); });
                    }
                });
        node.steps.push_back([own = std::move(own)](GameObject* go) {
            auto* c = go->AddComponent<Canvas>();
            for (const auto& f : own) f(c);
        });
    } else if (kind == "components") {
        if (!v.is_array()) Fail(kind, "expected a list of component names");
        for (const auto& n : v) {
            const std::string name = String(n, kind);
            // Names are checked against the registry while the document is read. The adder and
            // binder are copied into the part below, so builds need no lookup, and registering the
            // name again later does not change a document already parsed.
            if (!components_.Contains(name)) Fail(kind, "unknown component \"" + name + "\"");
            // The reference is used up before the next round, which matters because growing the
            // list may move its elements.
            LayoutDocument::Part& part = node.parts.emplace_back();
            part.name = name;
            part.add = components_.AdderOf(name);
            part.bind = components_.BinderOf(name);
        }
        // An empty function serves as a marker: RunSteps adds the listed parts when it meets one.
        // That keeps them in their place among the other kinds, so components written after
        // "image" are added after the picture.
        node.steps.emplace_back();  // the parts are added here, in document order
    } else {
        // Misspelt common members end up here too, since Read passes on each name it does not know
        // itself: "achor" is reported as an unknown widget kind.
        Fail(kind, "unknown widget kind \"" + kind +
                       "\" (image, rawImage, text, button, toggle, toggleGroup, slider, scrollbar, scrollView, grid, "
                       "fitter, canvasGroup, mask, canvas, components)");
    }
}

// Reads one widget into node and then its children recursively. The name comes first because error
// paths and references are built from it, then the look, the rectangle, the kinds and finally the
// children. An empty parentPath marks the root.
void LayoutNodeReader::Read(const Json& rawIn, const std::string& parentPath, LayoutDocument::Node& node) {
    // Until the name is known, errors are reported against the parent.
    path_ = parentPath;
    if (!rawIn.is_object()) Fail("", "a widget must be a JSON object");
    auto nameIt = rawIn.find("name");
    if (nameIt == rawIn.end() || !nameIt->is_string() || nameIt->get<std::string>().empty())
        Fail("name", "every widget needs a name");
    node.name = nameIt->get<std::string>();
    // Paths are written with '/': only the root (never part of a path) may hold one in its name.
    if (!parentPath.empty() && node.name.find('/') != std::string::npos) Fail("name", "a name cannot hold '/'");
    // For a title in a panel of the root Menu this gives "Menu/Panel/Title", so stored paths begin
    // with the root's own name.
    node.path = path_ = parentPath.empty() ? node.name : parentPath + "/" + node.name;

    Json raw = rawIn;
    if (auto look = rawIn.find("look"); look != rawIn.end()) {
        const std::string lookName = String(*look, "look");
        const Json* l = styles_.LookNamed(lookName);
        if (!l) Fail("look", "unknown look \"" + lookName + "\"");
        // The widget is the second argument, so its members win over the look's. Its "look" member
        // also replaces one inside the look, so this function does not follow looks from one to
        // the next. The name was taken from the widget before merging and cannot come from a look.
        raw = Merge(*l, rawIn);
    }
    ReadRect(raw, node);
    // The reader is shared by the whole tree, so the flag left by the previous widget must be
    // cleared before this one's kinds are read.
    graphicRead_ = false;
    for (auto it = raw.begin(); it != raw.end(); ++it) {
        const std::string& k = it.key();
        // These names are handled by ReadRect or elsewhere in this function. A new rectangle
        // member has to be added here as well, or it would go on to ReadKind and be refused as an
        // unknown kind.
        if (k == "name" || k == "look" || k == "anchor" || k == "anchorMin" || k == "anchorMax" || k == "pivot" ||
            k == "size" || k == "pos" || k == "stretch" || k == "scale" || k == "children")
            continue;
        if (k == "active") node.active = Bool(*it, k);
        else if (k == "model") {
            node.model = String(*it, k);
            if (!AssetCatalogue::Get().Contains(node.model, AssetKind::Model)) Fail(k, "unknown model \"" + node.model + "\"");
        } else ReadKind(k, *it, node);
    }
    // This looks at the merged object, so children that come from a look count as well.
    if (!node.model.empty() && (raw.contains("children") || !node.links.empty() || node.steps.size() > 1))
        Fail("model", "a model's place takes only a name, its rectangle and the active flag");
    // Children wait until the widget's own members are done, wherever "children" stands in the
    // object, so path_ still names this widget while its kinds are read.
    if (auto ch = raw.find("children"); ch != raw.end()) {
        if (!ch->is_array()) Fail("children", "expected a list of widgets");
        // The list gets its full size before the recursion, so the nodes being filled do not move
        // while their own children are read.
        node.children.resize(ch->size());
        const std::string mine = node.path;
        for (size_t i = 0; i < ch->size(); ++i) Read((*ch)[i], mine, node.children[i]);
        // The recursion left path_ at the last descendant; it is set back so that it names this
        // widget again.
        path_ = mine;
    }
}

namespace {

// Cuts a path at '/' and drops empty pieces: "a//b/" gives a and b, a leading slash is ignored,
// and an empty path gives an empty list. The lookups built on it then stay at the node they
// started from.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    // start ends up one past the length. For "a/b" it goes 0, 2, 4: the first round takes a, the
    // second finds no further slash and takes b up to the end, and 4 is beyond the size of 3.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

}  // namespace

// Returns a finished, read-only document that can be shared, or throws LayoutError at the first
// mistake, in which case the partly filled document is dropped.
std::shared_ptr<const LayoutDocument> LayoutDocument::Parse(const std::string& text, const std::string& file,
                                                            const LayoutStyles& styles, const LayoutComponents& components) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // The library's exception is turned into a LayoutError so that callers deal with one type.
        // No widget has been read yet, hence the empty path and member.
        throw LayoutError(file, "", "", std::string("not valid JSON: ") + e.what());
    }
    auto doc = std::make_shared<LayoutDocument>();
    doc->file_ = file;
    LayoutNodeReader reader(doc->file_, styles, components);
    reader.Read(json, "", doc->root_);

    // Every widget reference must land on a widget of this document.
    using N = LayoutDocument::Node;
    // Follows a path down from a node by name. The first child with a matching name is taken, an
    // empty path yields the starting node, and a missing piece yields null.
    std::function<const N*(const N*, const std::string&)> byPath = [](const N* n, const std::string& path) -> const N* {
        for (const std::string& part : Split(path)) {
            const N* next = nullptr;
            for (const auto& c : n->children)
                if (c.name == part) {
                    next = &c;
                    break;
                }
            if (!next) return nullptr;
            n = next;
        }
        return n;
    };
    for (const auto& ref : reader.refs_) {
        // The root's name is cut off by its length and not by splitting, because it may itself
        // hold a '/'. With the root "UI/Main", the widget "UI/Main/Panel/Bar" leaves "/Panel/Bar",
        // which Split turns into Panel and Bar. For the root itself nothing is left and byPath
        // returns the root.
        const N* from = ref.path[0] == '/' ? &doc->root_ : byPath(&doc->root_, ref.widget.substr(doc->root_.name.size()));
        // "/" becomes an empty path and so means the root. The widgets inside a placed model are
        // not nodes of this document, so a path leading into one is refused here.
        const N* target = from ? byPath(from, ref.path[0] == '/' ? ref.path.substr(1) : ref.path) : nullptr;
        if (!target) throw LayoutError(file, ref.widget, ref.member, "no widget \"" + ref.path + "\" in this layout");
    }
    // Counts the widgets with links and the parts with a binder, so that builds can reserve their
    // lists up front. The comparisons add 0 or 1.
    std::function<void(const N&)> count = [&](const N& n) {
        doc->linkedCount_ += !n.links.empty();
        for (const auto& p : n.parts) doc->boundCount_ += p.bind != nullptr;
        for (const auto& c : n.children) count(c);
    };
    count(doc->root_);
    return doc;
}

// Runs a widget's steps in order and notes in `made` what must wait for the whole tree. The
// entries point into the document's nodes and at live objects, so they are good for the current
// build and no longer.
void LayoutDocument::RunSteps(const Node& node, GameObject* go, Made& made) const {
    for (const auto& step : node.steps) {
        if (step) {
            step(go);
            continue;
        }
        for (const Part& part : node.parts) {
            Component* c = part.add(go);
            // A part is noted for binding when it has a binder and its adder returned a component.
            if (part.bind && c) made.bound.emplace_back(&part, c);
        }
    }
    // The links are not run here, since the widgets they name may not exist yet.
    if (!node.links.empty()) made.linked.emplace_back(&node, go);
}

// Makes one widget below parent, or an instance of a model, then its children depth first. Parents
// therefore enter the lists in `made` before their children, and links and binders later run in
// that order.
GameObject* LayoutDocument::BuildNode(const Node& node, Transform* parent, Made& made) const {
    GameObject* go = nullptr;
    if (!node.model.empty()) {
        auto& catalogue = AssetCatalogue::Get();
        // The loaded model is kept in the node and reused until the catalogue's version number
        // changes. This writes to the document during a const build, so all builds of the document
        // share the cached asset.
        if (!node.modelAsset || node.modelVersion != catalogue.modelsVersion()) {
            node.modelAsset = catalogue.LoadNow<ModelAsset>(node.model);
            node.modelVersion = catalogue.modelsVersion();
        }
        auto& library = LayoutLibrary::Get();
        if (auto* wire = node.modelAsset ? library.ScreenModelWire(node.model, node.modelAsset->factory()) : nullptr) {
            // A screen model of the library: built in place, as the catalogue's factory would build it.
            go = library.BuildScreen(node.model, parent, *wire);
            // BindAll in LayoutComponents skips a child that has a source factory, so this mark
            // keeps an enclosing layout from binding the instance a second time.
            go->SetSourceFactory(node.modelAsset->factory());
        } else {
            go = node.modelAsset ? node.modelAsset->Instantiate(parent) : nullptr;
        }
        // Covers both an asset that could not be loaded and an instance that could not be made,
        // and names the widget that asked for it.
        if (!go) throw LayoutError(file_, node.path, "model", "model \"" + node.model + "\" could not be built");
        // The instance takes the name of its place, because references were checked against the
        // document's names and are looked up in the built tree by the same ones.
        go->SetName(node.name);
    } else {
        go = GameObject::Create<RectTransform>(node.name);
        if (parent) go->transform()->SetParent(parent, false);
    }
    // This also runs for a model, which is how the rectangle written at its place is applied to
    // the instance.
    RunSteps(node, go, made);
    for (const auto& child : node.children) BuildNode(child, go->transform(), made);
    // Set after the steps and the children, so the widget's own components and everything below it
    // are already there.
    go->SetActive(node.active);
    return go;
}

// Makes the root itself, then the widgets below it, then runs the links. The root is not switched
// on again here, so the tree is handed back inactive.
GameObject* LayoutDocument::BuildTree(Transform* parent, Made& made) const {
    // The root is made inactive first so nothing below it wakes before the tree is whole.
    GameObject* root = GameObject::Create<RectTransform>(root_.name);
    // Comes before attaching, since the parent may already be active.
    root->SetActive(false);
    if (parent) root->transform()->SetParent(parent, false);
    if (!root_.model.empty()) throw LayoutError(file_, root_.path, "model", "the root cannot be a model's place");
    RunSteps(root_, root, made);
    for (const auto& child : root_.children) BuildNode(child, root->transform(), made);
    // All widgets exist by now, so a link may point up, down or sideways. The new root is passed
    // along for paths that start with '/'.
    for (const auto& [node, go] : made.linked)
        for (const auto& link : node->links) link(go, root);
    return root;
}

// Adds the bound components but does not fill their fields; BuildBound does both.
GameObject* LayoutDocument::Build(Transform* parent) const {
    Made made;
    // Parse counted one entry for each widget with links, so adding them does not make the list
    // grow again.
    made.linked.reserve(linkedCount_);
    made.bound.reserve(boundCount_);
    return BuildTree(parent, made);
}

// Binders run after the links, on a complete tree that is still inactive, so fields are filled
// before the components wake.
GameObject* LayoutDocument::BuildBound(Transform* parent) const {
    Made made;
    made.linked.reserve(linkedCount_);
    made.bound.reserve(boundCount_);
    GameObject* root = BuildTree(parent, made);
    try {
        // Goes parents first, in the order the components were added. The cache belongs to the
        // part and so to the document, which lets later builds pass the same one to the binder
        // again.
        for (const auto& [part, c] : made.bound) part->bind(*c, file_, &part->cache);
    } catch (...) {
        // A binder that throws would otherwise leave a half-bound tree under the parent. The bare
        // throw passes on the same exception, with its type and message intact.
        GameObject::DestroyImmediate(root);
        throw;
    }
    return root;
}

// Counts the direct children written in the document, inactive ones included. The path starts
// below the root and leaves out its name: "" asks for the root and "Panel/List" for a list in a
// panel. A widget without children gives 0, a path that leads nowhere -1.
int LayoutDocument::ChildCount(const std::string& path) const {
    const Node* n = &root_;
    for (const std::string& part : Split(path)) {
        const Node* next = nullptr;
        for (const auto& c : n->children)
            if (c.name == part) {
                next = &c;
                break;
            }
        if (!next) return -1;
        n = next;
    }
    return int(n->children.size());
}

// Searches depth first in document order and returns the first widget with this name, the root
// included. The result starts with the root's name, as in "Menu/Panel/Title", unlike the paths
// ChildCount takes. It is empty when nothing matches, which cannot be mistaken for a hit because
// widget names are never empty.
std::string LayoutDocument::PathOf(const std::string& name) const {
    std::function<std::string(const Node&)> walk = [&](const Node& n) -> std::string {
        if (n.name == name) return n.path;
        for (const auto& c : n.children)
            if (auto p = walk(c); !p.empty()) return p;
        return {};
    };
    return walk(root_);
}

}  // namespace corvane::platform
