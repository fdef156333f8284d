#include "platform/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"

namespace corvane::platform {

namespace {

constexpr uint32_t kEveryLayer = 0xffffffffu;
constexpr float kInf = std::numeric_limits<float>::infinity();

int LayerIndex(int layer) { return unsigned(layer) < 32u ? layer : 0; }

struct Aabb {
    Vector3 min, max;
};

// What the exact tests need to know of a shape. Spheres and boxes along the world axes are fully
// described by their Aabb; only turned boxes need their Solid.
enum Kind : uint8_t { kSphere, kAlignedBox, kTurnedBox, kInvalid };

// A collider's shape in world space.
struct Solid {
    Vector3 center;
    Vector3 axis[3];  // unit axes of a box
    float half[3];    // half edge lengths of a box along axis[]
    float radius;     // of a sphere
    bool sphere;
};

struct Proxy {
    Collider* collider = nullptr;
    Transform* transform = nullptr;
    GameObject* object = nullptr;
    // The collider's own settings, copied so that a refresh reads the transform alone.
    bool sphere = false;
    Vector3 center{}, size{};
    float radius = 0;
    Solid solid{};
    Solid lastSolid{};  // as of the last contact pass (read for turned boxes only)

    void TakeShape(const Collider* c) {
        sphere = c->shape() == Collider::Shape::Sphere;
        center = c->center();
        if (sphere) radius = static_cast<const SphereCollider*>(c)->radius();
        else size = static_cast<const BoxCollider*>(c)->size();
    }
};

Kind ComputeSolid(Proxy& p, Aabb& box) {
    const Matrix4x4& m = p.transform->LocalToWorld();
    Solid& s = p.solid;
    s.center = m.MultiplyPoint(p.center);
    const Vector3 col[3] = {{m.m[0], m.m[1], m.m[2]}, {m.m[4], m.m[5], m.m[6]}, {m.m[8], m.m[9], m.m[10]}};
    Kind kind;
    Vector3 ext;
    if (m.m[1] == 0 && m.m[2] == 0 && m.m[4] == 0 && m.m[6] == 0 && m.m[8] == 0 && m.m[9] == 0) {
        // Not turned (the usual case): the scale sits on the diagonal.
        const float sx = std::fabs(m.m[0]), sy = std::fabs(m.m[5]), sz = std::fabs(m.m[10]);
        if (p.sphere) {
            s.sphere = true;
            s.radius = std::fabs(p.radius) * std::max({sx, sy, sz});
            ext = {s.radius, s.radius, s.radius};
            kind = kSphere;
        } else {
            s.sphere = false;
            s.radius = 0;
            s.axis[0] = {1, 0, 0};
            s.axis[1] = {0, 1, 0};
            s.axis[2] = {0, 0, 1};
            s.half[0] = std::fabs(p.size.x) * 0.5f * sx;
            s.half[1] = std::fabs(p.size.y) * 0.5f * sy;
            s.half[2] = std::fabs(p.size.z) * 0.5f * sz;
            ext = {s.half[0], s.half[1], s.half[2]};
            kind = kAlignedBox;
        }
    } else if (p.sphere) {
        const float scale = std::sqrt(std::max({col[0].sqrMagnitude(), col[1].sqrMagnitude(), col[2].sqrMagnitude()}));
        s.sphere = true;
        s.radius = std::fabs(p.radius) * scale;
        ext = {s.radius, s.radius, s.radius};
        kind = kSphere;
    } else {
        s.sphere = false;
        s.radius = 0;
        kind = kAlignedBox;
        const Vector3& size = p.size;
        const float halfSize[3] = {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
        static constexpr Vector3 kUnit[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int i = 0; i < 3; ++i) {
            const float len = col[i].magnitude();
            const Vector3 u = len > 1e-20f ? col[i] / len : kUnit[i];
            s.axis[i] = u;
            s.half[i] = halfSize[i] * len;
            const Vector3 a{std::fabs(u.x), std::fabs(u.y), std::fabs(u.z)};
            ext += a * s.half[i];
            if (std::max({a.x, a.y, a.z}) < 1.0f - 1e-6f) kind = kTurnedBox;
        }
    }
    box = {s.center - ext, s.center + ext};
    // The sum is finite only if every term is (a NaN or an infinity anywhere carries through).
    if (std::isfinite(box.min.x + box.min.y + box.min.z + box.max.x + box.max.y + box.max.z)) return kind;
    // An empty box far away: it sorts last, and nothing reaches it.
    box = {{kInf, kInf, kInf}, {-kInf, -kInf, -kInf}};
    return kInvalid;
}

bool SphereBox(const Solid& s, const Solid& b) {
    const Vector3 d = s.center - b.center;
    float dist2 = 0;
    for (int i = 0; i < 3; ++i) {
        const float e = std::fabs(Vector3::Dot(d, b.axis[i])) - b.half[i];
        if (e > 0) dist2 += e * e;
    }
    return dist2 <= s.radius * s.radius;
}

// Separating-axis test of two oriented boxes: 3 + 3 face axes, 9 edge cross products.
bool BoxBox(const Solid& a, const Solid& b) {
    float R[3][3], A[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Vector3::Dot(a.axis[i], b.axis[j]);
            A[i][j] = std::fabs(R[i][j]) + 1e-6f;  // parallel edges make the cross axes degenerate
        }
    const Vector3 d = b.center - a.center;
    const float t[3] = {Vector3::Dot(d, a.axis[0]), Vector3::Dot(d, a.axis[1]), Vector3::Dot(d, a.axis[2])};
    const float* ha = a.half;
    const float* hb = b.half;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(t[i]) > ha[i] + hb[0] * A[i][0] + hb[1] * A[i][1] + hb[2] * A[i][2]) return false;
    for (int j = 0; j < 3; ++j)
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) >
            ha[0] * A[0][j] + ha[1] * A[1][j] + ha[2] * A[2][j] + hb[j])
            return false;
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ha[i1] * A[i2][j] + ha[i2] * A[i1][j];
            const float rb = hb[j1] * A[i][j2] + hb[j2] * A[i][j1];
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

// Exact test of two solids whose Aabbs overlap.
bool Overlaps(const Solid& a, const Solid& b) {
    if (a.sphere && b.sphere) {
        const float r = a.radius + b.radius;
        return (a.center - b.center).sqrMagnitude() <= r * r;
    }
    if (a.sphere) return SphereBox(a, b);
    if (b.sphere) return SphereBox(b, a);
    return BoxBox(a, b);
}

// Where a ray (unit direction) enters a solid within maxT. A ray that starts inside misses.
bool RaySolid(const Solid& s, const Vector3& o, const Vector3& d, float maxT, float& t, Vector3& normal) {
    if (s.sphere) {
        const Vector3 m = o - s.center;
        const float b = Vector3::Dot(m, d);
        const float c = m.sqrMagnitude() - s.radius * s.radius;
        if (c <= 0 || b > 0) return false;  // inside, or outside and pointing away
        const float disc = b * b - c;
        if (disc < 0) return false;
        t = std::max(0.0f, -b - std::sqrt(disc));
        if (t > maxT) return false;
        normal = s.radius > 0 ? (o + d * t - s.center) / s.radius : -d;
        return true;
    }
    const Vector3 p = o - s.center;
    float tEnter = -kInf, tExit = kInf;
    int enterAxis = 0;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        const float e = Vector3::Dot(p, s.axis[i]);
        const float f = Vector3::Dot(d, s.axis[i]);
        const float h = s.half[i];
        if (std::fabs(e) > h) inside = false;
        if (std::fabs(f) < 1e-12f) {
            if (std::fabs(e) > h) return false;  // parallel to this slab and outside it
            continue;
        }
        float t1 = (-h - e) / f, t2 = (h - e) / f;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = i;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return false;
    }
    if (inside || tExit < 0 || tEnter > maxT) return false;
    t = std::max(0.0f, tEnter);
    normal = Vector3::Dot(d, s.axis[enterAxis]) > 0 ? -s.axis[enterAxis] : s.axis[enterAxis];
    return true;
}

