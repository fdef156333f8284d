// What the layout and model validators share: an engine of their own set up as the game's is (the
// shipped assets and the three scenes registered, so every screen and model the game builds is
// required), and the check of every document key, one line per problem.
#pragma once
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace corvane {

namespace platform {
class DocumentFolder;
}  // namespace platform

class DocumentCheck {
public:
    // Starts the engine on `assetsDir` (none may be running), its console quiet.
    explicit DocumentCheck(const std::filesystem::path& assetsDir);

    // For each key: a missing file is "<file>: missing: the game builds the <builds> "<key>" from it";
    // otherwise `check(key)` runs and what it throws is the problem (a document's own error as it
    // stands, anything else after the file's name).
    void CheckEach(const std::set<std::string>& keys, const platform::DocumentFolder& folder, const char* builds,
                   const std::function<void(const std::string&)>& check);

    const std::filesystem::path& assetsDir() const { return assetsDir_; }
    std::vector<std::string>& problems() { return problems_; }

private:
    platform::Engine engine_;
    std::filesystem::path assetsDir_;
    std::vector<std::string> problems_;
};

}  // namespace corvane
