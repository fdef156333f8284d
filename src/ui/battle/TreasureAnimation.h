// The prepare screen's treasure: named clips ("5_loop" idle, "5_open" when a draw is made), each shown
// as its picture on the treasure's Image.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane {

class TreasureAnimation : public platform::Component {
public:
    platform::Ref<platform::Image> image;                              // where the clips show
    std::map<std::string, std::shared_ptr<platform::Sprite>> clips;   // by name

    // Shows clip `name` (logged and ignored when there is no such clip).
    void Play(const std::string& name, bool loop);
    const std::string& clip() const { return clip_; }
    bool looping() const { return loop_; }


private:
    std::string clip_;
    bool loop_ = false;
};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<TreasureAnimation> {
    static constexpr const char* kClass = "TreasureAnimation";
    static constexpr auto list = std::tuple{
        CORVANE_BIND_AS(TreasureAnimation, image, ".")};
};

}  // namespace corvane
