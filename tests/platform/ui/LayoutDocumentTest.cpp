// Layout documents read and built by the engine alone: the tree with its rectangles and widgets, the
// style sheet's colours, font sizes, pictures and looks, references between widgets, bindings of a
// component's fields by name, and the messages a broken document gets (file, widget path, member).
#include <string>

#include "platform/AssetCatalogue.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutBinding.h"
#include "platform/ui/LayoutComponents.h"
#include "platform/ui/LayoutDocument.h"
#include "platform/ui/LayoutError.h"
#include "platform/ui/LayoutStyles.h"
#include "platform/ui/LayoutWriter.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiFixture.h"

namespace corvane::platform {

// A small screen class bound from its layout.
class DemoPanel : public Component {
public:
    // Bound by the field's own name: the document must hold a widget called okBtn that has a
    // Button.
    Ref<Button> okBtn;
    Ref<Text> title;
    // Filled from a numbered run of widgets, so its size depends on the layout; the tests here
    // expect two.
    std::vector<Ref<Toggle>> tabs;
    Ref<GameObject> box;
    uint8_t FramePhases() const override { return kNoFramePhase; }
};

// An explicit specialization has to be declared before RegisterBound<DemoPanel> first uses it, and
// in the template's own namespace, which is why it stands outside the unnamed one.
template <>
struct LayoutBindings<DemoPanel> {
    static constexpr const char* kClass = "DemoPanel";
    // CORVANE_BIND searches by the field's name, CORVANE_BIND_AS by the given name or path. "Tab#"
    // stands for numbered widgets, Tab0 and Tab1 here, and they are found both right under the
    // panel and deeper, under "Tabs" in kDoc.
    static constexpr auto list = std::tuple{CORVANE_BIND(DemoPanel, okBtn), CORVANE_BIND_AS(DemoPanel, title, "Box/Title"),
                                            CORVANE_BIND_AS(DemoPanel, tabs, "Tab#"), CORVANE_BIND_AS(DemoPanel, box, "Box")};
    // Fills no field. It demands that child 0 of each tab is a text, so a layout that puts
    // something else there is refused when binding, with a message naming the tab.
    static constexpr auto children = std::tuple{CORVANE_CHILD(DemoPanel, "Tab#", 0, Text)};
};

namespace {

using testing::UiTest;

// The names here are what kDoc refers to. "caption" has six digits and reads back as #FFEEDDFF, so
// a colour without alpha is opaque. The "button" look carries Marker, which okBtn does not list
// itself.
constexpr const char* kSheet = R"({
  "colors": { "panel": "#102030FF", "caption": "#FFEEDD" },
  "fontSizes": { "title": 60 },
  "sprites": { "flat": { "fill": "panel", "border": "#FFFFFF", "width": 8, "height": 8, "borderPx": 1 } },
  "looks": { "button": { "image": { "color": "panel" }, "button": {}, "components": ["Marker"] } }
})";

// The binding test edits this text by exact match, including spaces and line breaks. After
// rewording a widget here, change the search strings there too, or std::string::replace throws
// out_of_range.
constexpr const char* kDoc = R"({
  "name": "Demo", "stretch": true, "active": false, "components": ["DemoPanel"],
  "children": [
    { "name": "Box", "anchor": [0.5, 1], "size": [400, 200], "pos": [0, -100], "pivot": [0.5, 1], "image": { "sprite": "flat", "type": "sliced", "slices": [2, 3, 2, 1] },
      "children": [ { "name": "Title", "size": [300, 80], "text": { "text": "标题", "fontSize": "title", "color": "caption", "alignment": "middleLeft" } } ] },
    { "name": "okBtn", "look": "button", "size": [200, 90], "pos": [0, -300], "button": { "interactable": false } },
    { "name": "Tabs", "toggleGroup": {}, "children": [
      { "name": "Tab0", "image": {}, "toggle": { "group": "/Tabs", "isOn": true }, "children": [ { "name": "Caption", "text": {} } ] },
      { "name": "Tab1", "image": {}, "toggle": { "group": "/Tabs" }, "children": [ { "name": "Caption", "text": {} } ] } ] },
    { "name": "Volume", "size": [300, 30], "image": {}, "slider": { "fill": "Fill", "handle": "Knob", "value": 0.5 },
      "children": [ { "name": "Fill", "stretch": true, "image": {} }, { "name": "Knob", "size": [20, 40], "image": {} } ] }
  ] })";

