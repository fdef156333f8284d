// Catalogue keys of the stage's models (the avatar, the pickups, the glove, the ground, the camera rig,
// the banner): the stage spawns them by these keys and the models register under them.
#pragma once

namespace corvane::StageModelKeys {

inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kMagicArray = "MagicArray";
inline constexpr const char* kMagicArrayEitherDrop = "MagicArrayEitherDrop";
inline constexpr const char* kHungryGlove = "HungryGlove";
inline constexpr const char* kTrunk = "Trunk";
inline constexpr const char* kCameraRig = "CameraRig";
inline constexpr const char* kBanner = "EffectBanner";

}  // namespace corvane::StageModelKeys
