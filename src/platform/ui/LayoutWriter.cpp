/*
 * Walks a live tree of game objects and produces the layout JSON that describes it, the reverse of
 * building. Node() writes one object, first its name and rectangle, then one member per recognised
 * component, then its children by calling itself. Values equal to the default tested beside them
 * are mostly left out, so a short node means defaults, not lost data. The style sheet and the
 * component registry are optional: with them, colours and sprites appear by their sheet names and
 * other components by their registered names.
 */
#include "platform/ui/LayoutWriter.h"

#include "platform/GameObject.h"
#include "platform/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutComponents.h"
#include "platform/ui/LayoutStyles.h"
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

// Indexed by the numeric value of TextAnchor, so the order here has to follow that enum.
const char* const kAnchorNames[] = {"upperLeft",  "upperCenter",  "upperRight", "middleLeft", "middleCenter",
                                    "middleRight", "lowerLeft", "lowerCenter", "lowerRight"};
// Indexed by the direction enums of both Slider and Scrollbar, so their values have to agree with
// this order.
const char* const kDirections[] = {"leftToRight", "rightToLeft", "bottomToTop", "topToBottom"};

// Short numbers: whole values as integers, the rest as written floats.
Json Num(float v) {
    // A whole value such as 44.0 becomes 44, without a decimal point.
    if (float(int(v)) == v) return int(v);
    // Rounds to four decimals in double, which hides float noise: 0.1f gives 1000.5, cut to 1000,
    // and is written as 0.1. The half is subtracted for negative values because the cast cuts
    // towards zero.
    return double(int(double(v) * 10000.0 + (v < 0 ? -0.5 : 0.5))) / 10000.0;
}
Json Vec(Vector2 v) { return Json::array({Num(v.x), Num(v.y)}); }

// The path of `target` from `from` when it lies below it, else "/..." from the root.
std::string PathTo(const GameObject& from, const GameObject& root, const GameObject* target) {
    // Climbs from the target to `top`, putting each name in front of the path. Reaching `top` at
    // once gives an empty path; running out of parents gives nullopt, meaning the target is not
    // below it.
    auto below = [](const Transform* top, const Transform* t) -> std::optional<std::string> {
        std::string p;
        for (; t && t != top; t = t->parent()) p = t->gameObject()->name() + (p.empty() ? "" : "/" + p);
        if (!t) return std::nullopt;
        return p;
    };
    // An empty path means the target is `from` itself, which is then written from the root like
    // any target outside this branch.
    if (auto p = below(from.transform(), target->transform()); p && !p->empty()) return *p;
    // The root's own name is not part of the path: seen from a sibling branch,
    // HomePanel/TopBar/coin becomes "/TopBar/coin", and the root itself "/".
    if (auto p = below(root.transform(), target->transform())) return "/" + *p;
    return "/";
}

}  // namespace

Json LayoutWriter::ColorValue(const Color& c) const {
    if (styles_) {
        // The name is preferred so that the written layout keeps following the sheet when the
        // colour changes there. An empty name means that no entry matches, and the hex form is
        // used.
        std::string name = styles_->NameOfColor(c);
        if (!name.empty()) return name;
    }
    return LayoutStyles::ToHex(c);
}

// The second argument stays the same through the whole recursion, as paths starting with "/" are
// counted from it.
Json LayoutWriter::Write(const GameObject& root) const { return Node(root, root); }

