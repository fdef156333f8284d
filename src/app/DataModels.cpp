/*
 * Tells the model library which components a model document may name and how its parameters reach
 * their fields, and lets the catalogue build objects from such documents. RegisterDataModel notes
 * the key as required and stores a factory. The document is looked up when that factory runs,
 * through GameModels, which first names the layers and components. A pickup tint is read from the
 * data hub at build time, so it depends on what the hub holds then.
 */
#include "app/DataModels.h"

#include <memory>
#include <vector>

#include "battle/DeathBurst.h"
#include "battle/Enemy.h"
#include "battle/GameLayers.h"
#include "battle/HungryGlove.h"
#include "battle/IdleBob.h"
#include "battle/MagicArray.h"
#include "battle/MonsterBurst.h"
#include "battle/TrunkControl.h"
#include "battle/weapons/BulletDamage.h"
#include "battle/weapons/Fire.h"
#include "battle/weapons/FlyingSword.h"
#include "battle/weapons/Lightning.h"
#include "battle/weapons/Orb.h"
#include "battle/weapons/OrbBullet.h"
#include "battle/weapons/SwortBullet.h"
#include "battle/weapons/SwortWeapon.h"
#include "battle/weapons/Symbol.h"
#include "data/ReadJson.h"
#include "platform/AssetCatalogue.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Texture.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelError.h"
#include "platform/render/ModelLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace corvane {

using namespace platform;

namespace {

using K = ModelParams::Kind;

// The light colour of a pickup quality, from the shipped quality colours.
Color QualityLight(int quality) {
    // The hub is only looked up here, not created, so a model built before it exists gets the
    // white below, as does a quality without a row in the table.
    if (ReadJson* data = ReadJson::Existing())
        for (const auto& c : data->ExpColors)
            if (c.id == quality) return ReadJson::GetColor(TextOf(c.lightColor));
    return Color::white();
}

// A small dark plate behind a world label: whatever colour the game tints it with (a pickup's quality
// colour, which its name also wears) comes out as a deep shade of it, so the name stays readable.
std::shared_ptr<Sprite> LabelPlate() {
    // 64 of 255 is about a quarter of full brightness and 215 of 255 about 84% opacity; 4 bytes
    // for each of the 4 x 4 pixels make 64 bytes.
    constexpr int kSide = 4;
    constexpr uint8_t kGrey = 64, kOpacity = 215;
    std::vector<uint8_t> rgba(4 * kSide * kSide);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = kGrey, rgba[i + 3] = kOpacity;
    return Sprite::Create(std::make_shared<Texture>("labelPlate", kSide, kSide, std::move(rgba)));
}

}  // namespace

ModelLibrary& GameModels() {
    // Documents name the game's layers: they are named here as well as at start-up, for whatever
    // builds a model first (a test, the validator).
    GameLayers::Register(Engine::Get());
    RegisterModelComponents();
    return ModelLibrary::Get();
}

