/*
 * Keeps one live panel per name and runs the path from a show request to a visible panel.
 * ShowUIPanel either shows the remembered panel or asks ResourcesManager for the model, which
 * comes back through OnLoaded, within the same call when it is cached. OnLoaded builds, places and
 * shows the panel, then records it in nameUIDict, where the next request finds it.
 */
#include "core/UIManager.h"

#include "core/ResourcesManager.h"
#include "platform/Asset.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/LayoutLibrary.h"
#include "platform/ui/RectTransform.h"

namespace corvane {

using platform::Debug::LogError;

void UIManager::ShowUIPanel(const std::string& uiName) {
    if (UIBase* ui = GetUIPanel(uiName)) {
        auto built = builtFrom_.find(uiName);
        // A panel with no entry in builtFrom_ was not built by OnLoaded, so there is no revision
        // to compare and it is simply shown.
        if (built == builtFrom_.end() || built->second == platform::LayoutLibrary::Get().Revision(uiName)) {
            ui->OnShow();
            return;
        }
        // Must precede the destruction: RemoveUI finds the entry by its live pointer, and a Ref to
        // a destroyed panel reads as empty.
        RemoveUI(ui);
        platform::GameObject::DestroyImmediate(ui->gameObject());
    }
    ResourcesManager::Instance()->Load(uiName, platform::AssetKind::Model, this);
}

void UIManager::HideUIPanel(const std::string& uiName) {
    if (UIBase* ui = GetUIPanel(uiName)) ui->OnHide();
}

UIBase* UIManager::GetUIPanel(const std::string& uiName) const {
    auto it = nameUIDict.find(uiName);
    return it == nameUIDict.end() ? nullptr : it->second.Get();  // a destroyed panel reads as none
}

void UIManager::AddUI(UIBase* ui) {
    if (!ui) return;
    const std::string name = ui->UIName();
    // Only a live panel blocks the name; an entry whose panel was destroyed is overwritten below.
    if (GetUIPanel(name)) return;
    nameUIDict[name] = ui;
}

void UIManager::RemoveUI(UIBase* ui) {
    if (!ui) return;
    for (auto it = nameUIDict.begin(); it != nameUIDict.end(); ++it)
        if (it->second.Get() == ui) {
            nameUIDict.erase(it);
            return;
        }
}

void UIManager::OnLoaded(const std::string& assetName, const std::shared_ptr<platform::Asset>& asset) {
    // The cast gives null both for a failed load and for an asset that is not a model.
    auto model = std::dynamic_pointer_cast<platform::ModelAsset>(asset);
    if (!model) {
        LogError("panel \"" + assetName + "\" not shown: its model could not be loaded");
        return;
    }
    if (GetUIPanel(assetName)) {  // made meanwhile (the model was cached and shown twice)
        GetUIPanel(assetName)->OnShow();
        return;
    }
    platform::GameObject* go = model->Instantiate();
    if (!go) {
        LogError("panel \"" + assetName + "\" not shown: its model made no object");
        return;
    }
    platform::Transform* layer = go->name().find("Top") != std::string::npos ? top.Get() : normal.Get();
    if (layer) go->transform()->SetParent(layer, false);
    if (auto* rt = platform::RectTransform::Of(go)) {
        rt->SetInsetAndSizeFromParentEdge(platform::RectTransform::Edge::Left, 0, 0);
        rt->SetInsetAndSizeFromParentEdge(platform::RectTransform::Edge::Top, 0, 0);
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({1, 1});
    }
    go->transform()->SetLocalScale({1, 1, 1});
    UIBase* ui = go->GetComponent<UIBase>();
    if (!ui) {
        LogError("panel \"" + assetName + "\" not shown: its model has no panel component");
        platform::GameObject::Destroy(go);
        return;
    }
    builtFrom_[assetName] = platform::LayoutLibrary::Get().Revision(assetName);
    // AddUI files the panel under its own UIName(), which must equal assetName or later requests
    // will not find it.
    ui->OnShow();
    AddUI(ui);
}

}  // namespace corvane