// One layer's colliders for ray casts, sorted by the low z of their boxes.
struct Bucket {
    bool dirty = true;
    float maxExtentZ = 0;
    Aabb bounds{};  // of all its boxes
    std::vector<float> minX, minY, minZ, maxX, maxY, maxZ;
    std::vector<uint32_t> slot;
};

// Searches over a sorted array without data-dependent branches: first a[i] >= v, first a[i] > v. A
// layer holds a few dozen boxes at most times: counting them is quicker than halving.
constexpr size_t kCountBelow = 64;
size_t FirstNotBelow(const float* a, size_t n, float v) {
    if (n <= kCountBelow) {
        uint32_t c = 0;
        for (size_t i = 0; i < n; ++i) c += a[i] < v;
        return c;
    }
    const float* base = a;
    for (; n > 1; n -= n / 2) base = base[n / 2] < v ? base + n / 2 : base;
    return size_t(base - a) + (*base < v);
}
size_t FirstAbove(const float* a, size_t n, float v) {
    if (n <= kCountBelow) {
        uint32_t c = 0;
        for (size_t i = 0; i < n; ++i) c += a[i] <= v;
        return c;
    }
    const float* base = a;
    for (; n > 1; n -= n / 2) base = base[n / 2] <= v ? base + n / 2 : base;
    return size_t(base - a) + (*base <= v);
}

// Two entries of a contact pass, by their positions in its z order.
struct Candidate {
    uint32_t a, b;
};
// The sweep's window walks read this many entries at once.
constexpr uint32_t kLanes = 8;

bool Dying(const GameObject* go) {
    for (const Transform* t = go->transform(); t; t = t->parent())
        if (t->gameObject()->IsDestroying()) return true;
    return false;
}

}  // namespace

struct PhysicsWorld::State {
    PhysicsWorld* owner;
    Engine* engine;

    // By slot. A slot is free while its id is 0.
    std::vector<Proxy> proxies;
    // What a pass reads of every collider, packed together: its shape now and as the last pass saw it.
    // A pair is new exactly when it touches now and its two shapes (on their layers, under the layer
    // settings) did not touch then; a newcomer had no shape then.
    struct Hot {
        // First cache line: what a refresh and the sweep's gathering read.
        uint32_t id = 0;       // this registration; 0 = free slot
        uint32_t version = 0;  // of the transform when the shape was computed
        Transform* transform = nullptr;
        GameObject* object = nullptr;
        Aabb box{};
        float radius = 0;  // spheres; 0 for boxes
        uint8_t kind = kInvalid;
        uint8_t layer = 0;  // as last seen
        uint8_t lastKind = kInvalid;
        uint8_t lastLayer = 0;
        bool stale = true;  // the shape must be recomputed whatever the transform says
        // Then the shape as the last pass saw it.
        Aabb lastBox{};
        float lastRadius = 0;
    };
    std::vector<Hot> hot;
    std::vector<float> keyOf;  // by slot: the low z of its box, the sort key (small, so the sort stays in cache)
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> pendingFree;  // freed since the last pass; still named in `order`
    std::vector<uint32_t> added;        // registered since the last pass; not yet in `order`
    uint32_t nextId = 1;
    int live = 0;
    int layerCount[32] = {};
    uint32_t occupied = 0;      // layers with colliders
    uint32_t collides[32];      // bit b of collides[a]: layers a and b touch
    uint32_t lastCollides[32];  // as the last pass had them

    // Which layers' solids match their transforms, as of transform revision freshRev.
    uint64_t freshRev = ~0ull;
    uint32_t freshMask = 0;
    uint64_t seenLayerRev = 0;