Json LayoutWriter::Node(const GameObject& go, const GameObject& root) const {
    Json n;
    n["name"] = go.name();
    if (!go.activeSelf()) n["active"] = false;
    if (auto* rt = RectTransform::Of(&go)) {
        const Vector2 zero{0, 0}, one{1, 1}, half{0.5f, 0.5f};
        // Filling the parent exactly is written as one flag in place of anchors, size and
        // position. A single pixel of inset takes the long form instead.
        if (rt->anchorMin() == zero && rt->anchorMax() == one && rt->sizeDelta() == zero && rt->anchoredPosition() == zero) {
            n["stretch"] = true;
        } else {
            // Anchors that coincide are one point and need one member, left out at the centre. A
            // centred 200 x 80 widget with no offset therefore gets only "size": [200, 80].
            if (rt->anchorMin() == rt->anchorMax()) {
                if (!(rt->anchorMin() == half)) n["anchor"] = Vec(rt->anchorMin());
            } else {
                n["anchorMin"] = Vec(rt->anchorMin());
                n["anchorMax"] = Vec(rt->anchorMax());
            }
            n["size"] = Vec(rt->sizeDelta());
            if (!(rt->anchoredPosition() == zero)) n["pos"] = Vec(rt->anchoredPosition());
        }
        // Outside the branch above because a stretched widget can still have its own pivot, around
        // which it scales.
        if (!(rt->pivot() == half)) n["pivot"] = Vec(rt->pivot());
        const Vector3 s = rt->localScale();
        if (!(s == Vector3::one())) n["scale"] = Json::array({Num(s.x), Num(s.y), Num(s.z)});
    }
    Json named = Json::array();
    // Shared by the button, toggle, slider and scrollbar branches for the members they have in
    // common.
    auto selectable = [&](const Selectable& s, Json& j) {
        if (!s.interactable()) j["interactable"] = false;
        const Graphic* g = s.targetGraphic();
        const Graphic* own = go.GetComponent<Graphic>();
        // Three cases are told apart: no member when the target is the object's own graphic, null
        // when there is such a graphic but no target is set, and a path when the target sits on
        // another object.
        if (!g && own) j["target"] = nullptr;
        else if (g && g != own) j["target"] = PathTo(go, root, g->gameObject());
    };
    // Members appear in the order of the components, since ordered_json keeps insertion order.
    for (const auto& holder : go.components()) {
        const Component* c = holder.get();
        if (auto* i = dynamic_cast<const Image*>(c)) {
            Json j = Json::object();
            if (const auto& s = i->sprite()) {
                // A sprite is written by its own name only if the sheet has a picture of that
                // name; otherwise its texture's name identifies it.
                if (styles_ && !s->name().empty() && styles_->SpriteNamed(s->name())) j["sprite"] = s->name();
                else if (s->texture()) j["sprite"] = s->texture()->name();
            }
            if (!(i->color() == Color::white())) j["color"] = ColorValue(i->color());
            if (!i->raycastTarget()) j["raycast"] = false;
            if (i->type() != Image::Type::Simple) j["type"] = i->type() == Image::Type::Filled ? "filled" : i->type() == Image::Type::Sliced ? "sliced" : "tiled";
            if (i->fillAmount() != 1) j["fillAmount"] = Num(i->fillAmount());
            if (i->fillOrigin() != 0) j["fillOrigin"] = i->fillOrigin();
            if (i->preserveAspect()) j["preserveAspect"] = true;
            // The order is left, bottom, right, top, unlike the grid's padding further down, which
            // is left, right, top, bottom.
            if (const Image::Slices& sl = i->slices(); !(sl == Image::Slices{}))
                j["slices"] = Json::array({Num(sl.left), Num(sl.bottom), Num(sl.right), Num(sl.top)});
            n["image"] = j;
        } else if (auto* r = dynamic_cast<const RawImage*>(c)) {
            Json j = Json::object();
            if (r->texture()) j["texture"] = r->texture()->name();
            if (!(r->color() == Color::white())) j["color"] = ColorValue(r->color());
            if (!r->raycastTarget()) j["raycast"] = false;
            n["rawImage"] = j;
        } else if (auto* t = dynamic_cast<const Text*>(c)) {
            Json j = Json::object();
            if (!t->text().empty()) j["text"] = t->text();
            // Font size, alignment and colour are written even when they hold common values, so a
            // text states its look in full.
            j["fontSize"] = t->fontSize();
            j["alignment"] = kAnchorNames[int(t->alignment())];
            j["color"] = ColorValue(t->color());
            if (!t->raycastTarget()) j["raycast"] = false;
            if (!t->supportRichText()) j["richText"] = false;
            n["text"] = j;
        } else if (auto* b = dynamic_cast<const Button*>(c)) {
            Json j = Json::object();
            selectable(*b, j);
            n["button"] = j;
        } else if (auto* tg = dynamic_cast<const Toggle*>(c)) {
            Json j = Json::object();
            selectable(*tg, j);
            if (tg->group()) j["group"] = PathTo(go, root, tg->group()->gameObject());
            if (tg->graphic()) j["checkmark"] = PathTo(go, root, tg->graphic()->gameObject());
            if (tg->isOn()) j["isOn"] = true;
            n["toggle"] = j;
        } else if (auto* g = dynamic_cast<const ToggleGroup*>(c)) {
            Json j = Json::object();
            if (g->allowSwitchOff()) j["allowSwitchOff"] = true;
            n["toggleGroup"] = j;
        } else if (auto* s = dynamic_cast<const Slider*>(c)) {
            Json j = Json::object();
            selectable(*s, j);
            if (s->fillRect()) j["fill"] = PathTo(go, root, s->fillRect()->gameObject());
            if (s->handleRect()) j["handle"] = PathTo(go, root, s->handleRect()->gameObject());
            if (s->minValue() != 0) j["min"] = Num(s->minValue());
            if (s->maxValue() != 1) j["max"] = Num(s->maxValue());
            // Compared with the slider's own minimum, not with 0: a slider from 5 to 10 standing
            // at 5 gets no "value", while one standing at 0 in a range from -1 to 1 does.
            if (s->value() != s->minValue()) j["value"] = Num(s->value());
            if (s->wholeNumbers()) j["wholeNumbers"] = true;
            if (s->direction() != Slider::Direction::LeftToRight) j["direction"] = kDirections[int(s->direction())];
            n["slider"] = j;
        } else if (auto* sb = dynamic_cast<const Scrollbar*>(c)) {
            Json j = Json::object();
            selectable(*sb, j);
            if (sb->handleRect()) j["handle"] = PathTo(go, root, sb->handleRect()->gameObject());
            if (sb->value() != 0) j["value"] = Num(sb->value());
            // 0.2f is the handle size taken as the default; the suffix matters, because a float
            // 0.2 does not equal the double 0.2.
            if (sb->size() != 0.2f) j["size"] = Num(sb->size());
            if (sb->numberOfSteps() != 0) j["steps"] = sb->numberOfSteps();
            if (sb->direction() != Scrollbar::Direction::LeftToRight) j["direction"] = kDirections[int(sb->direction())];
            n["scrollbar"] = j;
        } else if (auto* sr = dynamic_cast<const ScrollRect*>(c)) {
            Json j = Json::object();
            if (sr->content()) j["content"] = PathTo(go, root, sr->content()->gameObject());
            if (!sr->horizontal()) j["horizontal"] = false;
            if (!sr->vertical()) j["vertical"] = false;
            if (sr->movementType() != ScrollRect::MovementType::Clamped) j["movement"] = "unrestricted";
            n["scrollView"] = j;
        } else if (auto* gl = dynamic_cast<const GridLayoutGroup*>(c)) {
            Json j = Json::object();
            // The cell size is written unconditionally, while the other grid members appear only
            // when they differ from the value tested.
            j["cell"] = Vec(gl->cellSize());
            if (!(gl->spacing() == Vector2{0, 0})) j["spacing"] = Vec(gl->spacing());
            const RectOffset& p = gl->padding();
            if (!(p == RectOffset{})) j["padding"] = Json::array({p.left, p.right, p.top, p.bottom});
            // Like the two name tables below it, indexed by the enum's numeric value, so a
            // reordered enum would give wrong names without an error.
            const char* corners[] = {"upperLeft", "upperRight", "lowerLeft", "lowerRight"};
            if (gl->startCorner() != GridLayoutGroup::Corner::UpperLeft) j["startCorner"] = corners[int(gl->startCorner())];
            if (gl->startAxis() != GridLayoutGroup::Axis::Horizontal) j["startAxis"] = "vertical";
            if (gl->childAlignment() != TextAnchor::UpperLeft) j["childAlignment"] = kAnchorNames[int(gl->childAlignment())];
            const char* constraints[] = {"flexible", "fixedColumnCount", "fixedRowCount"};
            if (gl->constraint() != GridLayoutGroup::Constraint::Flexible) j["constraint"] = constraints[int(gl->constraint())];
            if (gl->constraintCount() != 2) j["count"] = gl->constraintCount();
            n["grid"] = j;
        } else if (auto* f = dynamic_cast<const ContentSizeFitter*>(c)) {
            Json j = Json::object();
            const char* fits[] = {"unconstrained", "minSize", "preferredSize"};
            if (f->horizontalFit() != ContentSizeFitter::FitMode::Unconstrained) j["horizontal"] = fits[int(f->horizontalFit())];
            if (f->verticalFit() != ContentSizeFitter::FitMode::Unconstrained) j["vertical"] = fits[int(f->verticalFit())];
            n["fitter"] = j;
        } else if (auto* cg = dynamic_cast<const CanvasGroup*>(c)) {
            Json j = Json::object();
            if (cg->alpha() != 1) j["alpha"] = Num(cg->alpha());
            if (!cg->interactable()) j["interactable"] = false;
            if (!cg->blocksRaycasts()) j["blocksRaycasts"] = false;
            if (cg->ignoreParentGroups()) j["ignoreParentGroups"] = true;
            n["canvasGroup"] = j;
        } else if (dynamic_cast<const RectMask2D*>(c)) {
            // The mask has no members to write; the presence of the empty object is what records
            // it.
            n["mask"] = Json::object();
        } else if (auto* cv = dynamic_cast<const Canvas*>(c)) {
            Json j = Json::object();
            if (cv->isWorldSpace()) j["renderMode"] = "world";
            if (cv->sortingOrder() != 0) j["sortingOrder"] = cv->sortingOrder();
            n["canvas"] = j;
        } else if (components_ && dynamic_cast<const Transform*>(c) == nullptr) {
            std::string name = components_->NameOf(*c);
            if (!name.empty()) {
                // The array is made with the first name, so objects without named components get
                // no "components" member.
                if (!n.contains("components")) n["components"] = Json::array();
                n["components"].push_back(name);
            }
        }
    }
    if (go.transform()->childCount() > 0) {
        Json kids = Json::array();
        // Children keep their sibling order.
        for (int i = 0; i < go.transform()->childCount(); ++i) kids.push_back(Node(*go.transform()->GetChild(i)->gameObject(), root));
        n["children"] = kids;
    }
    return n;
}

}  // namespace corvane::platform