// Reaches okBtn only through the "button" look, so finding it on the built widget proves that the
// look's components were added.
class Marker : public Component {
public:
    uint8_t FramePhases() const override { return kNoFramePhase; }
};

// Each test gets a fresh sheet and a fresh component registry. The usual path is Parse, then
// Build, then BindAll, with BuildBound doing the last two in one call.
class LayoutDocumentTest : public UiTest {
protected:
    // The names must be registered before Parse, because a document that lists an unknown
    // component is already refused there.
    void SetUp() override {
        UiTest::SetUp();
        components.Register<Marker>("Marker");
        components.RegisterBound<DemoPanel>("DemoPanel");
    }
    // The text comes from the argument; the path is the label with which the expected error
    // messages begin.
    std::shared_ptr<const LayoutDocument> Parse(const std::string& text) {
        return LayoutDocument::Parse(text, "layouts/Demo.json", styles, components);
    }
    // The message of the error reading `text` throws, or "" when it reads.
    std::string ErrorOf(const std::string& text) {
        // Only LayoutError is turned into text. Any other exception leaves the helper and fails
        // the test.
        try {
            Parse(text);
        } catch (const LayoutError& e) {
            return e.what();
        }
        // An empty result also fails a broken case: searching "" for a non-empty message gives
        // npos, not the expected 0.
        return "";
    }

    // Parsed while the fixture is constructed, before SetUp runs, so a mistake in kSheet fails
    // each test of this fixture at once.
    LayoutStyles styles = LayoutStyles::Parse(kSheet, "layouts/styles.json");
    LayoutComponents components;
};

TEST_F(LayoutDocumentTest, BuildsTheTreeWithItsRectanglesWidgetsStylesAndReferences) {
    auto doc = Parse(kDoc);
    GameObject* root = doc->Build(canvasGo->transform());
    EXPECT_FALSE(root->activeSelf()) << "built asleep";
    EXPECT_FALSE(doc->rootActive());
    // Build and binding are separate steps here; the panel's fields read below are filled by this
    // call.
    components.BindAll(root, doc->file());

    auto* panel = root->GetComponent<DemoPanel>();
    ASSERT_TRUE(panel);
    auto* box = RectTransform::Of(panel->box.Get());
    // The document's single "anchor" point arrives as anchorMin, "size" as sizeDelta and "pos" as
    // anchoredPosition.
    EXPECT_EQ(box->anchorMin(), (Vector2{0.5f, 1}));
    EXPECT_EQ(box->sizeDelta(), (Vector2{400, 200}));
    EXPECT_EQ(box->pivot(), (Vector2{0.5f, 1}));
    EXPECT_EQ(box->anchoredPosition(), (Vector2{0, -100}));
    auto* boxImage = panel->box->GetComponent<Image>();
    ASSERT_TRUE(boxImage->sprite());
    EXPECT_EQ(boxImage->sprite()->texture()->width(), 8);
    EXPECT_EQ(boxImage->sprite(), styles.SpriteNamed("flat")) << "a generated picture is shared";
    EXPECT_EQ(boxImage->type(), Image::Type::Sliced);
    // The order is left, bottom, right, top. Bottom 3 and top 1 differ, so mixing up those two
    // would show.
    EXPECT_EQ(boxImage->slices(), (Image::Slices{2, 3, 2, 1}));

    EXPECT_EQ(panel->title->text(), "标题");
    EXPECT_EQ(panel->title->fontSize(), 60);
    EXPECT_EQ(panel->title->alignment(), TextAnchor::MiddleLeft);
    EXPECT_EQ(LayoutStyles::ToHex(panel->title->color()), "#FFEEDDFF");

    // The look gave the image, the button and the marker; the widget's own member won over it.
    EXPECT_EQ(LayoutStyles::ToHex(panel->okBtn->GetComponent<Image>()->color()), "#102030FF");
    // The look's own "button" member is empty, so this false can only come from the widget, whose
    // members are merged over the look's.
    EXPECT_FALSE(panel->okBtn->interactable());
    EXPECT_TRUE(panel->okBtn->GetComponent<Marker>());
    // Neither kDoc nor the sheet names a target graphic; the button ends up with the image on its
    // own widget.
    EXPECT_EQ(panel->okBtn->targetGraphic(), panel->okBtn->GetComponent<Image>());

    // Stops the test before tabs[0] and tabs[1] are read from a shorter list.
    ASSERT_EQ(panel->tabs.size(), 2u);
    auto* group = root->transform()->Find("Tabs")->gameObject()->GetComponent<ToggleGroup>();
    // The toggles write "/Tabs": the leading slash starts at the layout's root. The slider's
    // "Fill" has none and is found below the slider itself.
    EXPECT_EQ(panel->tabs[0]->group(), group);
    EXPECT_EQ(panel->tabs[1]->group(), group);
    EXPECT_TRUE(panel->tabs[0]->isOn());

    auto* slider = root->transform()->Find("Volume")->gameObject()->GetComponent<Slider>();
    EXPECT_EQ(slider->fillRect(), RectTransform::Of(root->transform()->Find("Volume/Fill")));
    EXPECT_EQ(slider->handleRect(), RectTransform::Of(root->transform()->Find("Volume/Knob")));
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);

    // A second build is a tree of its own.
    GameObject* again = doc->Build();
    EXPECT_NE(again, root);
    EXPECT_EQ(again->transform()->childCount(), root->transform()->childCount());
}