    // The contact pass. `order` holds the slots by the low z of their boxes, kept from pass to pass.
    std::vector<uint32_t> order;
    std::vector<float> keys;
    std::vector<std::pair<float, uint32_t>> sortScratch;  // colliders joining `order` by a merge
    std::vector<uint32_t> mergeSlots;
    std::vector<float> mergeKeys;
    std::vector<uint8_t> firstStrip, lastStrip;  // by position in `order`
    // Strips across x, each a run of entries in z order. Everything the sweep and the exact tests read
    // sits in the entries, so that they read close together.
    std::vector<uint32_t> stripBegin, stripFill;
    std::vector<int32_t> stripSpans;  // +1 at each entry's first strip, -1 past its last
    // Each array holds kLanes more than the entries, so that a walk reads whole groups of lanes.
    std::vector<float> eMinX, eMaxX, eMinZ, eMaxZ;  // the box, for the sweep
    std::vector<int32_t> eHere;                     // -1 if the entry begins in its strip, else 0
    std::vector<uint8_t> eLayer;                    // layer now
    std::vector<uint32_t> eAt;                      // position in `order`
    // A strip's entries whose layer touches itself, copied out (see Sweep).
    std::vector<float> sMinX, sMaxX, sMinZ;
    std::vector<int32_t> sHere;
    std::vector<uint32_t> sAt, sPos;
    // For the exact tests, by position in `order`: shapes as core boxes and radii (see CoresTouch), now
    // and at the last pass.
    struct Entry {
        // Each core is read as 7 floats by CoresTouch, so a radius must follow it.
        float core[6];  // min x, y, z, max x, y, z
        float radius;
        float lastCore[6];
        float lastRadius;
        GameObject* object;
        uint32_t slot, id;
        uint8_t kind, layer, lastKind, lastLayer;
    };
    std::vector<Entry> kEntry;
    std::vector<std::array<float, 4>> kBox;   // likewise: min x, max x, min z, max z
    std::vector<Candidate> candidates;  // pairs whose boxes overlap in x and z, in the order the strips meet them
    int stripCount = 1;                       // the strip layout measured at the last pass
    float stripX0 = 0, stripInv = 0;
    int pairCount = 0;
    // A pair found by the sweep, by slots and registrations: a handler earlier in the pass may take
    // either collider out of the world, which empties its slot (a slot is reused only at the next pass).
    struct NewPair {
        uint32_t slotA, slotB, idA, idB;
    };
    std::vector<NewPair> fresh;
    bool inPass = false;

    Bucket buckets[32];

    void Register(Collider* c);
    void Unregister(Collider* c);
    void SetLayerCount(int layer, int delta);
    void Recompute(size_t slot);
    void Refresh(uint32_t mask);
    uint32_t ReadyLayers(uint32_t mask);
    void ContactPass();
    void SortOrder();
    void Gather();
    void Sweep();
    void Remember();
    Solid SolidOf(const Entry& e, bool last) const;
    void Notify(GameObject* receiver, const Ref<Collider>& other);
    void BuildBucket(int layer);
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t mask, RaycastHit& hit);
    bool AnyBoxWithin(const Vector3& point, float radius, uint32_t mask);
};

void PhysicsWorld::State::SetLayerCount(int layer, int delta) {
    layerCount[layer] += delta;
    if (layerCount[layer] > 0) occupied |= 1u << layer;
    else occupied &= ~(1u << layer);
    buckets[layer].dirty = true;
}

void PhysicsWorld::State::Register(Collider* c) {
    if (c->world_) return;
    uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = uint32_t(proxies.size());
        proxies.emplace_back();
        hot.emplace_back();
        keyOf.push_back(0);
    }
    Proxy& p = proxies[slot];
    p.collider = c;
    p.transform = c->transform();
    p.object = c->gameObject();
    p.TakeShape(c);
    Hot& h = hot[slot];
    h = Hot{};  // a newcomer: it touched nothing at the last pass
    h.id = nextId++;
    if (nextId == 0) nextId = 1;
    h.object = p.object;
    h.transform = p.transform;
    h.layer = uint8_t(LayerIndex(p.object->layer()));
    SetLayerCount(h.layer, +1);
    freshMask &= ~(1u << h.layer);
    ++live;
    added.push_back(slot);
    c->world_ = owner;
    c->slot_ = slot;
    c->id_ = h.id;
}

void PhysicsWorld::State::Unregister(Collider* c) {
    if (c->world_ != owner) return;
    const uint32_t slot = c->slot_;
    assert(slot < proxies.size() && proxies[slot].collider == c && "collider bookkeeping out of step");
    SetLayerCount(hot[slot].layer, -1);
    proxies[slot] = Proxy{};
    hot[slot].id = 0;
    hot[slot].kind = kInvalid;
    pendingFree.push_back(slot);
    --live;
    c->world_ = nullptr;
    c->id_ = 0;
}

void PhysicsWorld::State::Recompute(size_t slot) {
    Hot& h = hot[slot];
    h.version = h.transform->version();
    h.stale = false;
    h.kind = ComputeSolid(proxies[slot], h.box);
    keyOf[slot] = h.box.min.z;
    h.radius = h.kind == kSphere ? proxies[slot].solid.radius : 0.0f;
    buckets[h.layer].dirty = true;
}

void PhysicsWorld::State::Refresh(uint32_t mask) {
    if (engine->layerRevision() != seenLayerRev) {
        seenLayerRev = engine->layerRevision();
        for (size_t s = 0; s < proxies.size(); ++s) {
            Hot& h = hot[s];
            if (!h.id) continue;
            const int now = LayerIndex(proxies[s].object->layer());
            if (now == h.layer) continue;
            SetLayerCount(h.layer, -1);
            SetLayerCount(now, +1);
            freshMask &= ~(1u << h.layer | 1u << now);
            h.layer = uint8_t(now);
        }
    }
    const uint64_t rev = engine->transformRevision();
    if (rev != freshRev) {
        freshRev = rev;
        freshMask = 0;
    }
    const uint32_t stale = mask & occupied & ~freshMask;
    if (!stale) return;
    const size_t n = proxies.size();
    for (size_t s = 0; s < n; ++s) {
        const Hot& h = hot[s];
        if (!((stale >> h.layer) & 1u) || !h.id) continue;
        if (h.stale || h.transform->version() != h.version) Recompute(s);
    }
    freshMask |= stale;
}

