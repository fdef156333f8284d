// A short fading trail behind a moving part: its mesh drawn again where the part was a moment ago,
// each copy fainter and smaller than the one before. The copies are no objects: the trail keeps the
// part's last few world poses and the scene pass draws its mesh there, so a trail costs one pose now
// and then, not a tree of objects to move every frame. Copies hide while the part stands still and
// go with it when it goes inactive. A run whose frames nobody sees keeps no trails at all.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace corvane::platform {

class Material;
class Mesh;
class MeshRenderer;

class Afterimages : public Component {
public:
    int count = 3;            // copies behind the part
    float every = 0.035f;     // seconds between one copy and the next
    float shrink = 0.8f;      // each copy's size against the one before
    // The copies' materials, faintest last (count of them); the owner shares them between parts.
    std::vector<std::shared_ptr<Material>> materials;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    // Only the picture has trails.
    uint8_t FramePhases() const override;

    // The mesh the copies show (the part's own), or null.
    const std::shared_ptr<Mesh>& mesh() const;
    int shownCount() const;  // copies on show this frame
    // Calls fn(world, material) for each copy on show, the nearest to the part first; the material is
    // null when there is none to give (the scene pass then uses its default).
    template <class F>
    void ForEachShown(F&& fn) const {
        const Vector3 here = PartPosition();
        float size = 1;
        for (int i = 0; i < count; ++i) {
            size *= shrink;
            if (const Matrix4x4* pose = Shown(i, here)) fn(Scaled(*pose, size), MaterialOf(i));
        }
    }

private:
    Vector3 PartPosition() const;
    // Copy i's world matrix when it is on show, else null.
    const Matrix4x4* Shown(int i, const Vector3& here) const;
    const Material* MaterialOf(int i) const;
    // The pose with the part's size times `size` about its own origin.
    static Matrix4x4 Scaled(const Matrix4x4& pose, float size);
    const Matrix4x4& PoseAgo(int k) const { return poses_[(newest_ + size_t(k)) % poses_.size()]; }

    std::vector<Matrix4x4> poses_;  // a ring of the part's world poses, one per `every`, copy scale applied
    size_t newest_ = 0;
    int posed_ = 0;  // poses taken since enabled, up to the ring's size
    float sinceLast_ = 0;
    Ref<MeshRenderer> renderer_;
    size_t listedAt_ = kNotListed;  // place in the scene's trail list
    static constexpr size_t kNotListed = ~size_t(0);
};

}  // namespace corvane::platform
