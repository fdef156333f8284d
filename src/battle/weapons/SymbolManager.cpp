/*
 * Runs one cycle at a time: each physics step ages the cooldown, a full cooldown spawns pooled
 * symbols, and a point passed to Atk sends them flying. The list _symbols ties these steps
 * together, since the next cooldown cannot start until DisSymbols or the clean-up in Launch has
 * emptied it.
 */
#include "battle/weapons/SymbolManager.h"

#include <algorithm>

#include "battle/weapons/Symbol.h"
#include "battle/weapons/WeaponStage.h"
#include "profile/GetAttribute.h"

namespace corvane {

void SymbolManager::SetData() {
    Launchdamage = GetAttribute::GetfruityAtk();
    LaunchSpeed = GetAttribute::GetfruityCD();
    FlyingSwordSpeed = GetAttribute::GetfruityMoveSpeed() / 100;
    FlyingSwordNumber = WeaponStage::ToCount(GetAttribute::GetfruityNum());
    FlyingSwordDistance = GetAttribute::GetfruityRange() / 75;
}

void SymbolManager::Launch() {
    // A symbol destroyed with its pool can never leave the list by itself.
    std::erase_if(_symbols, [](const platform::Ref<Symbol>& s) { return !s; });
    // The timer stands still while symbols are out, so the interval counts only from when the list
    // is empty; with LaunchSpeed 1000 it is 1000 * 3 / 5000 = 0.6 s.
    if (WeaponStage::Paused() || !_symbols.empty()) return;
    if (WeaponStage::StepCooldown(time, LaunchInterval())) MoveTo();
}

void SymbolManager::MoveTo() {
    platform::Pool* pool = WeaponStage::BulletPool();
    for (int i = 0; pool && i < FlyingSwordNumber && int(_symbols.size()) < FlyingSwordNumber; ++i) {
        platform::Transform* t = pool->Spawn(kItemName);
        if (!t) break;
        Symbol* symbol = WeaponStage::Ensure<Symbol>(t->gameObject());
        symbol->Init(transform(), FlyingSwordDistance, FlyingSwordSpeed, Launchdamage);
        _symbols.emplace_back(symbol);
    }
    StartRoutine(Levitation());
    // Read after the summons, so changed attributes reach the next cycle, not the symbols just
    // made.
    SetData();
}

platform::Routine SymbolManager::Levitation() {
    isLevitation = true;
    co_await platform::WaitForSeconds{kLevitationSeconds};
    isLevitation = false;
}

void SymbolManager::Atk(const platform::Vector3& pos) {
    // Marked before the wait, so the symbols stop searching while levitation still runs.
    for (auto& s : _symbols)
        if (s) s->isAtk = true;
    StartRoutine(BeginAtk(pos));
}

platform::Routine SymbolManager::BeginAtk(platform::Vector3 pos) {
    co_await platform::WaitWhile{[this] { return isLevitation; }};
    // A copy: a symbol whose flight has no time to run leaves the list at once.
    const std::vector<platform::Ref<Symbol>> symbols = _symbols;
    for (const auto& s : symbols)
        if (s) s->AllAtk(pos);
}

void SymbolManager::DisSymbols(Symbol* symbol) {
    auto it = std::find_if(_symbols.begin(), _symbols.end(),
                           [symbol](const platform::Ref<Symbol>& s) { return s.Get() == symbol; });
    if (it != _symbols.end()) _symbols.erase(it);
}

}  // namespace corvane