// The layers of mask that hold colliders, their solids brought up to date first if anything moved:
// what a query reads before it looks.
uint32_t PhysicsWorld::State::ReadyLayers(uint32_t mask) {
    if (engine->transformRevision() != freshRev || engine->layerRevision() != seenLayerRev ||
        (mask & occupied & ~freshMask))
        Refresh(mask);
    return mask & occupied;
}

void PhysicsWorld::State::SortOrder() {
    size_t w = 0;
    if (!pendingFree.empty()) {
        for (uint32_t s : order)
            if (hot[s].id) order[w++] = s;
        order.resize(w);
    }
    for (uint32_t s : pendingFree) {
        hot[s].layer = 0;
        freeSlots.push_back(s);
    }
    pendingFree.clear();

    // Survivors keep last pass's order, so it is nearly sorted: an insertion sort is close to linear.
    // One that would travel far (a jump, a projectile wrapping round) joins the newcomers' merge instead.
    constexpr size_t kMaxShift = 32;
    sortScratch.clear();
    for (uint32_t s : added)
        if (hot[s].id) sortScratch.push_back({keyOf[s], s});
    added.clear();
    const size_t n = order.size();
    keys.resize(n);
    w = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t slot = order[i];
        const float key = keyOf[slot];
        size_t j = w;
        const size_t limit = w > kMaxShift ? w - kMaxShift : 0;
        while (j > limit && keys[j - 1] > key) --j;
        if (j == limit && limit > 0 && keys[j - 1] > key) {
            sortScratch.push_back({key, slot});
            continue;
        }
        for (size_t k = w; k > j; --k) {  // positions w..i are free: w <= i
            keys[k] = keys[k - 1];
            order[k] = order[k - 1];
        }
        keys[j] = key;
        order[j] = slot;
        ++w;
    }
    keys.resize(w);
    order.resize(w);
    if (sortScratch.empty()) return;
    std::sort(sortScratch.begin(), sortScratch.end());
    mergeKeys.clear();
    mergeSlots.clear();
    size_t a = 0, b = 0;
    while (a < w || b < sortScratch.size()) {
        if (b == sortScratch.size() || (a < w && keys[a] <= sortScratch[b].first)) {
            mergeKeys.push_back(keys[a]);
            mergeSlots.push_back(order[a++]);
        } else {
            mergeKeys.push_back(sortScratch[b].first);
            mergeSlots.push_back(sortScratch[b++].second);
        }
    }
    keys.swap(mergeKeys);
    order.swap(mergeSlots);
}

void PhysicsWorld::State::Gather() {
    // Strips across x, laid out with the last pass's measure of the scene: any layout is correct (two
    // boxes that overlap in x always share a strip), a fitting one is fast.
    const int strips = stripCount;
    const float x0 = stripX0, inv = stripInv;
    const size_t n = order.size();
    firstStrip.resize(n);
    lastStrip.resize(n);
    kEntry.resize(n);
    kBox.resize(n);
    stripSpans.assign(size_t(strips) + 2, 0);
    float lo = kInf, hi = -kInf, widths = 0;
    size_t valid = 0;
    // Through local pointers: the byte-sized stores below could otherwise alias the vectors' own
    // pointers, and every one would be read again.
    const uint32_t* const orderOf = order.data();
    const Hot* const hots = hot.data();
    uint8_t* const firsts = firstStrip.data();
    uint8_t* const lasts = lastStrip.data();
    int32_t* const spans = stripSpans.data();
    Entry* const entryAt = kEntry.data();
    std::array<float, 4>* const boxAt = kBox.data();
    for (size_t k = 0; k < n; ++k) {
        const uint32_t s = orderOf[k];
        if (k + 8 < n) {
            __builtin_prefetch(&hots[orderOf[k + 8]]);
            __builtin_prefetch(reinterpret_cast<const char*>(&hots[orderOf[k + 8]]) + 64);
        }
        const Hot& h = hots[s];
        int f = 1, l = 0;  // an invalid one is in no strip
        if (h.kind != kInvalid) {
            const float top = float(strips - 1);  // clamp before converting: far boxes stay in range
            f = int(std::clamp((h.box.min.x - x0) * inv, 0.0f, top));
            l = int(std::clamp((h.box.max.x - x0) * inv, float(f), top));
            lo = std::min(lo, h.box.min.x);
            hi = std::max(hi, h.box.max.x);
            widths += h.box.max.x - h.box.min.x;
            ++valid;
        }
        firsts[k] = uint8_t(f);
        lasts[k] = uint8_t(l);
        ++spans[size_t(f)];
        --spans[size_t(l) + 1];
        const float r = h.radius, lr = h.lastRadius;
        entryAt[k] = {{h.box.min.x + r, h.box.min.y + r, h.box.min.z + r, h.box.max.x - r, h.box.max.y - r,
                      h.box.max.z - r},
                     r,
                     {h.lastBox.min.x + lr, h.lastBox.min.y + lr, h.lastBox.min.z + lr, h.lastBox.max.x - lr,
                      h.lastBox.max.y - lr, h.lastBox.max.z - lr},
                     lr,
                     h.object,
                     s,
                     h.id,
                     h.kind,
                     h.layer,
                     h.lastKind,
                     h.lastLayer};
        boxAt[k] = {h.box.min.x, h.box.max.x, h.box.min.z, h.box.max.z};
    }
    // The measure for the next pass: strips about twice the mean width of a collider.
    constexpr int kMaxStrips = 64;
    stripCount = 1;
    stripX0 = 0;
    stripInv = 0;
    if (valid > 0 && hi > lo) {
        const float width = std::max({2 * widths / float(valid), (hi - lo) / float(kMaxStrips), 1e-4f});
        stripCount = std::clamp(int((hi - lo) / width) + 1, 1, kMaxStrips);
        stripX0 = lo;
        stripInv = 1 / width;
    }

    stripBegin.resize(size_t(strips) + 1);
    stripBegin[0] = 0;
    int32_t spanning = 0;
    for (int st = 0; st < strips; ++st) {
        spanning += stripSpans[size_t(st)];
        stripBegin[size_t(st) + 1] = stripBegin[size_t(st)] + uint32_t(spanning);
    }
    const size_t entries = stripBegin.back();
    for (auto* v : {&eMinX, &eMaxX, &eMinZ, &eMaxZ}) v->resize(entries + kLanes);
    eHere.resize(entries + kLanes);
    eLayer.resize(entries + kLanes);
    eAt.resize(entries + kLanes);
    stripFill.assign(stripBegin.begin(), stripBegin.end());
    uint32_t* const fill = stripFill.data();
    float* const minXs = eMinX.data();
    float* const maxXs = eMaxX.data();
    float* const minZs = eMinZ.data();
    float* const maxZs = eMaxZ.data();
    int32_t* const heres = eHere.data();
    uint8_t* const layers = eLayer.data();
    uint32_t* const ats = eAt.data();
    auto place = [&](size_t k, uint32_t e, int32_t here) {
        minXs[e] = boxAt[k][0];
        maxXs[e] = boxAt[k][1];
        minZs[e] = boxAt[k][2];
        maxZs[e] = boxAt[k][3];
        heres[e] = here;
        layers[e] = entryAt[k].layer;
        ats[e] = uint32_t(k);
    };
    const uint32_t spare = uint32_t(entries);  // the first slot past the entries, free to write
    for (size_t k = 0; k < n; ++k) {
        const int f = firsts[k], l = lasts[k];
        if (l == f || l == f + 1) {
            // The usual one or two strips, without branching on which (a coin toss).
            place(k, fill[f]++, -1);
            const bool two = l > f;
            place(k, two ? fill[f + 1] : spare, 0);
            fill[f + 1] += two;
        } else {
            for (int st = f; st <= l; ++st) place(k, fill[st]++, st == f ? -1 : 0);
        }
    }
}

