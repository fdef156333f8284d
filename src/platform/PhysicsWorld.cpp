#include "platform/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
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
    uint32_t version = 0;  // transform version the solid was computed at
    bool stale = true;     // solid must be recomputed whatever the version says
    Solid solid{};
};

Kind ComputeSolid(Proxy& p, Aabb& box) {
    const Matrix4x4& m = p.transform->LocalToWorld();
    p.version = p.transform->version();
    p.stale = false;
    const Collider* c = p.collider;
    Solid& s = p.solid;
    s.center = m.MultiplyPoint(c->center());
    const Vector3 col[3] = {{m.m[0], m.m[1], m.m[2]}, {m.m[4], m.m[5], m.m[6]}, {m.m[8], m.m[9], m.m[10]}};
    Kind kind;
    Vector3 ext;
    if (c->shape() == Collider::Shape::Sphere) {
        const float scale = std::sqrt(std::max({col[0].sqrMagnitude(), col[1].sqrMagnitude(), col[2].sqrMagnitude()}));
        s.sphere = true;
        s.radius = std::fabs(static_cast<const SphereCollider*>(c)->radius()) * scale;
        ext = {s.radius, s.radius, s.radius};
        kind = kSphere;
    } else {
        s.sphere = false;
        s.radius = 0;
        kind = kAlignedBox;
        const Vector3& size = static_cast<const BoxCollider*>(c)->size();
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
    const bool finite = std::isfinite(box.min.x) && std::isfinite(box.min.y) && std::isfinite(box.min.z) &&
                        std::isfinite(box.max.x) && std::isfinite(box.max.y) && std::isfinite(box.max.z);
    if (finite) return kind;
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

// Binary searches over a sorted array without data-dependent branches: first a[i] >= v, first a[i] > v.
size_t FirstNotBelow(const float* a, size_t n, float v) {
    if (n == 0) return 0;
    const float* base = a;
    for (; n > 1; n -= n / 2) base = base[n / 2] < v ? base + n / 2 : base;
    return size_t(base - a) + (*base < v);
}
size_t FirstAbove(const float* a, size_t n, float v) {
    if (n == 0) return 0;
    const float* base = a;
    for (; n > 1; n -= n / 2) base = base[n / 2] <= v ? base + n / 2 : base;
    return size_t(base - a) + (*base <= v);
}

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
    std::vector<Aabb> boxes;
    std::vector<uint32_t> ids;
    std::vector<uint8_t> layerOf;  // the layer as last seen
    std::vector<uint8_t> kindOf;
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> pendingFree;  // freed since the last pass; still named in `order`
    std::vector<uint32_t> added;        // registered since the last pass; not yet in `order`
    uint32_t nextId = 1;
    int live = 0;
    int layerCount[32] = {};
    uint32_t occupied = 0;  // layers with colliders
    uint32_t collides[32];  // bit b of collides[a]: layers a and b touch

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
    // What the sweep reads, by position k in `order`.
    std::vector<float> sMinX, sMaxX, sMinY, sMaxY, sMinZ, sMaxZ;
    std::vector<GameObject*> sObject;
    std::vector<uint32_t> sSlot, sId;
    std::vector<uint8_t> sLayer, sKind;
    // Strips across x, each a run of entries in z order: entry bounds, its k, its first strip.
    std::vector<uint32_t> stripBegin, stripFill;
    std::vector<float> eMinX, eMaxX, eMinY, eMaxY, eMinZ, eMaxZ;
    std::vector<uint32_t> eK;
    std::vector<uint8_t> eFirst;
    std::vector<uint32_t> candidates;
    // Touching pairs (as positions k), and each slot's partners (their ids) as of the last pass.
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    std::vector<uint32_t> partnerBegin, partnerOwner, partners;  // by slot, like a sparse matrix
    std::vector<uint32_t> nextBegin, nextOwner, nextPartners;
    int pairCount = 0;
    struct NewPair {
        Ref<Collider> a, b;
        uint32_t idA, idB;
    };
    std::vector<NewPair> fresh;
    bool inPass = false;

    Bucket buckets[32];
    std::vector<float> rayEntry;
    std::vector<uint32_t> rayHits;

    void Register(Collider* c);
    void Unregister(Collider* c);
    void SetLayerCount(int layer, int delta);
    void Recompute(size_t slot);
    void Refresh(uint32_t mask);
    void ContactPass();
    void SortOrder();
    void Gather();
    void Sweep();
    void TestPair(uint32_t i, uint32_t j);
    bool WereTouching(uint32_t i, uint32_t j) const;
    void KeepPartners();
    void Notify(GameObject* receiver, const Ref<Collider>& other);
    void BuildBucket(int layer);
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t mask, RaycastHit& hit);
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
        boxes.emplace_back();
        ids.push_back(0);
        layerOf.push_back(0);
        kindOf.push_back(kInvalid);
    }
    Proxy& p = proxies[slot];
    p.collider = c;
    p.transform = c->transform();
    p.object = c->gameObject();
    p.stale = true;
    ids[slot] = nextId++;
    if (nextId == 0) nextId = 1;
    kindOf[slot] = kInvalid;
    const int layer = LayerIndex(p.object->layer());
    layerOf[slot] = uint8_t(layer);
    SetLayerCount(layer, +1);
    freshMask &= ~(1u << layer);
    ++live;
    added.push_back(slot);
    c->world_ = owner;
    c->slot_ = slot;
    c->id_ = ids[slot];
}

