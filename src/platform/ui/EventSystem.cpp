#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace corvane::platform {

namespace {

// Null counts as unusable, so the result of a weak reference can be passed in unchecked.
bool Usable(const Component* c) { return c && !c->IsDestroying() && c->isActiveAndEnabled(); }

// The first object from `go` upwards with a usable component implementing I.
template <class I>
GameObject* FindHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        GameObject* o = t->gameObject();
        // An object being destroyed ends the search rather than being skipped, so its ancestors do
        // not receive the event in its place.
        if (o->IsDestroying()) return nullptr;
        for (auto& c : o->components())
            if (dynamic_cast<I*>(c.get()) && Usable(c.get())) return o;
    }
    return nullptr;
}

// Calls fn on every usable component of `go` implementing I; returns whether there was one.
template <class I, class F>
bool Execute(GameObject* go, const char* where, F&& fn) {
    if (!go || go->IsDestroying()) return false;
    // Collected before any call, because a handler may add or remove components and upset a loop
    // over the live list.
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (dynamic_cast<I*>(c.get()) && Usable(c.get())) targets.emplace_back(c.get());
    for (auto& r : targets) {
        Component* c = r.Get();
        if (!Usable(c)) continue;  // an earlier handler switched it off or destroyed it
        // Guarded one by one, so a handler that throws does not keep the next from running. The
        // cast was already checked while collecting.
        Engine::Guard(where, [&] { fn(*dynamic_cast<I*>(c)); });
    }
    return !targets.empty();
}

}  // namespace

Color UiDrawItem::DrawColor() const { return graphic->DrawColor(groupAlpha); }

EventSystem& EventSystem::current() { return Engine::Get().System<EventSystem>(); }

void EventSystem::SetScreenSize(Vector2 s) {
    screenSize_ = s;
    std::vector<Canvas*> all = screenCanvases_.items;  // world-space canvases keep their own size
    for (Canvas* c : all)
        if (c) c->ApplyScreen();
}

// A damage number's canvas comes and goes with it, hundreds a second: registering and leaving cost a
// constant. A leaving canvas leaves a hole; the holes are closed together once they are half the list.
void EventSystem::RegisterCanvas(Canvas* c) {
    CanvasList& mine = ListOf(c->registeredWorld_);
    if (c->registeredAt_ < mine.items.size() && mine.items[c->registeredAt_] == c) return;
    CanvasList& list = ListOf(c->isWorldSpace());
    if (list.holes > 0 && list.holes * 2 >= list.items.size()) CloseHoles(list);
    c->registeredAt_ = list.items.size();
    c->registeredWorld_ = c->isWorldSpace();
    list.items.push_back(c);
}

void EventSystem::UnregisterCanvas(Canvas* c) {
    CanvasList& list = ListOf(c->registeredWorld_);
    if (c->registeredAt_ >= list.items.size() || list.items[c->registeredAt_] != c) return;
    list.items[c->registeredAt_] = nullptr;
    c->registeredAt_ = Canvas::kNotRegistered;
    ++list.holes;
}

void EventSystem::CloseHoles(CanvasList& list) {
    size_t w = 0;
    for (Canvas* c : list.items) {
        if (!c) continue;
        c->registeredAt_ = w;
        list.items[w++] = c;
    }
    list.items.resize(w);
    list.holes = 0;
}

void EventSystem::EndFrame() {
    // Closed once they are half the list, not every frame: each close walks every canvas, and the
    // thousands of damage numbers would be walked each frame that one of them leaves.
    for (CanvasList* list : {&screenCanvases_, &worldCanvases_})
        if (list->holes > 0 && list->holes * 2 >= list->items.size()) CloseHoles(*list);
}