// Spheres and aligned boxes as rounded boxes: a core box (a point for a sphere) grown by a radius (0 for
// a box). Two touch when their cores are no farther apart than the two radii.
using F4 = float __attribute__((vector_size(16)));
using I4 = int32_t __attribute__((vector_size(16)));
inline F4 Load4(const float* p) {
    F4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
// std::max lane by lane: (a < b) ? b : a.
inline F4 Max4(F4 a, F4 b) {
    const I4 m = a < b;
    return F4((I4(b) & m) | (I4(a) & ~m));
}
// a and b are 7 floats: the core box (min x, y, z, max x, y, z) and then anything (the lane past max z is ignored).
inline bool CoresTouch(const float* a, float ra, const float* b, float rb) {
    const F4 g = Max4(Max4(Load4(b) - Load4(a + 3), Load4(a) - Load4(b + 3)), F4{0, 0, 0, 0});
    const F4 q = g * g;
    return q[0] + q[1] + q[2] <= (ra + rb) * (ra + rb);
}

inline I4 LoadI4(const int32_t* p) {
    I4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Walks one entry's window: the entries from..to-1 of a strip's arrays (sorted by low z) that begin no
// later than maxZ, kLanes at a time (the arrays hold kLanes more). Each one that overlaps the entry in x,
// and begins in this strip (or the entry does: here is -1), joins the candidates, without branching on
// the outcome (a coin toss). Returns the new count; cand must have room for the window and kLanes more.
size_t WalkWindow(const float* minZs, const float* minXs, const float* maxXs, const int32_t* heres,
                  const uint32_t* ats, uint32_t from, uint32_t to, float maxZ, float minX, float maxX, int32_t here,
                  uint32_t at, Candidate* cand, size_t count) {
    if (from >= to || minZs[from] > maxZ) return count;  // an empty window (common in a stage) costs one look
    const F4 maxZ4 = {maxZ, maxZ, maxZ, maxZ}, minX4 = {minX, minX, minX, minX}, maxX4 = {maxX, maxX, maxX, maxX};
    const I4 here4 = {here, here, here, here};
    const I4 to4 = {int32_t(to), int32_t(to), int32_t(to), int32_t(to)};
    for (uint32_t b = from; b < to; b += kLanes) {
        I4 inZ{};
        for (uint32_t g = b; g < b + kLanes; g += 4) {
            const I4 index = I4{int32_t(g), int32_t(g + 1), int32_t(g + 2), int32_t(g + 3)};
            // Low z is sorted: the lanes inside the window come first.
            inZ = (Load4(minZs + g) <= maxZ4) & (index < to4);
            const I4 take = inZ & (Load4(minXs + g) <= maxX4) & (Load4(maxXs + g) >= minX4) & (here4 | LoadI4(heres + g));
            for (uint32_t i = 0; i < 4; ++i) {
                cand[count] = {at, ats[g + i]};
                count += uint32_t(take[i]) & 1u;
            }
        }
        if (!inZ[3]) break;
    }
    return count;
}

void PhysicsWorld::State::Sweep() {
    // First the boxes that overlap in z and x, strip by strip; then the exact tests of those, in the same
    // order, over one flat list.
    size_t count = 0;
    const size_t strips = stripBegin.size() - 1;
    for (size_t st = 0; st < strips; ++st) {
        const uint32_t begin = stripBegin[st], end = stripBegin[st + 1];
        // A layer told to ignore itself (a crowd of projectiles) pairs only with the others: when it is
        // the only such layer in the strip, its entries walk just the entries of layers that touch
        // themselves (copied out), in the same order, so the pairs come out as a full walk would give them.
        int loneLayer = -1;  // the one layer here that ignores itself; -2: more than one
        for (uint32_t e = begin; e < end && loneLayer != -2; ++e) {
            const int layer = eLayer[e];
            if ((collides[layer] >> layer) & 1u) continue;
            if (loneLayer == -1) loneLayer = layer;
            else if (loneLayer != layer) loneLayer = -2;
        }
        uint32_t selfCount = 0;
        if (loneLayer >= 0) {
            for (auto* v : {&sMinX, &sMaxX, &sMinZ}) v->resize(end - begin + kLanes);
            sHere.resize(end - begin + kLanes);
            sAt.resize(end - begin + kLanes);
            sPos.resize(end - begin);
            for (uint32_t e = begin; e < end; ++e) {
                if (eLayer[e] == loneLayer) continue;
                sMinX[selfCount] = eMinX[e];
                sMaxX[selfCount] = eMaxX[e];
                sMinZ[selfCount] = eMinZ[e];
                sHere[selfCount] = eHere[e];
                sAt[selfCount] = eAt[e];
                sPos[selfCount++] = e;
            }
        }
        const float* minXs = eMinX.data();
        const float* maxXs = eMaxX.data();
        const float* minZs = eMinZ.data();
        const float* maxZs = eMaxZ.data();
        const int32_t* heres = eHere.data();
        const uint32_t* ats = eAt.data();
        uint32_t nextSelf = 0;
        for (uint32_t a = begin; a < end; ++a) {
            // A pair is taken in the first strip the two share, so that it is found once: an entry that
            // begins in an earlier strip pairs here only with those that begin here.
            if (candidates.size() < count + (end - a) + kLanes) candidates.resize(2 * (count + (end - a) + kLanes));
            if (loneLayer >= 0 && eLayer[a] == loneLayer) {
                while (nextSelf < selfCount && sPos[nextSelf] < a) ++nextSelf;
                count = WalkWindow(sMinZ.data(), sMinX.data(), sMaxX.data(), sHere.data(), sAt.data(), nextSelf,
                                   selfCount, maxZs[a], minXs[a], maxXs[a], heres[a], ats[a], candidates.data(), count);
            } else {
                count = WalkWindow(minZs, minXs, maxXs, heres, ats, a + 1, end, maxZs[a], minXs[a], maxXs[a], heres[a],
                                   ats[a], candidates.data(), count);
            }
        }
    }

    fresh.clear();
    int found = 0;
    for (size_t c = 0; c < count; ++c) {
        const Entry& ea = kEntry[candidates[c].a];
        const Entry& eb = kEntry[candidates[c].b];
        if (!((collides[ea.layer] >> eb.layer) & 1u) || eb.object == ea.object) continue;
        const bool was = (ea.lastKind != kInvalid) & (eb.lastKind != kInvalid) & bool((lastCollides[ea.lastLayer] >> eb.lastLayer) & 1u);
        bool touch, before;
        if (ea.kind == kTurnedBox || ea.lastKind == kTurnedBox || eb.kind == kTurnedBox || eb.lastKind == kTurnedBox) {  // rare: exact solids
            touch = ea.kind != kTurnedBox && eb.kind != kTurnedBox
                        ? CoresTouch(ea.core, ea.radius, eb.core, eb.radius)
                        : Overlaps(SolidOf(ea, false), SolidOf(eb, false));
            before = was && (ea.lastKind != kTurnedBox && eb.lastKind != kTurnedBox
                                 ? CoresTouch(ea.lastCore, ea.lastRadius, eb.lastCore, eb.lastRadius)
                                 : Overlaps(SolidOf(ea, true), SolidOf(eb, true)));
        } else {
            // Both tests without branches: whether a pair touches is a coin toss, a new one is rare.
            touch = CoresTouch(ea.core, ea.radius, eb.core, eb.radius);
            before = CoresTouch(ea.lastCore, ea.lastRadius, eb.lastCore, eb.lastRadius) & was;
        }
        found += touch;
        if (touch && !before) fresh.push_back({ea.slot, eb.slot, ea.id, eb.id});
    }
    pairCount = found;
}

// An entry's shape now or at the last pass. Turned boxes have theirs kept; a sphere or an aligned box
// is rebuilt from its core box and radius, the same way both times, so that "touched then" is exactly
// what the last pass found.
Solid PhysicsWorld::State::SolidOf(const Entry& e, bool last) const {
    if ((last ? e.lastKind : e.kind) == kTurnedBox) return last ? proxies[e.slot].lastSolid : proxies[e.slot].solid;
    const float* c = last ? e.lastCore : e.core;
    Solid s{};
    s.center = {(c[0] + c[3]) * 0.5f, (c[1] + c[4]) * 0.5f, (c[2] + c[5]) * 0.5f};
    s.sphere = (last ? e.lastKind : e.kind) == kSphere;
    s.radius = last ? e.lastRadius : e.radius;
    s.axis[0] = {1, 0, 0};
    s.axis[1] = {0, 1, 0};
    s.axis[2] = {0, 0, 1};
    s.half[0] = (c[3] - c[0]) * 0.5f;
    s.half[1] = (c[4] - c[1]) * 0.5f;
    s.half[2] = (c[5] - c[2]) * 0.5f;
    return s;
}

// What this pass saw becomes what the next one compares with.
void PhysicsWorld::State::Remember() {
    for (size_t s = 0; s < hot.size(); ++s) {
        Hot& h = hot[s];
        if (!h.id) continue;
        if (h.kind == kTurnedBox) proxies[s].lastSolid = proxies[s].solid;
        h.lastKind = h.kind;
        h.lastLayer = h.layer;
        h.lastBox = h.box;
        h.lastRadius = h.radius;
    }
    std::copy(std::begin(collides), std::end(collides), std::begin(lastCollides));
}

void PhysicsWorld::State::ContactPass() {
    if (inPass) return;  // a handler stepping the world by hand
    Refresh(kEveryLayer);
    SortOrder();
    Gather();
    Sweep();
    Remember();

    inPass = true;
    // The objects of a pair are mostly out of the cache by now: ask for those of the pairs ahead.
    auto ask = [](const void* p) { __builtin_prefetch(p); };
    for (size_t k = 0; k < fresh.size(); ++k) {
        if (k + 8 < fresh.size()) {
            ask(&proxies[fresh[k + 8].slotA]);
            ask(&proxies[fresh[k + 8].slotB]);
        }
        if (k + 4 < fresh.size()) {
            const Proxy& pa = proxies[fresh[k + 4].slotA];
            const Proxy& pb = proxies[fresh[k + 4].slotB];
            ask(pa.collider);
            ask(pa.object);
            ask(pa.transform);
            ask(pb.collider);
            ask(pb.object);
            ask(pb.transform);
        }
        const NewPair p = fresh[k];
        if (hot[p.slotA].id != p.idA || hot[p.slotB].id != p.idB) continue;  // left the world earlier in this pass
        Collider* a = proxies[p.slotA].collider;
        Collider* b = proxies[p.slotB].collider;
        if (Dying(a->gameObject()) || Dying(b->gameObject())) continue;
        const Ref<Collider> ra(a), rb(b);
        Notify(a->gameObject(), rb);
        if ((b = rb.Get())) Notify(b->gameObject(), ra);  // a's handlers may have destroyed b
    }
    inPass = false;
}

void PhysicsWorld::State::Notify(GameObject* receiver, const Ref<Collider>& other) {
    const Ref<GameObject> self(receiver);
    GameObject* go = receiver;
    Collider* o = other.Get();
    // components()[0] is the transform, which has no handler. After each handler, look again: it may
    // have deactivated or destroyed either side.
    for (size_t i = 1; o && go->activeInHierarchy() && !Dying(go) && i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (c->IsDestroying()) continue;
        Engine::Guard("OnTriggerEnter", [c, o] { c->OnTriggerEnter(o); });
        if (!(go = self.Get())) return;
        o = other.Get();
    }
}
void PhysicsWorld::State::BuildBucket(int layer) {
    Bucket& b = buckets[layer];
    b.dirty = false;
    sortScratch.clear();
    for (size_t s = 0; s < proxies.size(); ++s)
        if (hot[s].layer == layer && hot[s].id && hot[s].kind != kInvalid)
            sortScratch.push_back({hot[s].box.min.z, uint32_t(s)});
    std::sort(sortScratch.begin(), sortScratch.end());
    const size_t n = sortScratch.size();
    for (auto* v : {&b.minX, &b.minY, &b.minZ, &b.maxX, &b.maxY, &b.maxZ}) v->resize(n);
    b.slot.resize(n);
    b.maxExtentZ = 0;
    b.bounds = {{kInf, kInf, kInf}, {-kInf, -kInf, -kInf}};
    for (size_t k = 0; k < n; ++k) {
        const uint32_t s = sortScratch[k].second;
        const Aabb& box = hot[s].box;
        b.minX[k] = box.min.x;
        b.minY[k] = box.min.y;
        b.minZ[k] = box.min.z;
        b.maxX[k] = box.max.x;
        b.maxY[k] = box.max.y;
        b.maxZ[k] = box.max.z;
        b.slot[k] = s;
        b.maxExtentZ = std::max(b.maxExtentZ, box.max.z - box.min.z);
        b.bounds.min = {std::min(b.bounds.min.x, box.min.x), std::min(b.bounds.min.y, box.min.y),
                        std::min(b.bounds.min.z, box.min.z)};
        b.bounds.max = {std::max(b.bounds.max.x, box.max.x), std::max(b.bounds.max.y, box.max.y),
                        std::max(b.bounds.max.z, box.max.z)};
    }
}

bool PhysicsWorld::State::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t mask,
                                  RaycastHit& hit) {
    if (!(maxDistance >= 0)) return false;
    const float len = direction.magnitude();
    if (!(len > 1e-12f) || !std::isfinite(len)) return false;
    mask = ReadyLayers(mask);
    if (!mask) return false;

    const Vector3 d = direction / len;
    const Vector3& o = origin;
    // Slab reciprocals; a tiny stand-in for 0 keeps the products finite.
    auto inv = [](float v) { return 1.0f / (std::fabs(v) < 1e-20f ? std::copysign(1e-20f, v) : v); };
    const float ix = inv(d.x), iy = inv(d.y), iz = inv(d.z);

    float best = maxDistance;
    bool found = false;
    uint32_t bestSlot = 0;
    Vector3 bestNormal;
    for (uint32_t m = mask; m; m &= m - 1) {
        const int layer = std::countr_zero(m);
        Bucket& b = buckets[layer];
        if (b.dirty) BuildBucket(layer);
        // Only the stretch of the ray inside the layer's bounds can hit: its z range picks the window.
        float zLo, zHi;
        {
            const float x1 = (b.bounds.min.x - o.x) * ix, x2 = (b.bounds.max.x - o.x) * ix;
            const float y1 = (b.bounds.min.y - o.y) * iy, y2 = (b.bounds.max.y - o.y) * iy;
            const float z1 = (b.bounds.min.z - o.z) * iz, z2 = (b.bounds.max.z - o.z) * iz;
            const float tIn = std::max({std::min(x1, x2), std::min(y1, y2), std::min(z1, z2), 0.0f});
            const float tOut = std::min({std::max(x1, x2), std::max(y1, y2), std::max(z1, z2), best});
            if (!(tIn <= tOut)) continue;
            const float za = o.z + d.z * tIn, zb = o.z + d.z * tOut;
            zLo = std::min(za, zb);
            zHi = std::max(za, zb);
        }
        const size_t lo = FirstNotBelow(b.minZ.data(), b.minZ.size(), zLo - b.maxExtentZ);
        const size_t hi = FirstAbove(b.minZ.data(), b.minZ.size(), zHi);
        if (lo >= hi) continue;
        // Walk the window along the ray's z direction: a box's low z (or, going back, its low z plus
        // the largest extent) bounds how soon the ray can enter it, so the walk stops as soon as no box
        // left can beat the best hit.
        const float* x0 = b.minX.data();
        const float* y0 = b.minY.data();
        const float* z0 = b.minZ.data();
        const float* x1 = b.maxX.data();
        const float* y1 = b.maxY.data();
        const float* z1 = b.maxZ.data();
        const bool forward = d.z >= 0;
        const float reach = forward ? 0.0f : b.maxExtentZ;
        for (size_t step = 0; step < hi - lo; ++step) {
            const size_t k = forward ? lo + step : hi - 1 - step;
            if ((z0[k] + reach - o.z) * iz > best) break;
            const float tx1 = (x0[k] - o.x) * ix, tx2 = (x1[k] - o.x) * ix;
            const float ty1 = (y0[k] - o.y) * iy, ty2 = (y1[k] - o.y) * iy;
            const float tz1 = (z0[k] - o.z) * iz, tz2 = (z1[k] - o.z) * iz;
            const float tNear = std::max({std::min(tx1, tx2), std::min(ty1, ty2), std::min(tz1, tz2), 0.0f});
            const float tFar = std::min({std::max(tx1, tx2), std::max(ty1, ty2), std::max(tz1, tz2), best});
            if (tNear > tFar || (found && tNear >= best)) continue;
            const uint32_t slot = b.slot[k];
            float t;
            Vector3 normal;
            if (!RaySolid(proxies[slot].solid, o, d, best, t, normal) || (found && t >= best)) continue;
            best = t;
            found = true;
            bestSlot = slot;
            bestNormal = normal;
        }
    }
    if (!found) return false;
    const Proxy& p = proxies[bestSlot];
    hit.collider = p.collider;
    hit.transform = p.transform;
    hit.distance = best;
    hit.point = o + d * best;
    hit.normal = bestNormal;
    return true;
}

bool PhysicsWorld::State::AnyBoxWithin(const Vector3& point, float radius, uint32_t mask) {
    mask = ReadyLayers(mask);
    if (!mask) return false;
    // A little wider than asked: a ray's hit distance and a box's distance round differently, and a
    // wrong "no" would lose a hit while a wrong "yes" only costs the rays.
    const float r = std::fabs(radius) * (1 + 1e-4f) + 1e-4f;
    if (!std::isfinite(r)) return true;
    const float r2 = r * r;
    for (uint32_t m = mask; m; m &= m - 1) {
        const int layer = std::countr_zero(m);
        Bucket& b = buckets[layer];
        if (b.dirty) BuildBucket(layer);
        const size_t lo = FirstNotBelow(b.minZ.data(), b.minZ.size(), point.z - r - b.maxExtentZ);
        const size_t hi = FirstAbove(b.minZ.data(), b.minZ.size(), point.z + r);
        for (size_t k = lo; k < hi; ++k) {
            const float dx = std::max({b.minX[k] - point.x, point.x - b.maxX[k], 0.0f});
            const float dy = std::max({b.minY[k] - point.y, point.y - b.maxY[k], 0.0f});
            const float dz = std::max({b.minZ[k] - point.z, point.z - b.maxZ[k], 0.0f});
            if (dx * dx + dy * dy + dz * dz <= r2) return true;
        }
    }
    return false;
}

// --- PhysicsWorld ------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : s_(std::make_unique<State>()) {
    s_->owner = this;
    s_->engine = &Engine::Get();
    s_->seenLayerRev = s_->engine->layerRevision();
    std::fill(std::begin(s_->collides), std::end(s_->collides), kEveryLayer);
    std::fill(std::begin(s_->lastCollides), std::end(s_->lastCollides), kEveryLayer);
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders outliving their world (only in teardown) must not call back into it.
    for (size_t s = 0; s < s_->proxies.size(); ++s)
        if (s_->hot[s].id) s_->proxies[s].collider->world_ = nullptr;
}

