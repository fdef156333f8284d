/*
 * Builds keyframe tracks and poses an object tree from them. The typed Add calls pack their values
 * into four-float keys and pass the track to one private method, which sorts the keys and
 * stretches the clip's length. Apply then walks the tracks in the order they were added, samples
 * each at the given time and writes the result to a transform, an object or a material. The clip
 * keeps no playback position, so the caller supplies the time and one clip can drive several
 * trees.
 */
#include "platform/render/AnimationClip.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace corvane::platform {

AnimationClip::AnimationClip(std::string name, bool loop) : name_(std::move(name)), loop_(loop) {}

// Every Add call ends here, so Sample can rely on at least one key, in time order. The sort is
// stable: two keys at the same time keep the order given and make a jump, blending up to the first
// and onward from the second.
AnimationClip& AnimationClip::AddTrack(Track t) {
    std::stable_sort(t.keys.begin(), t.keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    if (t.keys.empty()) return *this;
    length_ = std::max(length_, t.keys.back().time);
    tracks_.push_back(std::move(t));
    return *this;
}

AnimationClip& AnimationClip::AddPosition(std::string path, const std::vector<std::pair<float, Vector3>>& keys) {
    Track t{std::move(path), Property::LocalPosition, {}, {}};
    for (auto& [time, p] : keys) t.keys.push_back({time, {p.x, p.y, p.z, 0}});
    return AddTrack(std::move(t));
}

AnimationClip& AnimationClip::AddRotation(std::string path, const std::vector<std::pair<float, Quaternion>>& keys) {
    Track t{std::move(path), Property::LocalRotation, {}, {}};
    for (auto& [time, q] : keys) t.keys.push_back({time, {q.x, q.y, q.z, q.w}});
    return AddTrack(std::move(t));
}

AnimationClip& AnimationClip::AddScale(std::string path, const std::vector<std::pair<float, Vector3>>& keys) {
    Track t{std::move(path), Property::LocalScale, {}, {}};
    for (auto& [time, s] : keys) t.keys.push_back({time, {s.x, s.y, s.z, 0}});
    return AddTrack(std::move(t));
}

AnimationClip& AnimationClip::AddMaterialFloat(std::string path, std::string property,
                                               const std::vector<std::pair<float, float>>& keys) {
    Track t{std::move(path), Property::MaterialFloat, std::move(property), {}};
    for (auto& [time, f] : keys) t.keys.push_back({time, {f, 0, 0, 0}});
    return AddTrack(std::move(t));
}

AnimationClip& AnimationClip::AddMaterialColor(std::string path, std::string property,
                                               const std::vector<std::pair<float, Color>>& keys) {
    Track t{std::move(path), Property::MaterialColor, std::move(property), {}};
    for (auto& [time, c] : keys) t.keys.push_back({time, {c.r, c.g, c.b, c.a}});
    return AddTrack(std::move(t));
}

AnimationClip& AnimationClip::AddActive(std::string path, const std::vector<std::pair<float, bool>>& keys) {
    Track t{std::move(path), Property::Active, {}, {}};
    for (auto& [time, on] : keys) t.keys.push_back({time, {on ? 1.0f : 0.0f, 0, 0, 0}});
    return AddTrack(std::move(t));
}

void AnimationClip::Sample(const Track& track, float time, float out[4]) {
    const auto& k = track.keys;
    // The first key later than `time`.
    auto next = std::upper_bound(k.begin(), k.end(), time, [](float t, const Key& key) { return t < key.time; });
    // With no key at or before the time the first one holds. Activation also ends here, since a
    // flag can't be blended.
    if (next == k.begin() || track.property == Property::Active) {
        const Key& held = next == k.begin() ? k.front() : *(next - 1);
        std::copy(held.v, held.v + 4, out);
        return;
    }
    if (next == k.end()) {
        std::copy(k.back().v, k.back().v + 4, out);
        return;
    }
    // From here a.time <= time < b.time. With float keys 1 at 0, 3 at 0.1 and 1 at 0.4, time 0.25
    // gives f = 0.5 and the value 2.
    const Key& a = *(next - 1);
    const Key& b = *next;
    const float span = b.time - a.time;
    const float f = span > 0 ? (time - a.time) / span : 1.0f;
    if (track.property == Property::LocalRotation) {
        const Quaternion q = Quaternion::Slerp({a.v[0], a.v[1], a.v[2], a.v[3]}, {b.v[0], b.v[1], b.v[2], b.v[3]}, f);
        out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
        return;
    }
    for (int i = 0; i < 4; ++i) out[i] = a.v[i] + (b.v[i] - a.v[i]) * f;
}

void AnimationClip::Apply(Transform* root, float time) const {
    if (!root) return;
    for (const Track& track : tracks_) {
        // Looked up on each call rather than cached, so the clip holds no pointers into the tree.
        Transform* t = track.path.empty() ? root : root->Find(track.path);
        if (!t) continue;
        float v[4];
        Sample(track, time, v);
        switch (track.property) {
            case Property::LocalPosition: t->SetLocalPosition({v[0], v[1], v[2]}); break;
            // Sample returns held keys exactly as given, so a quaternion that isn't of unit length
            // is corrected here.
            case Property::LocalRotation: t->SetLocalRotation(Quaternion{v[0], v[1], v[2], v[3]}.normalized()); break;
            case Property::LocalScale: t->SetLocalScale({v[0], v[1], v[2]}); break;
            case Property::Active: {
                const bool on = v[0] > 0.5f;
                if (t->gameObject()->activeSelf() != on) t->gameObject()->SetActive(on);
                break;
            }
            case Property::MaterialFloat:
            case Property::MaterialColor: {
                auto* r = t->gameObject()->GetComponent<MeshRenderer>();
                if (!r) break;
                Material* m = r->material();
                if (track.property == Property::MaterialFloat) {
                    // SetFloat raises the material's revision even for an equal value, so the
                    // comparison keeps a held track from looking like a change to the backend's
                    // batching.
                    if (m->GetFloat(track.name) != v[0]) m->SetFloat(track.name, v[0]);
                } else if (track.name.empty() || track.name == "_Color") {
                    // The main colour is a separate field; the named overload would store "_Color"
                    // in the map and leave that field as it was.
                    m->SetColor(Color{v[0], v[1], v[2], v[3]});
                } else {
                    m->SetColor(track.name, Color{v[0], v[1], v[2], v[3]});
                }
                break;
            }
        }
    }
}

}  // namespace corvane::platform
