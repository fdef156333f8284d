// A file read whole into memory. Every document, table, settings, replay and asset file is read
// through here, so a file that cannot be read is told one way: its path and why.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace corvane::platform {

class WholeFile {
public:
    // Reads every byte at `path`. Never throws: a failure comes back with its reason.
    static WholeFile Read(const std::filesystem::path& path);

    bool ok() const { return why_.empty(); }
    explicit operator bool() const { return ok(); }
    // Nothing is at the path (or not even its folder): a first run's missing file rather than a broken one.
    bool missing() const { return missing_; }

    const std::filesystem::path& path() const { return path_; }
    // Empty when read; else why not: "it is a folder", or the system's reason ("No such file or directory").
    const std::string& why() const { return why_; }
    // "<path>: <why>", for a caller without wording of its own.
    std::string error() const;

    // The bytes as read (empty on failure).
    const std::string& text() const { return text_; }
    std::string TakeText() { return std::move(text_); }
    std::vector<uint8_t> TakeBytes();

private:
    std::filesystem::path path_;
    std::string text_;
    std::string why_;
    bool missing_ = false;
};

}  // namespace corvane::platform
