/*
 * Switches the treasure's picture by clip name; an unknown name leaves the current clip, loop flag
 * and picture untouched.
 */
#include "ui/battle/TreasureAnimation.h"

#include "platform/Log.h"

namespace corvane {

void TreasureAnimation::Play(const std::string& name, bool loop) {
    auto it = clips.find(name);
    if (it == clips.end()) {
        platform::Debug::LogWarning("treasure: no clip \"" + name + "\"");
        return;
    }
    clip_ = name;
    loop_ = loop;
    if (image) image->SetSprite(it->second);
}

}  // namespace corvane