const std::vector<Canvas*>& EventSystem::rootCanvases() const {
    // Walked every drawn frame, so no std::stable_sort (it takes a scratch buffer each time): an
    // insertion after the last of equal order keeps enable order and reuses roots_'s room.
    roots_.clear();
    for (Canvas* c : screenCanvases_.items) {
        if (!c || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        auto at = std::upper_bound(roots_.begin(), roots_.end(), c, [](const Canvas* a, const Canvas* b) {
            return a->sortingOrder() < b->sortingOrder();
        });
        roots_.insert(at, c);
    }
    return roots_;
}

const std::vector<Canvas*>& EventSystem::worldCanvases() const {
    worldRoots_.clear();
    for (Canvas* c : worldCanvases_.items)
        if (c && c->isActiveAndEnabled() && c->isRootCanvas()) worldRoots_.push_back(c);
    return worldRoots_;
}

void EventSystem::WalkCanvas(const Canvas* canvas, void* ctx, Visit visit) const {
    if (canvas && canvas->isActiveAndEnabled()) WalkNode(canvas->transform(), UiDrawItem{}, ctx, visit);
}

// --- the walk -------------------------------------------------------------------------------------

void EventSystem::Walk(void* ctx, Visit visit) const {
    // Copy: rootCanvases() reuses its storage, and a nested walk must not disturb this one.
    const std::vector<Canvas*>& roots = rootCanvases();
    // Up to 16 roots are copied without a heap allocation. With 20, the last 4 go to `more` and
    // are walked afterwards, which keeps the draw order.
    Canvas* local[16];
    const size_t n = std::min(roots.size(), size_t(16));
    std::copy_n(roots.begin(), n, local);
    std::vector<Canvas*> more;
    if (roots.size() > n) more.assign(roots.begin() + long(n), roots.end());
    for (size_t i = 0; i < n; ++i) WalkNode(local[i]->transform(), UiDrawItem{}, ctx, visit);
    for (Canvas* c : more) WalkNode(c->transform(), UiDrawItem{}, ctx, visit);
}

void EventSystem::WalkNode(Transform* t, UiDrawItem state, void* ctx, Visit visit) const {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy() || go->IsDestroying()) return;
    const auto& comps = go->components();
    for (auto& c : comps) {
        Component* p = c.get();
        if (p->IsDestroying() || !p->enabled()) continue;
        if (auto* g = ComponentCast<CanvasGroup>(p)) {
            CanvasGroup::State s{state.groupAlpha, state.interactable, state.blocksRaycasts};
            s = g->Apply(s);
            state.groupAlpha = s.alpha;
            state.interactable = s.interactable;
            state.blocksRaycasts = s.blocksRaycasts;
        } else if (ComponentCast<RectMask2D>(p)) {
            if (auto* rt = RectTransform::Of(go)) {
                const Rect r = rt->worldRect();
                state.clipRect = state.clipped ? Rect::Intersect(state.clipRect, r) : r;
                state.clipped = true;
            }
        }
    }
    for (auto& c : comps) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || g->IsDestroying() || !g->enabled()) continue;
        state.graphic = g;
        visit(ctx, state);
    }
    state.graphic = nullptr;
    for (Transform* child : t->children()) WalkNode(child, state, ctx, visit);
}

// --- hit tests ------------------------------------------------------------------------------------------

namespace {
// The interactable flag is deliberately not tested: a widget that refuses input still catches the
// pointer and covers what lies beneath.
bool Hits(const UiDrawItem& it, Vector2 p) {
    return it.graphic->raycastTarget() && it.blocksRaycasts && (!it.clipped || it.clipRect.Contains(p)) &&
           it.graphic->Raycast(p);
}
}  // namespace

Graphic* EventSystem::RaycastTop(Vector2 screen) const {
    Graphic* top = nullptr;
    ForEachGraphic([&](const UiDrawItem& it) {
        if (Hits(it, screen)) top = it.graphic;
    });
    return top;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) const {
    std::vector<RaycastResult> out;
    int depth = 0;
    ForEachGraphic([&](const UiDrawItem& it) {
        if (Hits(it, screen)) out.push_back({it.graphic->gameObject(), it.graphic, depth});
        // Counts graphics that were missed too: if the first and third of three are hit, the
        // results carry depths 2 and 0.
        ++depth;
    });
    std::reverse(out.begin(), out.end());
    return out;
}

// --- the pointer -------------------------------------------------------------------------------------------

