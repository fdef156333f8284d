// The merge result sheet: each time it is shown it merges every group of three equal unenhanced items
// of quality 1-4 into one item of the next quality, pass by pass, and lists what was made.
//
// Each pass (three items out, the new one in) is one stored change of the profile, so a kill of the
// program at any point leaves the device with whole passes only: never an item lost or doubled.
#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "profile/EquipMent.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane {

namespace platform {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace platform

class MergeFinish : public platform::Component {
public:
    platform::Ref<platform::Text> infoText;
    platform::Ref<platform::GameObject> lineTemplate;  // a PopupText line
    platform::Ref<platform::Transform> Content;
    platform::Ref<platform::Button> BackButton;

    // Runs every pass now; returns the number of items consumed.
    int MergeAll();
    // The merge group of the first candidate (an unenhanced bag item below quality 5, in bag order)
    // whose group - the unenhanced bag items of its level, quality and type in bag order, as
    // EquipMent::GetPopup gives them - holds three or more; empty when there is none.
    static std::vector<EquipMentPtr> FirstGroup();
    // One pass; false when no group is left.
    bool MergeOnce();
    int consumed() const { return number; }

    void Start() override;
    void OnEnable() override;

private:
    int number = 0;
    bool bound_ = false;
};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<MergeFinish> {
    static constexpr const char* kClass = "MergeFinish";
    static constexpr auto list = std::tuple{
        CORVANE_BIND(MergeFinish, infoText),
        CORVANE_BIND(MergeFinish, Content),
        CORVANE_BIND(MergeFinish, BackButton)};
};

}  // namespace corvane
