// The orb family: keeps a ring of carriers around the player, as many as the orb count attribute
// says; each carrier circles the player and shoots forward on its own timer.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace corvane {

class Orb;

class OrbManager : public platform::Component {
public:
    static constexpr const char* kItemName = "Orb";

    float Launchdamage = 0;
    float LaunchSpeed = 5000;
    float OrbSpeed = 5;
    int OrbNumber = 0;
    float OrbDistance = 10;
    std::vector<platform::Ref<Orb>> Orbs;  // the ring; a carrier's place in the list is its ring index

    void SetData();
    // Fills the ring up to OrbNumber carriers, laying it out afresh once it is full.
    void Creat();
    // Returns the last carrier to the orb pool (nothing on an empty ring).
    void Dis();
    // Pushes the manager's values to the carriers when the ring holds exactly OrbNumber of them
    // (type 1 also places them on the ring again), then removes any surplus from the end.
    void UpdataOrb(int type);

    // Every physics step, paused or not: follows the count attribute and fills a short ring.
    void FixedUpdate() override;
    uint8_t FramePhases() const override { return platform::kFixedUpdatePhase; }
};

}  // namespace corvane