void EventSystem::PointerDown(Vector2 screen) {
    if (pressed_) PointerUp(data_.position);  // a lost release: finish the old press first
    Graphic* g = RaycastTop(screen);
    // Held weakly: a handler may destroy the object under the pointer at once.
    const Ref<GameObject> hit(g ? g->gameObject() : nullptr);
    data_ = {};
    data_.position = data_.pressPosition = screen;
    data_.hit = hit.Get();
    data_.eligibleForClick = true;
    pressed_ = true;
    // Cleared at the press, so after a tap these two describe that tap and not an earlier one.
    lastClicked_ = nullptr;
    lastClickedId_ = nullptr;

    const Ref<GameObject> down(FindHandler<IPointerDownHandler>(hit.Get()));
    if (down)
        Execute<IPointerDownHandler>(down.Get(), "OnPointerDown",
                                     [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
    data_.hit = hit.Get();
    // The click goes to the object that took the press, or, if none did, to the click handler above the hit.
    press_ = down ? down.Get() : FindHandler<IPointerClickHandler>(hit.Get());
    // Searched from the hit and not from press_, so the pressed object and the dragged one can
    // differ.
    drag_ = FindHandler<IDragHandler>(hit.Get());
    data_.pointerPress = press_.Get();
    data_.pointerDrag = drag_.Get();
}

void EventSystem::PointerMove(Vector2 screen) {
    if (!pressed_) return;
    data_.delta = screen - data_.position;
    data_.position = screen;
    GameObject* drag = drag_.Get();
    if (!drag) return;
    // Measured from the press, not from the last position: with a threshold of 10, a press at
    // (100, 100) moved to (106, 100) and then (106, 108) is 6 and then 10 away, so the second move
    // starts the drag.
    if (!data_.dragging && (screen - data_.pressPosition).magnitude() >= dragThreshold_) {
        data_.dragging = true;
        Execute<IBeginDragHandler>(drag, "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
        if (GameObject* press = press_.Get(); press && press != drag) {
            Execute<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
            press_ = nullptr;
            data_.pointerPress = nullptr;
        }
        // Also covers an object that is both pressed and dragged: it keeps its press and gets
        // OnPointerUp at the release, but no click.
        data_.eligibleForClick = false;
    }
    // The move that begins a drag also delivers its first OnDrag, unless the begin handler
    // destroyed the object.
    if (data_.dragging)
        if (GameObject* d = drag_.Get()) Execute<IDragHandler>(d, "OnDrag", [&](IDragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::PointerUp(Vector2 screen) {
    if (!pressed_) return;
    // A release somewhere new counts as a move first, so a swipe reported only by its two ends
    // becomes a drag and not a click.
    if (!(screen == data_.position)) PointerMove(screen);
    data_.delta = {0, 0};
    data_.position = screen;
    Graphic* g = RaycastTop(screen);
    const Ref<GameObject> hit(g ? g->gameObject() : nullptr);  // the release may destroy it at once
    data_.hit = hit.Get();
    GameObject* press = press_.Get();
    if (press) Execute<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    press = press_.Get();  // the release may have destroyed it
    data_.hit = hit.Get();
    // The search climbs from the release point, so letting go over a child of the pressed object
    // still clicks it.
    if (press && data_.eligibleForClick && FindHandler<IPointerClickHandler>(data_.hit) == press) {
        // A widget that refuses input (not interactable) swallows the click but does not take it.
        const Selectable* s = press->GetComponent<Selectable>();
        // Read before the click handlers run, since they may disable or destroy the widget.
        const bool takes = !s || (s->IsActive() && s->IsInteractable());
        if (Execute<IPointerClickHandler>(press, "OnPointerClick", [&](IPointerClickHandler& h) { h.OnPointerClick(data_); }) &&
            takes) {
            lastClicked_ = press;
            lastClickedId_ = press;
        }
    }
    if (data_.dragging)
        if (GameObject* d = drag_.Get())
            Execute<IEndDragHandler>(d, "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
    // The press state is cleared last, so the handlers above still see pointerPress, pointerDrag
    // and dragging.
    pressed_ = false;
    press_ = nullptr;
    drag_ = nullptr;
    data_.pointerPress = data_.pointerDrag = nullptr;
    data_.dragging = false;
}

GameObject* EventSystem::Click(Vector2 screen) {
    PointerDown(screen);
    PointerUp(screen);
    return lastClicked_.Get();
}

bool EventSystem::ClickOn(GameObject* go) {
    RectTransform* rt = RectTransform::Of(go);
    if (!rt || !go->activeInHierarchy()) return false;
    // Found before the tap, which may change the tree; it can be an ancestor of `go`. A covering
    // widget that takes the click leaves a different identity, and a refused click leaves null.
    GameObject* handler = FindHandler<IPointerClickHandler>(go);
    if (!handler) return false;
    Vector2 centre = rt->worldRect().center();
    Click(centre);
    // Compared by identity: the click may have destroyed the handler already.
    return lastClickedId_ == handler;
}

void EventSystem::BeforeUpdate() {
    if (!useInput_) return;
    Engine* e = Engine::Current();
    if (!e || !e->GetSystem<Input>()) return;
    const Vector2 pos = Input::pointerPosition();
    if (Input::GetPointerDown()) PointerDown(pos);
    else if (Input::GetPointer() && !(pos == lastInputPos_)) PointerMove(pos);
    // Not an else: a press and release seen in the same frame still make a full tap.
    if (Input::GetPointerUp()) PointerUp(pos);
    lastInputPos_ = pos;
}

}  // namespace corvane::platform