// Two written forms are compared, not the writer's output with kDoc, so the text may be spelled
// differently as long as the tree survives a second pass.
TEST_F(LayoutDocumentTest, WhatItWritesReadsBackToTheSameTree) {
    auto doc = Parse(kDoc);
    GameObject* root = doc->Build();
    // Takes the addresses of fixture members, which outlive this local writer.
    const LayoutWriter writer(&components, &styles);
    const auto written = writer.Write(*root);
    auto again = Parse(written.dump())->Build();
    EXPECT_EQ(writer.Write(*again), written);
    EXPECT_EQ(written["children"][0]["image"]["sprite"], "flat");
    EXPECT_EQ(written["children"][0]["image"]["slices"].dump(), "[2,3,2,1]");
    EXPECT_EQ(written["children"][0]["children"][0]["text"]["color"], "caption") << "colours of the sheet by name";
}

struct BrokenCase {
    const char* what;
    std::string doc;
    std::string message;  // the whole message, file, widget and member included
};

// Every case must fail in Parse already, since ErrorOf builds nothing; that includes the slider
// reference to a missing widget. A widget without a name is reported under its parent, Demo.
TEST_F(LayoutDocumentTest, RefusesBrokenDocumentsNamingFileWidgetAndMember) {
    // Puts one member into a widget called Box: "size":[1] becomes
    // {"name":"Demo","children":[{"name":"Box","size":[1]}]}, hence the path Demo/Box in the
    // messages.
    auto box = [](const std::string& member) { return R"({"name":"Demo","children":[{"name":"Box",)" + member + "}]}"; };
    const BrokenCase cases[] = {
        {"not JSON", "{", "layouts/Demo.json: not valid JSON"},
        {"no name", R"({"name":"Demo","children":[{"size":[1,2]}]})", "layouts/Demo.json: widget Demo: member name: every widget needs a name"},
        {"unknown kind", box(R"("imagee":{})"), "layouts/Demo.json: widget Demo/Box: member imagee: unknown widget kind \"imagee\""},
        {"unknown member", box(R"("text":{"size":3})"), "layouts/Demo.json: widget Demo/Box: member text.size: unknown member of text"},
        {"bad type", box(R"("text":{"text":5})"), "layouts/Demo.json: widget Demo/Box: member text.text: expected a string"},
        {"bad vector", box(R"("size":[1])"), "layouts/Demo.json: widget Demo/Box: member size: expected [x, y]"},
        {"unknown colour", box(R"("image":{"color":"gold"})"), "layouts/Demo.json: widget Demo/Box: member image.color: unknown colour style \"gold\""},
        {"malformed colour", box(R"("image":{"color":"#12"})"), "layouts/Demo.json: widget Demo/Box: member image.color: malformed colour \"#12\""},
        {"unknown font size", box(R"("text":{"fontSize":"huge"})"), "layouts/Demo.json: widget Demo/Box: member text.fontSize: unknown font size style \"huge\""},
        {"slices not four", box(R"("image":{"slices":[1,2]})"), "layouts/Demo.json: widget Demo/Box: member image.slices: expected [left, bottom, right, top]"},
        {"negative slice", box(R"("image":{"slices":[1,2,-3,4]})"), "layouts/Demo.json: widget Demo/Box: member image.slices: slices cannot be negative"},
        {"unknown sprite", box(R"("image":{"sprite":"nope"})"), "layouts/Demo.json: widget Demo/Box: member image.sprite: unknown sprite \"nope\""},
        {"unknown look", box(R"("look":"fancy")"), "layouts/Demo.json: widget Demo/Box: member look: unknown look \"fancy\""},
        {"unknown component", box(R"("components":["Nope"])"), "layouts/Demo.json: widget Demo/Box: member components: unknown component \"Nope\""},
        {"dangling reference", box(R"("slider":{"fill":"Fill"})"), "layouts/Demo.json: widget Demo/Box: member slider.fill: no widget \"Fill\" in this layout"},
        {"bad enum", box(R"("text":{"alignment":"centre"})"), "layouts/Demo.json: widget Demo/Box: member text.alignment: expected one of upperLeft"},
        {"unknown model", box(R"("model":"Nope")"), "layouts/Demo.json: widget Demo/Box: member model: unknown model \"Nope\""},
    };
    for (const auto& c : cases) {
        const std::string got = ErrorOf(c.doc);
        // rfind from position 0 returns 0 only when the message starts with the expected text. The
        // tail stays free: the enum case stops after upperLeft, the first of the allowed values.
        EXPECT_EQ(got.rfind(c.message, 0), 0u) << c.what << ": " << got;
    }
}

TEST_F(LayoutDocumentTest, BindingNamesTheFieldAndTheWidgetWhenTheLayoutDoesNotFit) {
    // Edits kDoc in one or two places, builds it and returns the binding error, or "" when it
    // binds. An empty `from2` means a single edit.
    auto bindError = [&](const std::string& from, const std::string& to, const std::string& from2 = "", const std::string& to2 = "") {
        std::string text = kDoc;
        // Replaces the first match only, so a search string must be long enough to pick out the
        // intended widget.
        text.replace(text.find(from), from.size(), to);
        if (!from2.empty()) text.replace(text.find(from2), from2.size(), to2);
        // Outside the try on purpose of the check: the edited document must still parse and build,
        // and a LayoutError from here fails the test instead of passing as a binding error.
        GameObject* root = Parse(text)->Build();
        try {
            components.BindAll(root, "layouts/Demo.json");
        } catch (const LayoutError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    // With the widget missing, the message can only point at Demo, the owner of the component.
    EXPECT_EQ(bindError(R"("name": "okBtn")", R"("name": "cancelBtn")"),
              "layouts/Demo.json: widget Demo: member DemoPanel::okBtn: no widget \"okBtn\" for this field");
    // The widget is found this time, so its own path is named. The look has to go as well, because
    // it would supply a button.
    EXPECT_EQ(bindError(R"("look": "button", "size": [200, 90], "pos": [0, -300], "button": { "interactable": false })", R"("text": {})"),
              "layouts/Demo.json: widget Demo/okBtn: member DemoPanel::okBtn: this widget has no button, which the field needs");
    // Both tabs are renamed because the run may start at 0 or 1; with Tab1 left, there would still
    // be a match.
    EXPECT_EQ(bindError(R"("name": "Tab0")", R"("name": "Page0")", R"("name": "Tab1")", R"("name": "Page1")"),
              "layouts/Demo.json: widget Demo: member DemoPanel::tabs: no widget \"Tab0\" or \"Tab1\" for this field");
    // The search runs on into Tab1's opening to fix the edit to the caption of Tab0, the tab the
    // message must name.
    EXPECT_EQ(bindError(R"({ "name": "Caption", "text": {} } ] },
      { "name": "Tab1")", R"({ "name": "Caption", "image": {} } ] },
      { "name": "Tab1")"),
              "layouts/Demo.json: widget Demo/Tabs/Tab0: member DemoPanel reads child 0: its child at place 0 must be a text "
              "(the screen reads it by its place)");
    EXPECT_EQ(bindError(R"("name": "Title")", R"("name": "Heading")"),
              "layouts/Demo.json: widget Demo: member DemoPanel::title: no widget \"Box/Title\" for this field");
}

// A plain TEST, as parsing a sheet needs no fixture. The messages have no widget part, just file
// and member.
TEST(LayoutStylesTest, RefusesABrokenSheetNamingTheMember) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"colours":{}})", "layouts/styles.json: member colours: unknown section"},
        {R"({"colors":{"a":"#GG0000"}})", "layouts/styles.json: member colors.a: expected a colour"},
        {R"({"fontSizes":{"a":0}})", "layouts/styles.json: member fontSizes.a: expected a positive whole number"},
        {R"({"sprites":{"a":{"border":"#FFFFFF"}}})", "layouts/styles.json: member sprites.a.fill: missing"},
        {R"({"looks":{"a":{"name":"x"}}})", "layouts/styles.json: member looks.a: a look holds widget members only"},
    };
    for (const auto& [text, message] : cases) {
        // Declared inside the loop so that a sheet which wrongly parses leaves it empty, not
        // holding the previous case's message.
        std::string got;
        try {
            LayoutStyles::Parse(text, "layouts/styles.json");
        } catch (const LayoutError& e) {
            got = e.what();
        }
        EXPECT_EQ(got.rfind(message, 0), 0u) << text << ": " << got;
    }
}

}  // namespace
}  // namespace corvane::platform

