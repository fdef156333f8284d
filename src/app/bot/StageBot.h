// The bot's decisions, made between frames like a player looking at the screen: it finds the buttons
// of the panel on show by their names in the panel tree and taps them through the engine's pointer,
// and while the stage runs it drags the pointer to steer the avatar sideways.
//
// What it does: on the home screen it walks the stage select to the wanted stage and starts it; on the
// prepare screen it takes the free adventure buff and starts; during play it steers toward the better
// pickup of a pair and toward drops, and away from monsters whose health would cost too much of its own
// (it rams only ones weak enough); on a three-choice screen it takes the card of the highest quality; on
// the revive screen it watches the video while it has revives left, else gives up; on the settlement
// screen it goes home. Inputs go through `feed`, so a recorder can keep them.
#pragma once
#include <functional>

#include "app/bot/BotOptions.h"
#include "platform/Math.h"

namespace corvane {
class UIBase;
namespace platform {
class Button;
class GameObject;
class Transform;
}  // namespace platform
}  // namespace corvane

namespace corvane::bot {

class StageBot {
public:
    // kind: 'D' pointer down, 'M' move, 'U' up, 'T' tap (at pos), 'S' unlock stages up to `value`,
    // 'G' wear the expected gear of stage `value`.
    using Feed = std::function<void(char kind, platform::Vector2 pos, int value)>;

    static constexpr int kTapPauseFrames = 20;     // frames between two taps (the screens animate)
    static constexpr int kSteerEveryFrames = 3;    // how often the steering looks at the track
    static constexpr float kLookAhead = 14;        // track units ahead the steering takes into account

    StageBot(const BotOptions& options, Feed feed);

    // Once before every frame.
    void Decide();

    int revivesTaken() const { return revivesTaken_; }

    // The button named `name` in the tree under `root` (active or not), or null.
    static platform::Button* FindButton(platform::Transform* root, const std::string& name);
    // True when a tap at the button's centre would reach it now (shown, usable, nothing on top).
    static bool Tappable(platform::Button* button);

private:
    bool TapIfTappable(platform::Transform* root, const char* name);
    void OnHome();
    void OnStage();
    bool OnPanel(UIBase* panel);
    void Steer();
    void ReleasePointer();
    float BestLane() const;
    // A point of the screen with no button under it, where a steering drag starts.
    static platform::Vector2 PressPoint();

    BotOptions options_;
    Feed feed_;
    int framesToNextTap_ = 0;
    int framesToSteer_ = 0;
    int revivesTaken_ = 0;
    bool unlocked_ = false;
    bool started_ = false;  // the start button of the stage select was pressed
    bool pointerHeld_ = false;
    platform::Vector2 pointer_{};
};

}  // namespace corvane::bot
