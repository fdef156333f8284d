// What the battle screens ask of the running stage, in one place: whether a stage is running and has
// already settled, resuming play, the pop-in and pop-out of a panel, and the panels' quality frames.
#pragma once
#include <functional>
#include <memory>

#include "platform/Math.h"

namespace corvane {

namespace platform {
class Image;
class Sprite;
class Transform;
}  // namespace platform
class StationManager;
class UIBase;

class StageFlow {
public:
    static constexpr float kPopSeconds = 0.3f;
    static constexpr float kDimAlpha = 100 / 255.0f;

    // The stage of the running scene, or null (screens opened outside a stage never create one).
    static StationManager* Stage();
    // True once the stage has been won or lost: nothing may resume play behind the settlement screen.
    static bool Settled();
    // Posts the player's score for this stage (stage x boss rows + bosses killed) to the leaderboard.
    static void UpdateRank();
    // Play resumes (GameState Playing) unless the console panel is open or the stage has settled.
    static void ResumePlay();
    // For a modal screen (revive, three-choice) about to show: true, and the screen stays closed, once
    // the stage has settled. Its first show comes when its model has loaded, which can be after the
    // last boss fell; nothing may open over the settlement screen.
    static bool TooLateForModal(UIBase& panel);

    // Scale 0 at once, then to 1 over 0.3 s; then the background turns black at alpha 100/255.
    static void PopIn(platform::Transform* t, platform::Image* background);
    // The background clears at once, the scale goes to 0 over 0.3 s, then `done` runs.
    static void PopOut(platform::Transform* t, platform::Image* background, std::function<void()> done);

    // The frame picture of a quality (0 = the empty slot), or null when the data hub has none for it.
    static std::shared_ptr<platform::Sprite> QualityFrame(int quality);
    // The Exp_color lightColor of a quality; white when the table has no usable colour for it.
    static platform::Color QualityColor(int quality);
};

}  // namespace corvane
