// One screen described as data: a tree of widgets read from a JSON document, checked when it is read
// and built into objects as often as asked. Each widget has a name, its rectangle (anchors, pivot, size,
// position), an active flag, its children, and one member per widget kind it carries, holding that
// kind's properties:
//
//   { "name": "SetPanel", "stretch": true, "active": false,
//     "image": { "color": "#00000000" },
//     "children": [
//       { "name": "Title", "anchor": [0.5, 0.5], "size": [600, 90], "pos": [0, 290],
//         "text": { "text": "设置", "fontSize": "title", "alignment": "middleCenter", "color": "caption" } },
//       { "name": "backPanel", "look": "button", "size": [360, 120], "pos": [0, -250],
//         "children": [ { "name": "Text", "look": "caption", "size": [360, 120], "text": { "text": "返回" } } ] } ] }
//
// Kinds: image, rawImage, text, button, toggle, toggleGroup, slider, scrollbar, scrollView, grid,
// fitter, canvasGroup, mask, canvas, and "components" (named components registered by their owner).
// Colours, font sizes and pictures may name entries of the style sheet; "look" takes a look of the sheet
// first. "model" puts an instance of a catalogue model in the widget's place. References to other
// widgets (a slider's fill, a scroll view's content) are paths below the widget, or from the root when
// they start with "/". Anything unknown or mistyped is refused with a LayoutError naming the file, the
// widget's path and the member.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/LayoutComponents.h"
#include "platform/ui/LayoutStyles.h"

namespace corvane::platform {

class Component;
class GameObject;
class ModelAsset;
class Transform;

class LayoutDocument {
public:
    // Reads and checks the document. Picture keys and model keys are checked against the running
    // engine's catalogue; named components against `components`.
    static std::shared_ptr<const LayoutDocument> Parse(const std::string& text, const std::string& file,
                                                       const LayoutStyles& styles, const LayoutComponents& components);

    // Builds the tree under `parent` (or at the top). The root comes back inactive, whatever the
    // document says, so its owner can wire it before it wakes; `rootActive()` is what the document asks.
    GameObject* Build(Transform* parent = nullptr) const;
    // The same, then fills the fields of every bound component this document places (parents first; a
    // model's instance was bound by its own layout). Where the widgets were is kept with the document,
    // so later builds find them without searching. Throws LayoutError naming the widget and the field
    // (nothing is left behind).
    GameObject* BuildBound(Transform* parent = nullptr) const;
    bool rootActive() const { return root_.active; }
    const std::string& file() const { return file_; }
    const std::string& rootName() const { return root_.name; }

    // The path from the root of the first widget named `name` (depth first), or empty.
    std::string PathOf(const std::string& name) const;
    // How many children the widget at `path` (from the root, "" for the root) has in the document, or
    // -1 when there is no such widget.
    int ChildCount(const std::string& path) const;

private:
    using Step = std::function<void(GameObject*)>;
    using Link = std::function<void(GameObject* self, GameObject* root)>;
    // A named component of the widget ("components"); a bound one keeps where its widgets were.
    struct Part {
        std::string name;
        LayoutComponents::Adder add = nullptr;
        LayoutComponents::Binder bind = nullptr;
        mutable BindCache cache;
    };
    struct Node {
        std::string name, path, model;
        bool active = true;
        std::vector<Step> steps;  // in document order: the rectangle, then each kind (an empty one: the parts)
        std::vector<Link> links;  // references to other widgets, made once the whole tree stands
        std::vector<Part> parts;
        std::vector<Node> children;
        // The placed model as last fetched, with the catalogue's model version then.
        mutable std::shared_ptr<ModelAsset> modelAsset;
        mutable uint64_t modelVersion = 0;
    };
    friend class LayoutNodeReader;
    struct Made {
        std::vector<std::pair<const Node*, GameObject*>> linked;
        std::vector<std::pair<const Part*, Component*>> bound;  // in build order: parents first
    };

    GameObject* BuildTree(Transform* parent, Made& made) const;
    GameObject* BuildNode(const Node& node, Transform* parent, Made& made) const;
    void RunSteps(const Node& node, GameObject* go, Made& made) const;

    std::string file_;
    Node root_;
    size_t linkedCount_ = 0, boundCount_ = 0;  // what one build collects, so its lists are made once
};

}  // namespace corvane::platform
