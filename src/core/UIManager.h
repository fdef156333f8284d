// Shows and hides the scene's full-screen panels by name. The first request for a name loads its model
// (the name is the catalogue key) through ResourcesManager, places the new panel in the upper layer
// ("Top" in the object's name) or the ordinary one, stretched over it, and remembers it; later
// requests show the remembered panel again (unless its layout was edited since, while edits are being
// tried in a running game: then the old panel goes and a new one is made from the new layout).
#pragma once
#include <map>
#include <memory>
#include <string>

#include "core/EventProcessorBase.h"
#include "core/IResourceListener.h"
#include "core/UIBase.h"
#include "platform/Object.h"
#include "platform/Transform.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane {

class UIManager : public EventProcessorBase<UIManager>, public IResourceListener {
public:
    std::map<std::string, platform::Ref<UIBase>> nameUIDict;  // one panel per name
    platform::Ref<platform::Transform> top;                   // the upper screen layer
    platform::Ref<platform::Transform> normal;                // the ordinary screen layer

    // Shows the panel, loading and creating it first if need be (then it appears when the load is
    // done: at once when the model is cached, else in a later frame).
    void ShowUIPanel(const std::string& uiName);
    void HideUIPanel(const std::string& uiName);  // nothing if there is no such panel
    UIBase* GetUIPanel(const std::string& uiName) const;
    // Ignores null and a name already present.
    void AddUI(UIBase* ui);
    void RemoveUI(UIBase* ui);

    // Creates the panel from its model. A failed load or a model without a UIBase creates no panel
    // (logged), and the name can be requested again.
    void OnLoaded(const std::string& assetName, const std::shared_ptr<platform::Asset>& asset) override;


private:
    // The layout revision each panel was built from: while edits are being tried in a running game, a
    // panel whose layout changed since is removed and built again at its next show.
    std::map<std::string, int> builtFrom_;
};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<UIManager> {
    static constexpr const char* kClass = "UIManager";
    static constexpr auto list = std::tuple{
        CORVANE_BIND_AS(UIManager, normal, "Normal"),
        CORVANE_BIND_AS(UIManager, top, "Top")};
};

}  // namespace corvane
