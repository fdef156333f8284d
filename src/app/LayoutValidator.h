// Checks the screen layouts of an assets folder the way the game reads them: the style sheet, every
// layout document (known kinds and members, styles, pictures and models that exist, widget references
// that land), every field of every screen class bound to a widget of the right kind, the children the
// screens read by their place, and a layout for every screen the game builds.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace corvane {

class LayoutValidator {
public:
    // One line per problem, each naming the file, the widget and the member; empty when all is well.
    // Runs in an engine of its own (none may be running).
    static std::vector<std::string> Validate(const std::filesystem::path& assetsDir, int* layoutCount = nullptr);
};

}  // namespace corvane
