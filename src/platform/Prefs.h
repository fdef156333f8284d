// The persistent key-value store: strings by key, kept in one file in the application data folder.
//
// Every change is on the disk before the call returns: the whole store is written to "<file>.tmp",
// flushed with fsync, renamed over the file and the folder is flushed, so a crash at any instant leaves
// either the old or the new contents, never a torn file. Keys and values are kept byte for byte
// (any UTF-8, quotes, newlines, NULs). A file that fails its checks at start is never overwritten: it is
// renamed to "<file>.corrupt-<n>" and an error is logged; if even that fails the store refuses writes.
//
// File layout (binary-safe, checksummed):
//   "corvane-prefs 1\n"  then per entry  "k<len>\n<key bytes>\nv<len>\n<value bytes>\n"
//   then  "end <entry count> <crc32 of everything before 'end', 8 hex digits>\n"
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/Engine.h"

namespace corvane::platform {

class Prefs : public EngineSystem {
public:
    static constexpr const char* kFileName = "prefs.dat";

    Prefs();
    // The running engine's store (created on first use). The file is opened on first access, in the
    // application data folder as it is then.
    static Prefs& Get();

    std::string GetString(const std::string& key, const std::string& fallback = "");
    std::optional<std::string> Find(const std::string& key);
    bool HasKey(const std::string& key);
    // Each returns true once the change is durable; false (with a logged error) when the disk write
    // failed: the value is then held in memory and the next successful write or Save() stores it.
    bool SetString(const std::string& key, const std::string& value);
    bool DeleteKey(const std::string& key);
    bool DeleteAll();
    // Writes are already durable; this only retries a write that failed.
    bool Save();

    // Runs after every write that reached the file (a backend whose files need a further step to
    // persist, as a browser page's do, starts it here).
    void SetOnStored(std::function<void()> onStored) { onStored_ = std::move(onStored); }

    // Uses this file instead of the default one (loads it now).
    void Open(const std::string& filePath);
    const std::string& filePath();
    size_t count();
    // True when a corrupt file could not be set aside (or the file could not be read): nothing is written.
    bool readOnly();

    // The file's bytes for a set of entries, and the reverse; exposed for tests and tools.
    static std::string Encode(const std::map<std::string, std::string>& entries);
    // Returns an empty string on success, else what is wrong (with the byte offset).
    static std::string Decode(const std::string& bytes, std::map<std::string, std::string>& out);

private:
    void EnsureLoaded();
    void Load();
    bool Write();
    std::string SetAside();

    Engine* engine_;
    bool loaded_ = false;
    bool readOnly_ = false;
    bool dirty_ = false;
    std::function<void()> onStored_;
    std::string path_;
    std::map<std::string, std::string> entries_;
};

}  // namespace corvane::platform
