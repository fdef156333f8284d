/*
 * Turns a settings file into command-line arguments and merges them with the real command line.
 * Expand walks argv, sends each named file through Arguments and joins the two lists, file
 * arguments first. Arguments reads line by line and stops at the first bad one, with the reason in
 * `error`. Nothing is checked against a list of known settings here, so that is left to whoever
 * parses the result.
 */
#include "server/ConfigFile.h"

#include <fstream>

namespace corvane::server {

namespace {

// Also drops '\r', so files with Windows line ends read the same. For "  a b " first is 2 and the
// last kept index is 4, giving the 3 characters "a b".
std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

bool ConfigFile::Arguments(const std::string& path, std::vector<std::string>& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "the config file " + path + " cannot be read";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string text = Trimmed(line);
        // '#' counts only as the first non-blank character. Later in a line it stays part of the
        // value.
        if (text.empty() || text[0] == '#') continue;
        const auto eq = text.find('=');
        // A line without '=' gets an empty name, so the next test rejects it together with "=
        // value".
        const std::string name = eq == std::string::npos ? "" : Trimmed(text.substr(0, eq));
        if (name.empty() || name[0] == '-' || name.find_first_of(" \t") != std::string::npos) {
            error = path + ":" + std::to_string(number) + ": expected \"name = value\", got \"" + text + "\"";
            return false;
        }
        // Refused here because Expand does not look through the file's arguments again, so a
        // nested name would never be opened.
        if (name == "config") {
            error = path + ":" + std::to_string(number) + ": a config file cannot name another one";
            return false;
        }
        const std::string value = Trimmed(text.substr(eq + 1));
        // "true" and "false" are reserved for switches: "false" adds nothing and "true" adds the
        // name alone. An empty value is passed on as an empty argument.
        if (value == "false") continue;
        out.push_back("--" + name);
        if (value != "true") out.push_back(value);
    }
    return true;
}

bool ConfigFile::Expand(int argc, char** argv, std::vector<std::string>& out, std::string& error) {
    std::vector<std::string> fromFiles, fromLine;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a != "--config") {
            fromLine.push_back(a);
            continue;
        }
        if (i + 1 >= argc) {
            error = "--config needs a value";
            return false;
        }
        // Steps over the file name as well, so it does not end up among the arguments. Several
        // files are appended in the order they are named.
        if (!Arguments(argv[++i], fromFiles, error)) return false;
    }
    // `out` is written only once everything has been read, so a failure leaves it untouched. With
    // "port = 2" in the file and "--port 1" on the line, the result is --port 2 --port 1.
    out = std::move(fromFiles);
    out.insert(out.end(), fromLine.begin(), fromLine.end());
    return true;
}

}  // namespace corvane::server
