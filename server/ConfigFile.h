// The server's config file: each line "name = value" stands for the command-line argument "--name value"
// ("name = true" for a switch, "name = false" leaves it off; "#" starts a comment), so every
// command-line setting can be given there and one parser reads both.
#pragma once
#include <string>
#include <vector>

namespace corvane::server {

class ConfigFile {
public:
    // The arguments the file at `path` stands for, in its order; false with `error` naming the file and
    // line when it cannot be read or a line is not "name = value".
    static bool Arguments(const std::string& path, std::vector<std::string>& out, std::string& error);

    // argv without the program name, with every "--config FILE" replaced by the file's arguments, put
    // first so that a setting on the command line wins over the file.
    static bool Expand(int argc, char** argv, std::vector<std::string>& out, std::string& error);
};

}  // namespace corvane::server
