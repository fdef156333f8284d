// The symbol family: summons spirit symbols that hover around the player, each searching ahead with
// its own fan of rays; the first monster any of them finds draws all of them to that point, once the
// symbols' first second of levitation is over.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace corvane {

class Symbol;

class SymbolManager final : public platform::Component {
public:
    static constexpr const char* kItemName = "Symbol";
    static constexpr float kLevitationSeconds = 1;

    float time = 0;
    float Launchdamage = 0;
    float LaunchSpeed = 1000;
    float FlyingSwordSpeed = 5;
    int FlyingSwordNumber = 0;
    float FlyingSwordDistance = 10;
    std::vector<platform::Ref<Symbol>> _symbols;  // this cycle's symbols
    bool isLevitation = false;                    // the first second after summoning

    void SetData();
    // The cooldown; nothing while paused or while symbols of the last cycle are still out.
    void Launch();
    // Summons the symbols.
    void MoveTo();
    platform::Routine Levitation();
    // A symbol found a monster at pos: every symbol of the cycle is ordered to attack it.
    void Atk(const platform::Vector3& pos);
    platform::Routine BeginAtk(platform::Vector3 pos);
    // Takes a symbol out of the cycle (nothing when it is not there).
    void DisSymbols(Symbol* symbol);

    float LaunchInterval() const { return LaunchSpeed * 3 / 5000; }

    void Start() override { SetData(); }
    void FixedUpdate() override { Launch(); }
    uint8_t FramePhases() const override { return platform::kFixedUpdatePhase; }
};

}  // namespace corvane
