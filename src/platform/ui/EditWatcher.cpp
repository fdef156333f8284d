/*
 * Polls for edited files on a timer and shows the refusals on a strip over the game. Update limits
 * the pace and PollNow does the work: it takes messages from the layout library, then runs the
 * check of each watched folder whose newest file time differs. Problems joins the messages of both
 * sources, and Show rewrites the text from them when a poll changed something. The overlay is
 * built on the first refusal and later only hidden or shown.
 */
#include "platform/ui/EditWatcher.h"

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutLibrary.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace corvane::platform {

namespace fs = std::filesystem;

namespace {

// Above every screen of the game and under nothing but the stand-ins' dialogs.
constexpr int kOverlayOrder = 29000;
constexpr int kOverlayFontSize = 30;
constexpr float kOverlayHeight = 360;

}  // namespace

bool EditWatcher::Requested() { return Application::Get().Setting(kSetting) == "1"; }

EditWatcher* EditWatcher::Place() {
    GameObject* go = GameObject::Create("EditWatcher");
    GameObject::KeepAcrossScenes(go);
    LayoutLibrary::Get().SetWatching(true);
    return go->AddComponent<EditWatcher>();
}

void EditWatcher::WatchFolder(fs::path folder, Check check, std::function<void()> apply) {
    Folder f{std::move(folder), std::move(check), std::move(apply), {}};
    // Taking the stamp now means files already there do not count as an edit; the check first runs
    // after a later change.
    f.stamp = NewestIn(f.path);
    folders_.push_back(std::move(f));
}

fs::file_time_type EditWatcher::NewestIn(const fs::path& folder) {
    // The clock's zero is not before every file (it lies ahead of today), so start from its minimum.
    auto newest = fs::file_time_type::min();
    std::error_code ec;
    // Looks at the folder's direct entries only. The error_code forms keep a missing folder or a
    // file that vanishes during the walk from throwing; an unreadable folder yields the minimum
    // time.
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code e2;
        const auto t = fs::last_write_time(it->path(), e2);
        if (!e2 && t > newest) newest = t;
    }
    return newest;
}

void EditWatcher::Update() {
    const double now = Engine::Get().realtimeSinceStartup();
    if (now < nextPoll_) return;
    // Counted from now, so a long frame is followed by one poll, not a burst to catch up.
    nextPoll_ = now + kPollSeconds;
    PollNow();
}

void EditWatcher::PollNow() {
    bool changed = false;
    auto& library = LayoutLibrary::Get();
    for (const std::string& line : library.Poll()) {
        Debug::LogError("layout edit refused: " + line);
        layoutProblems_.push_back(line);
        changed = true;
    }
    // A layout read again without complaint mends what was said of that file before.
    for (auto it = layoutProblems_.begin(); it != layoutProblems_.end();) {
        // The layout's key is the text before the first colon, less the folder prefix and a
        // five-character ending: were kFolder "ui", "ui/shop.abcd: bad" would give "shop". A
        // message of another shape gives an empty key and stays listed.
        const std::string file = it->substr(0, it->find(':'));
        const std::string prefix = std::string(LayoutLibrary::kFolder) + "/";
        const std::string key = file.rfind(prefix, 0) == 0 && file.size() > prefix.size() + 5
                                    ? file.substr(prefix.size(), file.size() - prefix.size() - 5)
                                    : std::string();
        if (!key.empty() && library.Mended(key)) {
            it = layoutProblems_.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    for (Folder& f : folders_) {
        const auto stamp = NewestIn(f.path);
        // Any difference counts, an earlier time too, as when the newest file is deleted.
        if (stamp == f.stamp) continue;
        // Stored before the check runs, so a refused folder is not checked again until its newest
        // time changes once more.
        f.stamp = stamp;
        std::vector<std::string> problems = f.check ? f.check() : std::vector<std::string>{};
        for (const std::string& line : problems) Debug::LogError("edit refused: " + line);
        // Replaces the folder's whole list, so a check without problems wipes its earlier
        // messages.
        folderProblems_[f.path.string()] = problems;
        changed = true;
        if (problems.empty() && f.apply) f.apply();
    }
    if (changed) Show();
}

void EditWatcher::OnDestroy() {
    // The overlay is a root object of its own, not a child that would go with the watcher.
    if (overlay_) GameObject::Destroy(overlay_.Get());
}

std::vector<std::string> EditWatcher::Problems() const {
    std::vector<std::string> all = layoutProblems_;
    for (const auto& [folder, lines] : folderProblems_) all.insert(all.end(), lines.begin(), lines.end());
    return all;
}

void EditWatcher::Show() {
    const std::vector<std::string> all = Problems();
    if (all.empty()) {
        if (overlay_) overlay_->SetActive(false);
        return;
    }
    if (!overlay_) {
        // Its own root canvas (only a root canvas takes the screen's size), kept across scenes like the
        // watcher. Built in code, not from a layout: it must show when the layouts themselves are broken.
        GameObject* root = GameObject::Create<RectTransform>(kOverlayName);
        GameObject::KeepAcrossScenes(root);
        root->AddComponent<Canvas>()->SetSortingOrder(kOverlayOrder);
        GameObject* strip = GameObject::Create<RectTransform>("Strip");
        strip->transform()->SetParent(root->transform(), false);
        auto* rt = RectTransform::Of(strip);
        // Anchored to both top corners with no extra width, the strip spans the canvas; the pivot
        // at its top makes its 360 units hang down.
        rt->SetAnchors({0, 1}, {1, 1});
        rt->SetPivot({0.5f, 1});
        rt->SetSizeDelta({0, kOverlayHeight});
        rt->SetAnchoredPosition({0, 0});
        auto* back = strip->AddComponent<Image>();
        back->SetColor({0.45f, 0.05f, 0.05f, 0.9f});
        back->SetRaycastTarget(false);  // the game below stays playable
        GameObject* textGo = GameObject::Create<RectTransform>("Text");
        textGo->transform()->SetParent(strip->transform(), false);
        RectTransform::Of(textGo)->Stretch();
        text_ = textGo->AddComponent<Text>();
        text_->SetFontSize(kOverlayFontSize);
        text_->SetAlignment(TextAnchor::UpperLeft);
        text_->SetColor(Color::white());
        text_->SetRaycastTarget(false);
        // Any markup quoted in a message is shown as written.
        text_->SetSupportRichText(false);
        overlay_ = root;
    }
    std::string shown = "Edit refused (the game goes on with what it had):";
    for (const std::string& line : all) shown += "\n" + line;
    text_->SetText(shown);
    overlay_->SetActive(true);
}

}  // namespace corvane::platform
