// The equipment page of the home scene: the four worn slots, the bag grid, the totals, and the sheets
// that change items (enhance, merge popup, merge result).
//
// Refreshed (UpdateEquips) when it is enabled and whenever a sheet that changed something closes. The
// sheets are children scaled to 0 while closed; bgMake dims the page behind an open one.
#pragma once
#include <vector>

#include "core/MonoSingleton.h"
#include "platform/Object.h"
#include "profile/EquipMent.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane {

namespace platform {
class Button;
class CanvasGroup;
class GameObject;
class Text;
class Transform;
}  // namespace platform
class BoxDark;
class EquipItem;
class IntensifyEquip;
class Mix_popup;
class MergeFinish;
class InfinityGridLayoutGroup;

class EquipFramePanel : public MonoSingleton<EquipFramePanel> {
public:
    static constexpr float kSheetSeconds = 0.3f;
    static constexpr float kFadeInSeconds = 0.1f;

    std::vector<platform::Ref<BoxDark>> BoxDarks;  // the four slot holders, types 1-4
    platform::Ref<platform::GameObject> itemTemplate;  // the EquipItem cell copied into a slot holder
    platform::Ref<IntensifyEquip> _IntensifyEquip;
    platform::Ref<platform::Text> AtkText, HpText;
    platform::Ref<platform::Button> OneTouchWearing, PopupButton;
    platform::Ref<Mix_popup> _MixPopup;
    platform::Ref<MergeFinish> _MergeFinish;
    platform::Ref<InfinityGridLayoutGroup> infinityGridLayoutGroup;
    platform::Ref<platform::GameObject> bgMake;
    platform::Ref<platform::CanvasGroup> content;
    platform::Ref<platform::GameObject> emptyBag;  // the caption an empty bag shows in place of the grid

    void UpdateEquips();
    // Takes off every worn item of the item's type, then wears it (each step saved as one change).
    void PutOnEquips(const EquipMentPtr& item);
    void TakeOffEquips(const EquipMentPtr& item);
    // One-touch wearing: everything off, then the best score of each type 1-4 on; one stored change.
    void WearBest();
    void ShowIntensifyEquip(const EquipMentPtr& item);
    void HideIntensifyEquip();
    void ShowMixPopup();
    void HideMixPopup();
    void ShowMergeFinish();
    void HideMergeFinish();
    // Takes the item out of the bag directly (logs 1111 when it is not there).
    void PlayerDisEquip(const EquipMentPtr& item);
    // Test fill: one item of each of the first 20 kinds, random quality.
    void AddEquip();
    void UpdataAtkHp();
    double GetAllAtk() const;
    double GetAllHp() const;
    // Sorts by score, best first (stable), and wears the first one.
    void Sift(std::vector<EquipMentPtr> list);
    // Grid fill: cell shows bag item `index`.
    void UpdateChildrenCallback(int index, platform::Transform* cell);

    void Start() override;
    void OnEnable() override;

private:
    void ShowSheet(platform::Transform* sheet);
    void HideSheet(platform::Transform* sheet, bool refresh);
    bool started_ = false;
};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<EquipFramePanel> {
    static constexpr const char* kClass = "EquipFramePanel";
    static constexpr auto list = std::tuple{
        CORVANE_BIND_AS(EquipFramePanel, content, "."),
        CORVANE_BIND_AS(EquipFramePanel, BoxDarks, "BoxDark#"),
        CORVANE_BIND_AS(EquipFramePanel, itemTemplate, "Templates/EquipItem"),
        CORVANE_BIND(EquipFramePanel, AtkText),
        CORVANE_BIND(EquipFramePanel, HpText),
        CORVANE_BIND(EquipFramePanel, OneTouchWearing),
        CORVANE_BIND(EquipFramePanel, PopupButton),
        CORVANE_BIND_AS(EquipFramePanel, infinityGridLayoutGroup, "Scroll View/Viewport/Content"),
        CORVANE_BIND_AS(EquipFramePanel, emptyBag, "Scroll View/emptyBag"),
        CORVANE_BIND_AS(EquipFramePanel, bgMake, "./bgMake"),
        CORVANE_BIND_AS(EquipFramePanel, _IntensifyEquip, "IntensifyEquip"),
        CORVANE_BIND_AS(EquipFramePanel, _MixPopup, "Mix_popup"),
        CORVANE_BIND_AS(EquipFramePanel, _MergeFinish, "MergeFinish")};
};

}  // namespace corvane
