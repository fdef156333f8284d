// A named clip of keyframed tracks: local position, rotation and scale of the animated object or a
// child (found by path, "" = the animated object itself), a material float or colour of its renderer,
// and the activation of a child.
//
//   auto open = std::make_shared<AnimationClip>("5_open", /*loop*/ false);
//   open->AddScale("lid", {{0, {1, 1, 1}}, {0.2f, {1.2f, 1.2f, 1.2f}}, {0.4f, {1, 1, 1}}});
//   open->AddRotation("lid", {{0, Quaternion::identity()}, {0.4f, Quaternion::Euler(-80, 0, 0)}});
//   open->AddMaterialFloat("", Material::kAlbedoIntensity, {{0, 1}, {0.1f, 3}, {0.4f, 1}});
//   open->AddActive("sparkles", {{0, false}, {0.3f, true}});
//
// Values between keys are interpolated linearly (rotations along the shorter arc); before the first
// key a track holds its first value, after the last its last. Activation is stepped: the last key at
// or before the time wins. The clip's length is its last key's time.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Math.h"

namespace corvane::platform {

class Transform;

class AnimationClip {
public:
    enum class Property : uint8_t { LocalPosition, LocalRotation, LocalScale, MaterialFloat, MaterialColor, Active };

    // One key: up to four numbers (x y z, x y z w, r g b a, a float in [0], a flag in [0]).
    struct Key {
        float time = 0;
        float v[4] = {0, 0, 0, 0};
    };
    struct Track {
        std::string path;      // child path from the animated object, "" for the object itself
        Property property{};
        std::string name;      // material property name (MaterialFloat / MaterialColor)
        std::vector<Key> keys; // sorted by time
    };

    explicit AnimationClip(std::string name, bool loop = false);

    const std::string& name() const { return name_; }
    bool loop() const { return loop_; }
    void SetLoop(bool l) { loop_ = l; }
    float length() const { return length_; }
    const std::vector<Track>& tracks() const { return tracks_; }

    AnimationClip& AddPosition(std::string path, const std::vector<std::pair<float, Vector3>>& keys);
    AnimationClip& AddRotation(std::string path, const std::vector<std::pair<float, Quaternion>>& keys);
    AnimationClip& AddScale(std::string path, const std::vector<std::pair<float, Vector3>>& keys);
    AnimationClip& AddMaterialFloat(std::string path, std::string property, const std::vector<std::pair<float, float>>& keys);
    // The name "" (or "_Color") animates the material's main colour.
    AnimationClip& AddMaterialColor(std::string path, std::string property, const std::vector<std::pair<float, Color>>& keys);
    AnimationClip& AddActive(std::string path, const std::vector<std::pair<float, bool>>& keys);

    // The track's value at `time` into the clip (4 numbers, as stored).
    static void Sample(const Track& track, float time, float out[4]);
    // Applies every track at `time` to the tree under `root`; tracks whose path is missing are skipped.
    void Apply(Transform* root, float time) const;

private:
    AnimationClip& AddTrack(Track t);
    std::string name_;
    bool loop_;
    float length_ = 0;
    std::vector<Track> tracks_;
};

}  // namespace corvane::platform
