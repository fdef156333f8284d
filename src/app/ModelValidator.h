// Checks the 3D model documents of an assets folder (models/): every document reads and builds, every
// model the game registers and every monster the enemy table shows has one, and every shared parts
// list is used. One line per problem, naming the file, the part and the member.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace corvane {

class ModelValidator {
public:
    static std::vector<std::string> Validate(const std::filesystem::path& assetsDir, int* modelCount = nullptr);
};

}  // namespace corvane
