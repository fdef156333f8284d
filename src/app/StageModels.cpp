#include "app/StageModels.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AssetSetup.h"
#include "app/DataModels.h"
#include "app/ScreenLayout.h"
#include "battle/Effect.h"
#include "battle/MagicArray.h"
#include "battle/MonsterBurst.h"
#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"
#include "platform/Texture.h"
#include "platform/render/ModelLibrary.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "ui/battle/HealthBar.h"

namespace corvane {

using namespace platform;

namespace {

// A health bar facing the camera: the trough, the fill (filled from the left) in `fillArt`, and the
// health left written on it. Canvas units at 100 to the world unit.
// Canvases read from the front, looking along +z as the camera does.
HealthBar* WorldHealthBar(Transform* parent, Vector3 local, Vector2 size, const std::string& fillArt) {
    GameObject* go = GameObject::Create<RectTransform>("HealthBar");
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(local);
    go->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    go->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
    RectTransform::Of(go)->SetSizeDelta(size);
    auto* bar = go->AddComponent<HealthBar>();
    auto* back = go->AddComponent<Image>();
    back->SetSprite(SpriteOf(InterfaceArtKey("bar_back")));
    back->SetRaycastTarget(false);
    GameObject* fillGo = GameObject::Create<RectTransform>("Fill");
    fillGo->transform()->SetParent(go->transform(), false);
    RectTransform::Of(fillGo)->Stretch();
    auto* fill = fillGo->AddComponent<Image>();
    fill->SetSprite(SpriteOf(InterfaceArtKey(fillArt)));
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    fill->SetRaycastTarget(false);
    bar->fill = fill;
    {  // the health left, written on the bar
        GameObject* textGo = GameObject::Create<RectTransform>("Number");
        textGo->transform()->SetParent(go->transform(), false);
        auto* rt = RectTransform::Of(textGo);
        rt->Stretch();
        auto* text = textGo->AddComponent<Text>();
        text->SetFontSize(int(size.y * 0.9f));
        text->SetAlignment(TextAnchor::MiddleCenter);
        text->SetColor(Color::white());
        text->SetRaycastTarget(false);
        bar->caption = text;
    }
    return bar;
}

// A model built straight from its document (the scene's own avatar, rig and ground are not pooled).
GameObject* FromData(const std::string& key) { return GameModels().Build(key); }

bool IsMonsterKey(const std::string& key) { return key.rfind("Monster_", 0) == 0 || key.rfind("Boss_", 0) == 0; }

// A pickup's visuals are its children "tx1".."tx5" (one per quality); its name sits on the plate "Label".
void WireMagicArray(GameObject* go) {
    auto* pickup = go->GetComponent<MagicArray>();
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (t->GetChild(i)->gameObject()->name().rfind("tx", 0) == 0) pickup->tx.push_back(t->GetChild(i)->gameObject());
    if (Transform* label = t->Find("Label")) {
        pickup->bg = label->gameObject()->GetComponent<Image>();
        pickup->buffName = label->gameObject()->GetComponentInChildren<Text>(true);
    }
}

}  // namespace

std::vector<std::string> StageMonsterKeys() {
    std::vector<std::string> v;
    for (std::string& key : ModelLibrary::KeysIn(std::filesystem::path(AssetCatalogue::Get().assetsRoot()) / ModelLibrary::kFolder))
        if (IsMonsterKey(key)) v.push_back(std::move(key));
    return v;
}

GameObject* BuildPlayerModel() { return FromData(StageModelKeys::kPlayer); }

void AttachAvatarHealthBar(GameObject* avatar) {
    // Over the head: the avatar is seen from behind and above, so the bar sits just above the hair.
    WorldHealthBar(avatar->transform(), {0, 1.2f, 0}, {70, 11}, "bar_hp")->avatar = true;
}

GameObject* BuildTrunkModel() { return FromData(StageModelKeys::kTrunk); }

GameObject* BuildCameraRigModel() { return FromData(StageModelKeys::kCameraRig); }

GameObject* BuildBannerModel() {
    GameObject* go = GameObject::Create<RectTransform>("Effect");
    auto* rt = RectTransform::Of(go);
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetSizeDelta({540, 120});
    rt->SetAnchoredPosition({0, 420});
    auto* effect = go->AddComponent<Effect>();
    auto* bg = go->AddComponent<Image>();
    bg->SetColor({1, 1, 1, 0.92f});
    bg->SetRaycastTarget(false);
    effect->bg = bg;
    // The three styles' backgrounds: the shipped quality frames of 1, 3 and 5.
    auto& catalogue = AssetCatalogue::Get();
    // The styles are stored by position: bgs 0, 1 and 2 hold the frames of qualities 1, 3 and 5.
    for (int q : {1, 3, 5}) {
        const std::string key = QualityImageKey(q);
        std::shared_ptr<Texture> texture;
        if (catalogue.Contains(key, AssetKind::Texture)) texture = catalogue.LoadNow<Texture>(key);
        effect->bgs.push_back(Sprite::Create(texture));
    }
    if (!effect->bgs.empty()) bg->SetSprite(effect->bgs[0]);
    GameObject* textGo = GameObject::Create<RectTransform>("Text");
    textGo->transform()->SetParent(go->transform(), false);
    RectTransform::Of(textGo)->Stretch();
    auto* text = textGo->AddComponent<Text>();
    text->SetFontSize(46);
    text->SetAlignment(TextAnchor::MiddleCenter);
    // Neither the background nor the text takes the pointer, so a banner on show does not block
    // what is under it.
    text->SetRaycastTarget(false);
    effect->text = text;
    return go;
}

int RegisterStageModels(AssetCatalogue& catalogue) {
    int n = 0;
    for (const std::string& key : StageMonsterKeys()) {
        RegisterDataModel(catalogue, key);
        ++n;
    }
    for (const char* key : {StageModelKeys::kPlayer, StageModelKeys::kHungryGlove, StageModelKeys::kTrunk, StageModelKeys::kCameraRig,
                            MonsterBurst::kModel})
        RegisterDataModel(catalogue, key);
    for (const char* key : {StageModelKeys::kMagicArray, StageModelKeys::kMagicArrayEitherDrop})
        RegisterDataModel(catalogue, key, WireMagicArray);
    catalogue.RegisterModel(StageModelKeys::kBanner, BuildBannerModel);
    return n + 8;
}

}  // namespace corvane