void PhysicsWorld::AfterFixedStep() { s_->ContactPass(); }

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           RaycastHit& hit) {
    return s_->Raycast(origin, direction, maxDistance, uint32_t(layerMask), hit);
}

bool PhysicsWorld::AnyBoxWithin(const Vector3& point, float radius, int layerMask) {
    return s_->AnyBoxWithin(point, radius, uint32_t(layerMask));
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (unsigned(layerA) >= 32u || unsigned(layerB) >= 32u) {
        Debug::LogError("IgnoreLayerCollision: layers run from 0 to 31");
        return;
    }
    auto set = [&](int a, int b) {
        if (ignore) s_->collides[a] &= ~(1u << b);
        else s_->collides[a] |= 1u << b;
    };
    set(layerA, layerB);
    set(layerB, layerA);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (unsigned(layerA) >= 32u || unsigned(layerB) >= 32u) return false;
    return !((s_->collides[layerA] >> layerB) & 1u);
}

int PhysicsWorld::colliderCount() const { return s_->live; }
int PhysicsWorld::overlapCount() const { return s_->pairCount; }
int PhysicsWorld::newContactCount() const { return int(s_->fresh.size()); }

void PhysicsWorld::Register(Collider* c) { s_->Register(c); }
void PhysicsWorld::Unregister(Collider* c) { s_->Unregister(c); }

void PhysicsWorld::ShapeChanged(Collider* c) {
    if (c->world_ != this) return;
    s_->proxies[c->slot_].TakeShape(c);
    s_->hot[c->slot_].stale = true;
    s_->freshMask &= ~(1u << s_->hot[c->slot_].layer);
}

}  // namespace corvane::platform