namespace corvane::platform {
namespace {

// Where a bound field landed, as a path from the root, for comparing two ways of binding.
std::string PlaceOf(GameObject* root, Component* c) {
    // Climbs from the component to the root and puts each name in front: "Title", then
    // "Box/Title". The root's own name is left out, and a null component gives "".
    std::string p;
    for (Transform* t = c ? c->transform() : nullptr; t && t != root->transform(); t = t->parent())
        p = t->gameObject()->name() + (p.empty() ? "" : "/" + p);
    return p;
}

// Returns text rather than pointers, so the places can still be compared once one of the trees is
// destroyed. The box is dereferenced unchecked and must be bound.
std::string Places(GameObject* root) {
    auto* panel = root->GetComponent<DemoPanel>();
    std::string s = PlaceOf(root, panel->okBtn.Get()) + " " + PlaceOf(root, panel->title.Get()) + " " +
                    PlaceOf(root, panel->box->transform());
    for (const auto& t : panel->tabs) s += " " + PlaceOf(root, t.Get());
    return s;
}

TEST_F(LayoutDocumentTest, LaterBuildsFindTheBoundWidgetsWhereTheFirstDidAndSearchAgainWhenAModelChangedShape) {
    // The button sits in a placed model whose shape can change between builds (its own layout edited).
    static bool spacer = false;
    // Registered before Parse, which refuses unknown models. The callback captures nothing and
    // reads the static flag when it runs, so each build can get a different shape.
    AssetCatalogue::Get().RegisterModel("Demo/Row", [] {
        GameObject* row = GameObject::Create<RectTransform>("Row");
        // Added before okBtn, which moves the button from sibling index 0 to 1.
        if (spacer) GameObject::Create<RectTransform>("Spacer")->transform()->SetParent(row->transform(), false);
        GameObject* ok = GameObject::Create<RectTransform>("okBtn");
        ok->transform()->SetParent(row->transform(), false);
        ok->AddComponent<Image>();
        ok->AddComponent<Button>();
        return row;
    });
    // okBtn is not in this text; it comes from the model. Box stands between the two tabs, so
    // their places are not consecutive, and each tab keeps the caption that the child rule
    // demands.
    auto doc = Parse(R"({ "name": "Demo", "components": ["DemoPanel"], "children": [
        { "name": "Tab0", "image": {}, "toggle": {}, "children": [ { "name": "Caption", "text": {} } ] },
        { "name": "Box", "children": [ { "name": "Title", "text": {} } ] },
        { "name": "Tab1", "image": {}, "toggle": {}, "children": [ { "name": "Caption", "text": {} } ] },
        { "name": "Row", "model": "Demo/Row" } ] })");
    // The plain way: a fresh tree searched by name.
    auto searched = [&] {
        // Builds and binds in separate steps as the reference result, and takes the places before
        // destroying the tree.
        GameObject* root = doc->Build(canvasGo->transform());
        components.BindAll(root, doc->file());
        const std::string s = Places(root);
        GameObject::DestroyImmediate(root);
        return s;
    };
    // The order covers a first build, a repeat, a changed shape, a repeat of that shape and the
    // way back, all from the same document.
    for (bool withSpacer : {false, false, true, true, false}) {
        spacer = withSpacer;
        SCOPED_TRACE(withSpacer ? "the model with a spacer" : "the model as first built");
        GameObject* root = doc->BuildBound(canvasGo->transform());
        EXPECT_EQ(Places(root), searched());
        auto* panel = root->GetComponent<DemoPanel>();
        ASSERT_TRUE(panel->okBtn);
        // A place kept from the build without a spacer would be index 0, where the Spacer now
        // sits, so the index is checked apart from the path.
        EXPECT_EQ(panel->okBtn->transform()->GetSiblingIndex(), withSpacer ? 1 : 0);
        EXPECT_EQ(panel->tabs.size(), 2u);
        GameObject::DestroyImmediate(root);
    }
}

}  // namespace
}  // namespace corvane::platform
