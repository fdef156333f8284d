// Trying edits in a running game (a development setting): twice a second it asks the layout library
// for edited layouts, and looks at any further watched folders (the tables) through the check their
// owner gives. A sound edit is taken (a layout is used from its next build on; a folder's `apply`
// runs); a refused one keeps what the game had, and its messages go to the log and to a small overlay
// at the top of the screen until the next sound edit of that file clears them.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace corvane::platform {

class GameObject;
class Text;

class EditWatcher : public Component {
public:
    static constexpr const char* kSetting = "dev_watch";  // "1" turns the watching on in a window
    static constexpr float kPollSeconds = 0.5f;
    static constexpr const char* kOverlayName = "EditProblems";

    // Whether the running application asks for watching.
    static bool Requested();
    // Places the watcher (kept across scenes) and turns the layout library's watching on.
    static EditWatcher* Place();

    using Check = std::function<std::vector<std::string>()>;
    // Watches the files of `folder`: when one changes, `check` lists the problems of the folder as it
    // now is; none, and `apply` runs.
    void WatchFolder(std::filesystem::path folder, Check check, std::function<void()> apply);
    // Looks now (the frame loop does it every kPollSeconds).
    void PollNow();

    // What the overlay shows: the messages of the edits refused and not mended since.
    std::vector<std::string> Problems() const;
    GameObject* overlay() const { return overlay_.Get(); }

    void Update() override;
    void OnDestroy() override;
    uint8_t FramePhases() const override { return kUpdatePhase; }

private:
    struct Folder {
        std::filesystem::path path;
        Check check;
        std::function<void()> apply;
        std::filesystem::file_time_type stamp{};
    };
    static std::filesystem::file_time_type NewestIn(const std::filesystem::path& folder);
    void Show();

    std::vector<Folder> folders_;
    std::vector<std::string> layoutProblems_;
    std::map<std::string, std::vector<std::string>> folderProblems_;
    Ref<GameObject> overlay_;
    Ref<Text> text_;
    double nextPoll_ = 0;
};

}  // namespace corvane::platform