void PhysicsWorld::State::Unregister(Collider* c) {
    if (c->world_ != owner) return;
    const uint32_t slot = c->slot_;
    assert(slot < proxies.size() && proxies[slot].collider == c && "collider bookkeeping out of step");
    SetLayerCount(layerOf[slot], -1);
    proxies[slot] = Proxy{};
    ids[slot] = 0;
    kindOf[slot] = kInvalid;
    pendingFree.push_back(slot);
    --live;
    c->world_ = nullptr;
    c->id_ = 0;
}

void PhysicsWorld::State::Recompute(size_t slot) {
    kindOf[slot] = ComputeSolid(proxies[slot], boxes[slot]);
    buckets[layerOf[slot]].dirty = true;
}

void PhysicsWorld::State::Refresh(uint32_t mask) {
    if (engine->layerRevision() != seenLayerRev) {
        seenLayerRev = engine->layerRevision();
        for (size_t s = 0; s < proxies.size(); ++s) {
            if (!ids[s]) continue;
            const int now = LayerIndex(proxies[s].object->layer());
            if (now == layerOf[s]) continue;
            SetLayerCount(layerOf[s], -1);
            SetLayerCount(now, +1);
            freshMask &= ~(1u << layerOf[s] | 1u << now);
            layerOf[s] = uint8_t(now);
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
        if (!((stale >> layerOf[s]) & 1u) || !ids[s]) continue;
        const Proxy& p = proxies[s];
        if (p.stale || p.transform->version() != p.version) Recompute(s);
    }
    freshMask |= stale;
}

void PhysicsWorld::State::SortOrder() {
    size_t w = 0;
    for (uint32_t s : order)
        if (ids[s]) order[w++] = s;
    order.resize(w);
    for (uint32_t s : pendingFree) {
        layerOf[s] = 0;
        freeSlots.push_back(s);
    }
    pendingFree.clear();

    // Survivors keep last pass's order, so it is nearly sorted: an insertion sort is close to linear.
    // One that would travel far (a jump, a projectile wrapping round) joins the newcomers' merge instead.
    constexpr size_t kMaxShift = 32;
    sortScratch.clear();
    for (uint32_t s : added)
        if (ids[s]) sortScratch.push_back({boxes[s].min.z, s});
    added.clear();
    const size_t n = order.size();
    keys.resize(n);
    w = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t slot = order[i];
        const float key = boxes[slot].min.z;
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
    const size_t n = order.size();
    for (auto* v : {&sMinX, &sMaxX, &sMinY, &sMaxY, &sMinZ, &sMaxZ}) v->resize(n);
    sObject.resize(n);
    sSlot.resize(n);
    sId.resize(n);
    sLayer.resize(n);
    sKind.resize(n);
    float x0 = kInf, x1 = -kInf, widths = 0;
    size_t valid = 0;
    for (size_t k = 0; k < n; ++k) {
        const uint32_t s = order[k];
        const Aabb& box = boxes[s];
        sMinX[k] = box.min.x;
        sMaxX[k] = box.max.x;
        sMinY[k] = box.min.y;
        sMaxY[k] = box.max.y;
        sMinZ[k] = box.min.z;
        sMaxZ[k] = box.max.z;
        sObject[k] = proxies[s].object;
        sSlot[k] = s;
        sId[k] = ids[s];
        sLayer[k] = layerOf[s];
        sKind[k] = kindOf[s];
        if (kindOf[s] != kInvalid) {
            x0 = std::min(x0, box.min.x);
            x1 = std::max(x1, box.max.x);
            widths += box.max.x - box.min.x;
            ++valid;
        }
    }

    // The stage is long in z and dense: sweeping along z inside strips across x keeps the candidates
    // near each other. Strips are about twice the mean width of a collider.
    constexpr int kMaxStrips = 64;
    int strips = 1;
    float inv = 0;
    if (valid > 0 && x1 > x0) {
        const float width = std::max({2 * widths / float(valid), (x1 - x0) / float(kMaxStrips), 1e-4f});
        strips = std::clamp(int((x1 - x0) / width) + 1, 1, kMaxStrips);
        inv = 1 / width;
    }
    auto span = [&](size_t k) {
        if (sKind[k] == kInvalid) return std::pair(1, 0);  // in no strip
        const int f = std::clamp(int((sMinX[k] - x0) * inv), 0, strips - 1);
        return std::pair(f, std::clamp(int((sMaxX[k] - x0) * inv), f, strips - 1));
    };
    stripBegin.assign(size_t(strips) + 1, 0);
    for (size_t k = 0; k < n; ++k) {
        const auto [f, l] = span(k);
        for (int st = f; st <= l; ++st) ++stripBegin[size_t(st) + 1];
    }
    for (int st = 0; st < strips; ++st) stripBegin[size_t(st) + 1] += stripBegin[size_t(st)];
    const size_t entries = stripBegin.back();
    for (auto* v : {&eMinX, &eMaxX, &eMinY, &eMaxY, &eMinZ, &eMaxZ}) v->resize(entries);
    eK.resize(entries);
    eFirst.resize(entries);
    stripFill.assign(stripBegin.begin(), stripBegin.end() - 1);
    for (size_t k = 0; k < n; ++k) {
        const auto [f, l] = span(k);
        for (int st = f; st <= l; ++st) {
            const uint32_t e = stripFill[size_t(st)]++;
            eMinX[e] = sMinX[k];
            eMaxX[e] = sMaxX[k];
            eMinY[e] = sMinY[k];
            eMaxY[e] = sMaxY[k];
            eMinZ[e] = sMinZ[k];
            eMaxZ[e] = sMaxZ[k];
            eK[e] = uint32_t(k);
            eFirst[e] = uint8_t(f);
        }
    }
}

void PhysicsWorld::State::Sweep() {
    pairs.clear();
    fresh.clear();
    const size_t strips = stripBegin.size() - 1;
    for (size_t st = 0; st < strips; ++st) {
        const uint32_t begin = stripBegin[st], end = stripBegin[st + 1];
        if (candidates.size() < end - begin) candidates.resize(end - begin);
        uint32_t* cand = candidates.data();
        for (uint32_t a = begin; a < end; ++a) {
            const float maxZ = eMaxZ[a], minX = eMinX[a], maxX = eMaxX[a], minY = eMinY[a], maxY = eMaxY[a];
            const uint8_t first = eFirst[a];
            // Collect without branching on the outcome (it is a coin toss); a pair is taken in the first
            // strip the two share, so that it is found once.
            size_t count = 0;
            for (uint32_t b = a + 1; b < end && eMinZ[b] <= maxZ; ++b) {
                cand[count] = b;
                count += (eMinX[b] <= maxX) & (eMaxX[b] >= minX) & (eMinY[b] <= maxY) & (eMaxY[b] >= minY) &
                         (size_t(std::max(first, eFirst[b])) == st);
            }
            for (size_t c = 0; c < count; ++c) TestPair(eK[a], eK[cand[c]]);
        }
    }
    pairCount = int(pairs.size());
}

void PhysicsWorld::State::TestPair(uint32_t i, uint32_t j) {
    if (!((collides[sLayer[i]] >> sLayer[j]) & 1u) || sObject[i] == sObject[j]) return;
    const uint8_t ki = sKind[i], kj = sKind[j];
    bool touch;
    if (ki == kSphere && kj == kSphere) {
        const float r = (sMaxX[i] - sMinX[i] + sMaxX[j] - sMinX[j]) * 0.5f;
        const float dx = (sMinX[i] + sMaxX[i] - sMinX[j] - sMaxX[j]) * 0.5f;
        const float dy = (sMinY[i] + sMaxY[i] - sMinY[j] - sMaxY[j]) * 0.5f;
        const float dz = (sMinZ[i] + sMaxZ[i] - sMinZ[j] - sMaxZ[j]) * 0.5f;
        touch = dx * dx + dy * dy + dz * dz <= r * r;
    } else if (ki == kAlignedBox && kj == kAlignedBox) {
        touch = true;  // their boxes are what the sweep already found overlapping
    } else if (ki + kj == kSphere + kAlignedBox) {
        const uint32_t s = ki == kSphere ? i : j, b = ki == kSphere ? j : i;
        const float r = (sMaxX[s] - sMinX[s]) * 0.5f;
        const float cx = (sMinX[s] + sMaxX[s]) * 0.5f, cy = (sMinY[s] + sMaxY[s]) * 0.5f,
                    cz = (sMinZ[s] + sMaxZ[s]) * 0.5f;
        const float ex = std::max({sMinX[b] - cx, cx - sMaxX[b], 0.0f});
        const float ey = std::max({sMinY[b] - cy, cy - sMaxY[b], 0.0f});
        const float ez = std::max({sMinZ[b] - cz, cz - sMaxZ[b], 0.0f});
        touch = ex * ex + ey * ey + ez * ez <= r * r;
    } else {
        touch = Overlaps(proxies[sSlot[i]].solid, proxies[sSlot[j]].solid);
    }
    if (!touch) return;
    pairs.push_back({i, j});
    if (!WereTouching(i, j))
        fresh.push_back({Ref<Collider>(proxies[sSlot[i]].collider), Ref<Collider>(proxies[sSlot[j]].collider), sId[i], sId[j]});
}

// Whether the two touched at the last pass, as those very registrations.
bool PhysicsWorld::State::WereTouching(uint32_t i, uint32_t j) const {
    const uint32_t si = sSlot[i], sj = sSlot[j];
    if (si >= partnerOwner.size() || sj >= partnerOwner.size()) return false;
    if (partnerOwner[si] != sId[i] || partnerOwner[sj] != sId[j]) return false;
    uint32_t self = si, other = sId[j];
    if (partnerBegin[sj + 1] - partnerBegin[sj] < partnerBegin[si + 1] - partnerBegin[si]) {
        self = sj;
        other = sId[i];
    }
    for (uint32_t k = partnerBegin[self]; k < partnerBegin[self + 1]; ++k)
        if (partners[k] == other) return true;
    return false;
}

void PhysicsWorld::State::KeepPartners() {
    const size_t slots = proxies.size();
    nextBegin.assign(slots + 1, 0);
    for (const auto& [i, j] : pairs) {
        ++nextBegin[sSlot[i] + 1];
        ++nextBegin[sSlot[j] + 1];
    }
    for (size_t s = 0; s < slots; ++s) nextBegin[s + 1] += nextBegin[s];
    nextPartners.resize(nextBegin.back());
    nextOwner.assign(slots, 0);
    for (size_t k = 0; k < sSlot.size(); ++k) nextOwner[sSlot[k]] = sId[k];
    mergeSlots.assign(nextBegin.begin(), nextBegin.end() - 1);  // free here: the fill cursor of each list
    for (const auto& [i, j] : pairs) {
        nextPartners[mergeSlots[sSlot[i]]++] = sId[j];
        nextPartners[mergeSlots[sSlot[j]]++] = sId[i];
    }
    partnerBegin.swap(nextBegin);
    partnerOwner.swap(nextOwner);
    partners.swap(nextPartners);
}

void PhysicsWorld::State::ContactPass() {
    if (inPass) return;  // a handler stepping the world by hand
    Refresh(kEveryLayer);
    SortOrder();
    Gather();
    Sweep();
    KeepPartners();

    inPass = true;
    for (size_t k = 0; k < fresh.size(); ++k) {
        const NewPair p = fresh[k];
        Collider* a = p.a.Get();
        Collider* b = p.b.Get();
        if (!a || !b || a->id_ != p.idA || b->id_ != p.idB) continue;  // left the world earlier in this pass
        if (Dying(a->gameObject()) || Dying(b->gameObject())) continue;
        Notify(a->gameObject(), p.b);
        if ((b = p.b.Get())) Notify(b->gameObject(), p.a);  // a's handlers may have destroyed b
    }
    inPass = false;
}

void PhysicsWorld::State::Notify(GameObject* receiver, const Ref<Collider>& other) {
    const Ref<GameObject> self(receiver);
    for (size_t i = 0;; ++i) {
        GameObject* go = self.Get();
        if (!go || !go->activeInHierarchy() || Dying(go)) return;
        Collider* o = other.Get();
        if (!o) return;
        const auto& comps = go->components();
        if (i >= comps.size()) return;
        Component* c = comps[i].get();
        if (c->IsDestroying()) continue;
        Engine::Guard("OnTriggerEnter", [c, o] { c->OnTriggerEnter(o); });
    }
}

void PhysicsWorld::State::BuildBucket(int layer) {
    Bucket& b = buckets[layer];
    b.dirty = false;
    sortScratch.clear();
    for (size_t s = 0; s < proxies.size(); ++s)
        if (layerOf[s] == layer && ids[s] && kindOf[s] != kInvalid) sortScratch.push_back({boxes[s].min.z, uint32_t(s)});
    std::sort(sortScratch.begin(), sortScratch.end());
    const size_t n = sortScratch.size();
    for (auto* v : {&b.minX, &b.minY, &b.minZ, &b.maxX, &b.maxY, &b.maxZ}) v->resize(n);
    b.slot.resize(n);
    b.maxExtentZ = 0;
    b.bounds = {{kInf, kInf, kInf}, {-kInf, -kInf, -kInf}};
    for (size_t k = 0; k < n; ++k) {
        const uint32_t s = sortScratch[k].second;
        const Aabb& box = boxes[s];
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
    Refresh(mask);
    mask &= occupied;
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
        // Where the ray enters each box of the window (infinity: it misses); a loop without branches
        // that the compiler turns into vector code.
        const size_t n = hi - lo;
        if (rayEntry.size() < n) rayEntry.resize(n);
        if (rayHits.size() < n) rayHits.resize(n);
        float* entry = rayEntry.data();
        const float* bx0 = b.minX.data() + lo;
        const float* by0 = b.minY.data() + lo;
        const float* bz0 = b.minZ.data() + lo;
        const float* bx1 = b.maxX.data() + lo;
        const float* by1 = b.maxY.data() + lo;
        const float* bz1 = b.maxZ.data() + lo;
        for (size_t k = 0; k < n; ++k) {
            const float x1 = (bx0[k] - o.x) * ix, x2 = (bx1[k] - o.x) * ix;
            const float y1 = (by0[k] - o.y) * iy, y2 = (by1[k] - o.y) * iy;
            const float z1 = (bz0[k] - o.z) * iz, z2 = (bz1[k] - o.z) * iz;
            const float tNear = std::max(std::max(std::min(x1, x2), std::min(y1, y2)), std::max(std::min(z1, z2), 0.0f));
            const float tFar = std::min(std::min(std::max(x1, x2), std::max(y1, y2)), std::min(std::max(z1, z2), best));
            entry[k] = tNear <= tFar ? tNear : kInf;
        }
        // Exact tests, nearest box first, until no box can beat the best hit.
        uint32_t* hitAt = rayHits.data();
        size_t hits = 0;
        for (size_t k = 0; k < n; ++k) {
            hitAt[hits] = uint32_t(k);
            hits += entry[k] != kInf;
        }
        while (hits > 0) {
            size_t at = 0;
            for (size_t h = 1; h < hits; ++h)
                if (entry[hitAt[h]] < entry[hitAt[at]]) at = h;
            const size_t pick = hitAt[at];
            const float near = entry[pick];
            if (found ? near >= best : near > best) break;
            hitAt[at] = hitAt[--hits];
            const uint32_t slot = b.slot[lo + pick];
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

// --- PhysicsWorld ------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : s_(std::make_unique<State>()) {
    s_->owner = this;
    s_->engine = &Engine::Get();
    s_->seenLayerRev = s_->engine->layerRevision();
    std::fill(std::begin(s_->collides), std::end(s_->collides), kEveryLayer);
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders outliving their world (only in teardown) must not call back into it.
    for (size_t s = 0; s < s_->proxies.size(); ++s)
        if (s_->ids[s]) s_->proxies[s].collider->world_ = nullptr;
}

void PhysicsWorld::AfterFixedStep() { s_->ContactPass(); }

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           RaycastHit& hit) {
    return s_->Raycast(origin, direction, maxDistance, uint32_t(layerMask), hit);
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

void PhysicsWorld::Register(Collider* c) { s_->Register(c); }
void PhysicsWorld::Unregister(Collider* c) { s_->Unregister(c); }

void PhysicsWorld::ShapeChanged(Collider* c) {
    if (c->world_ != this) return;
    s_->proxies[c->slot_].stale = true;
    s_->freshMask &= ~(1u << s_->layerOf[c->slot_]);
}

}  // namespace corvane::platform
