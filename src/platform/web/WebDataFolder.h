// The data folder of a browser page, kept in the browser's IndexedDB. The program works on an in-memory
// folder as it would on a disk (each store written to a side file and renamed over the old one); a sync
// copies what changed into the database in one database transaction, which the browser commits whole
// or not at all. So a page closed, crashed or reloaded mid-sync leaves the stored copy as the last
// finished sync left it: a good profile, never half of one.
//
// Syncs start at once when asked and run while the game goes on. One runs at a time; asks that come
// while one runs make one more sync after it (however many there were). The page's scripts run syncs
// even while its frames are stopped (a hidden tab).
//
//   WebDataFolder folder;
//   folder.Open("/data");              // reads the stored copy in, asynchronously
//   ... each frame: if (folder.state() == WebDataFolder::State::Loading) wait
//   Prefs::Get().SetOnStored([&] { folder.RequestSync(); });
#pragma once
#include <string>

namespace corvane::platform::web {

class WebDataFolder {
public:
    enum class State { Closed, Loading, Ready, Failed };
    static constexpr const char* kPath = "/data";  // where the game's data folder is on a page

    // Mounts the stored folder at `path` and starts reading it in.
    void Open(const std::string& path);
    // Ready once read in; Failed (the page has no IndexedDB, or it refused) leaves an empty folder the
    // game runs on for this visit, and problem() says why.
    State state() const;
    std::string problem() const;
    const std::string& path() const { return path_; }

    // Persists the folder's changes soon (coalesced, as above).
    void RequestSync();
    bool syncing() const;
    // Finished syncs, and failed ones (a failed sync is tried again at the next ask).
    int syncsDone() const;
    int syncsFailed() const;

private:
    std::string path_;
};

}  // namespace corvane::platform::web
