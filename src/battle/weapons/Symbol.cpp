/*
 * Hovers beside the player until a search finds a monster, then flies at it. While isAtk is false,
 * Update holds the symbol at its hover point and FixedUpdate casts the fan; a hit is passed to the
 * manager's Atk. AllAtk starts the flight, which ends at the target or at the first monster
 * touched, and both ends clear isAtk, report to DisSymbols and call Dis.
 */
#include "battle/weapons/Symbol.h"

#include <array>
#include <cmath>

#include "battle/GameLayers.h"
#include "battle/weapons/SymbolManager.h"
#include "battle/weapons/WeaponStage.h"
#include "platform/Collider.h"
#include "platform/Physics.h"

namespace corvane {

using platform::Quaternion;
using platform::Vector3;

SymbolManager* Symbol::Manager() const {
    return fatherTransform ? fatherTransform->GetComponent<SymbolManager>() : nullptr;
}

void Symbol::SetColliderEnabled(bool on) {
    for (platform::Collider* c : gameObject()->GetComponents<platform::Collider>()) c->SetEnabled(on);
}

void Symbol::Init(platform::Transform* father, float distance, float speed, float launchdamage) {
    damage = launchdamage;
    fatherTransform = father;
    symbolDistance = distance;
    symbolSpeed = speed;
    isAtk = false;
    // AllAtk leaves the colliders on, so a reused symbol needs them switched off again.
    SetColliderEnabled(false);  // a hovering symbol touches nothing
    auto& rnd = platform::Engine::Get().random();
    // Drawn once per Init, so the hover point stays steady: 0.5 to 1 out from the player and 0.5
    // to 1 above.
    randRadian = rnd.Range(-3.14f, 3.14f);
    gen_r = rnd.Range(0.5f, 1.0f);
    value = rnd.Range(0.5f, 1.0f);
}

void Symbol::Move() {
    if (!fatherTransform) return;
    const Vector3 f = fatherTransform->localPosition();
    transform()->SetLocalPosition(
        {f.x + platform::Mathf::Cos(randRadian) * gen_r, f.y + value, f.z + platform::Mathf::Sin(randRadian) * gen_r});
}

// With no manager, isAtk alone decides. A flight needs isAtk true and isLevitation false, or Move
// would overwrite the position FlyTo is changing.
void Symbol::Update() {
    const SymbolManager* manager = Manager();
    if ((manager && manager->isLevitation) || !isAtk) Move();
}

void Symbol::FixedUpdate() {
    if (!isAtk) Look(gameObject());
}

namespace {

// The fan's turns, k = 1 ... 70 on each side (a constant table: every hovering symbol casts it each step).
struct SymbolFan {
    std::array<Quaternion, Symbol::kRaysPerSide> minus, plus;
    SymbolFan() {
        // k starts at 1, so no ray points dead ahead; k = 35 of 70 turns by half of kFanHalfAngle.
        for (int k = 1; k <= Symbol::kRaysPerSide; ++k) {
            const float a = float(k) * Symbol::kFanHalfAngle / float(Symbol::kRaysPerSide);
            minus[size_t(k - 1)] = Quaternion::Euler(0, -a, 0);
            plus[size_t(k - 1)] = Quaternion::Euler(0, a, 0);
        }
    }
};
const SymbolFan& Fan() {
    static const SymbolFan fan;
    return fan;
}

}  // namespace

// Works outward from straight ahead, so the monster found is the first one met by angle, not the
// closest, and at most one hit per call reaches the manager.
bool Symbol::Look(platform::GameObject* controller) {
    const SymbolFan& fan = Fan();
    // A miss changes nothing, so the controller's place is read once for the whole fan.
    const platform::Transform* from = controller->transform();
    const Vector3 origin = from->position(), forward = from->forward();
    // With no monster near enough, every ray of the fan would miss: one look instead of 140 casts.
    if (!platform::Physics::AnyBoxWithin(origin, symbolDistance, GameLayers::kEnemyMask)) return false;
    for (size_t k = 0; k < fan.minus.size(); ++k) {  // the -x side first, always
        if (CastAlong(origin, fan.minus[k] * forward)) return true;
        if (CastAlong(origin, fan.plus[k] * forward)) return true;
    }
    return false;
}

bool Symbol::LookAround(platform::GameObject* attacker, const Quaternion& eulerAnger,
                        const platform::Color& /*DebugColor*/) {
    const platform::Transform* from = attacker->transform();
    return CastAlong(from->position(), eulerAnger * from->forward());
}

bool Symbol::CastAlong(const Vector3& origin, const Vector3& direction) {
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(origin, direction, symbolDistance, GameLayers::kEnemyMask, hit))
        return false;
    if (!WeaponStage::IsEnemyLayer(hit.transform->gameObject()->layer())) return false;
    if (SymbolManager* manager = Manager()) manager->Atk(hit.transform->position());
    return true;
}

void Symbol::AllAtk(const Vector3& pos) {
    SetColliderEnabled(true);
    const float z0 = transform()->position().z;
    auto& rnd = platform::Engine::Get().random();
    const float r1 = rnd.Range(-0.5f, 0.5f);
    const float r2 = rnd.Range(0.5f, 1.5f);
    // Only the z gap sets the time: from z 2 to z 12 at symbolSpeed 5 takes 2 s, however far
    // sideways the target lies. A target level with the symbol or behind it is reached at once.
    FlyTo({pos.x + r1, pos.y + r2, pos.z}, (pos.z - z0) / symbolSpeed, [this] {
        isAtk = false;
        if (SymbolManager* manager = Manager()) manager->DisSymbols(this);
        Dis();
    });
}

void Symbol::OnEnemyContact(platform::Collider* /*enemy*/) {
    isAtk = false;
    if (SymbolManager* manager = Manager()) manager->DisSymbols(this);
    // The zero vector stands for the symbol's own position, so the number is made before Dis gives
    // the symbol back.
    CreatBulletDamage(Vector3::zero());
    Dis();
}

}  // namespace corvane