void RegisterModelComponents() {
    ModelComponents& c = ModelLibrary::Get().components();
    // "Enemy" stands for the whole list: once it is known, the rest is taken as registered too.
    // The factories in RegisterDataModel come through here on each build, so this return is the
    // usual path.
    if (c.Contains("Enemy")) return;
    c.Register<Enemy>("Enemy");
    c.Register<MagicArray>("MagicArray");
    c.Register<HungryGlove>("HungryGlove");
    c.Register<TrunkControl>("TrunkControl");
    c.Register<FlyingSword>("FlyingSword");
    c.Register<Symbol>("Symbol");
    c.Register<Lightning>("Lightning");
    c.Register<Fire>("Fire");
    c.Register<OrbBullet>("OrbBullet");
    c.Register<Orb>("Orb");
    c.Register<BulletDamage>("BulletDamage");
    c.Register("IdleBob", {{"height", K::Number}, {"speed", K::Number}}, [](GameObject* go, const ModelParams& p) {
        auto* bob = go->AddComponent<IdleBob>();
        // The field's present value is the fallback, so a document that gives only "height" keeps
        // the component's own speed.
        bob->height = p.Number("height", bob->height);
        bob->speed = p.Number("speed", bob->speed);
    });
    c.Register("DeathBurst", {{"color", K::Colour}, {"trim", K::Colour}}, [](GameObject* go, const ModelParams& p) {
        auto* burst = go->AddComponent<DeathBurst>();
        burst->color = p.Colour("color");
        burst->trim = p.Colour("trim");
    });
    c.Register("MonsterBurst", {{"seconds", K::Number}, {"spread", K::Number}, {"rise", K::Number}},
               [](GameObject* go, const ModelParams& p) {
                   auto* burst = go->AddComponent<MonsterBurst>();
                   burst->seconds = p.Number("seconds", burst->seconds);
                   burst->spread = p.Number("spread", burst->spread);
                   burst->rise = p.Number("rise", burst->rise);
               });
    c.Register("SwortBullet", {{"damage", K::Number}, {"durationTime", K::Number}, {"speed", K::Number}},
               [](GameObject* go, const ModelParams& p) {
                   auto* shot = go->AddComponent<SwortBullet>();
                   shot->damage = p.Number("damage", shot->damage);
                   shot->durationTime = p.Number("durationTime", shot->durationTime);
                   shot->speed = p.Number("speed", shot->speed);
               });
    c.Register("SwortWeapon", {{"spanTime", K::Number}}, [](GameObject* go, const ModelParams& p) {
        auto* weapon = go->AddComponent<SwortWeapon>();
        weapon->spanTime = p.Number("spanTime", weapon->spanTime);
    });
    // The part's renderer in the light colour of a pickup quality (from the tables), darkened by
    // "shade", with "alpha" in place of the colour's own.
    c.Register("QualityTint", {{"quality", K::Whole, true}, {"shade", K::Number}, {"alpha", K::Number}},
               [](GameObject* go, const ModelParams& p) {
                   auto* r = go->GetComponent<MeshRenderer>();
                   // The tint changes a renderer already on the object, so a part without one, or
                   // without a material to take the shader from, is left as it is.
                   if (!r || !r->sharedMaterial()) return;
                   Color c = QualityLight(p.Whole("quality"));
                   const float f = p.Number("shade", 1);
                   // A light colour of (0.8, 0.6, 0.4, 1) with shade 0.5 and alpha 0.3 ends as
                   // (0.4, 0.3, 0.2, 0.3): shade leaves the alpha alone, and "alpha" replaces it
                   // rather than multiplying it.
                   if (p.Has("shade")) c = {c.r * f, c.g * f, c.b * f, c.a};
                   if (p.Has("alpha")) c.a = p.Number("alpha");
                   // A new material is set instead of recolouring the shared one, which would also
                   // change other renderers that use it.
                   r->SetSharedMaterial(Material::Create(r->sharedMaterial()->shader(), c));
               });
    // The plate is made once, when the component is registered, and the captured pointer gives
    // every label the same sprite.
    c.Register("LabelPlate", {{"color", K::Colour}}, [plate = LabelPlate()](GameObject* go, const ModelParams& p) {
        auto* image = go->AddComponent<Image>();
        image->SetSprite(plate);
        image->SetColor(p.Colour("color"));
        image->SetRaycastTarget(false);
    });
}

void RegisterDataModel(AssetCatalogue& catalogue, const std::string& key, std::function<void(GameObject*)> wire) {
    ModelLibrary::Get().Require(key);
    catalogue.RegisterModel(key, [key, wire = std::move(wire)]() -> GameObject* {
        // Only a ModelError becomes a log line and a null object; any other exception goes on to
        // the caller.
        try {
            return GameModels().Document(key)->Build(nullptr, wire);
        } catch (const ModelError& e) {
            Debug::LogError(std::string("model \"") + key + "\" cannot be built: " + e.what());
            return nullptr;
        }
    });
}

}  // namespace corvane
