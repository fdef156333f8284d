/*
 * Mounts IndexedDB as a folder and copies it in and out through the page's script. Open mounts it
 * and starts reading in, RequestSync writes out, and the state calls read figures kept on
 * Module.corvaneData. That object is one per page, so each WebDataFolder reports the same state,
 * and only path_ is its own.
 */
#include "platform/web/WebDataFolder.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

namespace corvane::platform::web {

namespace {

// The folder's state lives with the page's scripts (Module.corvaneData), so a sync asked for while
// one runs is chained from the finishing one even when no frame runs.
EM_JS(void, corvane_data_open, (const char* path), {
    var where = UTF8ToString(path);
    var d = Module.corvaneData = {state: 1, problem: "", syncing: false, again: false, done: 0, failed: 0};
    d.sync = function() {
        if (d.syncing) { d.again = true; return; }
        d.syncing = true;
        d.again = false;
        FS.syncfs(false, function(err) {
            d.syncing = false;
            if (err) { d.failed++; d.problem = String(err); d.again = true; } else { d.done++; }
            // Three asks during one sync set the same flag and give one more sync. After an error
            // it does not loop; the next ask starts it again.
            if (d.again && !err) d.sync();
        });
    };
    try {
        FS.mkdirTree(where);
        FS.mount(IDBFS, {}, where);
    } catch (e) {
        d.state = 3;
        d.problem = "the data folder cannot be mounted: " + e;
        return;
    }
    FS.syncfs(true, function(err) {
        if (err) { d.state = 3; d.problem = "the stored data cannot be read: " + err; } else { d.state = 2; }
        if (d.again) d.sync();
    });
});

EM_JS(int, corvane_data_state, (), { return Module.corvaneData ? Module.corvaneData.state : 0; });
EM_JS(char*, corvane_data_problem, (), {
    var p = Module.corvaneData ? Module.corvaneData.problem : "";
    var n = lengthBytesUTF8(p) + 1, s = _malloc(n);
    stringToUTF8(p, s, n);
    return s;
});
// Writing out makes the database match the folder in memory, so a sync before the stored copy is
// read in would replace it with an empty folder. The ask is remembered instead.
EM_JS(void, corvane_data_sync, (), {
    var d = Module.corvaneData;
    if (!d) return;
    if (d.state === 1) { d.again = true; return; }  // after the stored copy is read in
    d.sync();
});
EM_JS(int, corvane_data_figure, (int which), {
    var d = Module.corvaneData;
    if (!d) return 0;
    return which === 0 ? (d.syncing ? 1 : 0) : which === 1 ? d.done : d.failed;
});

}  // namespace

void WebDataFolder::Open(const std::string& path) {
    path_ = path;
    corvane_data_open(path.c_str());
}

// The script's numbers 0 to 3 follow the order of State, so the two must change together.
WebDataFolder::State WebDataFolder::state() const { return State(corvane_data_state()); }

std::string WebDataFolder::problem() const {
    char* p = corvane_data_problem();
    std::string s = p ? p : "";
    std::free(p);
    return s;
}

void WebDataFolder::RequestSync() { corvane_data_sync(); }
bool WebDataFolder::syncing() const { return corvane_data_figure(0) != 0; }
int WebDataFolder::syncsDone() const { return corvane_data_figure(1); }
int WebDataFolder::syncsFailed() const { return corvane_data_figure(2); }

}  // namespace corvane::platform::web
