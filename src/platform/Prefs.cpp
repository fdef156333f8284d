/*
 * Keeps string settings in a map in memory and stores the whole map in one file. The first access
 * loads it through Load and Decode; a change then goes to Write, which encodes all entries into a
 * temp file and renames that over the old one, so the path holds either the old contents or the
 * new. A damaged file is moved aside, and if that or the reading fails, readOnly_ keeps Write off
 * the file. dirty_ marks changes that are in memory but not on disk.
 */
#include "platform/Prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/Application.h"
#include "platform/Crc32.h"
#include "platform/WholeFile.h"

namespace corvane::platform {

namespace {

constexpr const char* kHeader = "corvane-prefs 1\n";

std::string Errno(int e) { return std::strerror(e); }

// Eight digits and the terminator fill the nine bytes; 255 becomes 000000ff.
std::string Hex8(uint32_t v) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

uint32_t Crc(const std::string& s, size_t n) { return Crc32::Of(s.data(), n); }

// Reads "<tag><decimal>\n" at pos; false when it is not there.
bool ReadLength(const std::string& b, size_t& pos, char tag, size_t& len) {
    if (pos >= b.size() || b[pos] != tag) return false;
    size_t p = pos + 1, v = 0, digits = 0;
    while (p < b.size() && b[p] >= '0' && b[p] <= '9') {
        // Tested before the multiplication, so v can't overflow however many digits follow. In a
        // file of 100 bytes the bound is 11: 12 followed by another digit is refused, while 119
        // gets through and fails in ReadBytes.
        if (v > (b.size() / 10) + 1) return false;  // longer than the file could hold
        v = v * 10 + size_t(b[p] - '0');
        ++p;
        ++digits;
    }
    // pos moves only once the tag, the digits and the newline have all matched.
    if (digits == 0 || digits > 12 || p >= b.size() || b[p] != '\n') return false;
    len = v;
    pos = p + 1;
    return true;
}

bool ReadBytes(const std::string& b, size_t& pos, size_t len, std::string& out) {
    // pos must not exceed b.size(), or the unsigned subtraction wraps; ReadLength leaves it in
    // range. The payload is taken by length, so keys and values may themselves contain newlines.
    if (len > b.size() - pos || len + 1 > b.size() - pos || b[pos + len] != '\n') return false;
    out.assign(b, pos, len);
    pos += len + 1;
    return true;
}

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped. On
        // failure errno still holds the cause for the caller.
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

}  // namespace

Prefs::Prefs() : engine_(Engine::Current()) {}

Prefs& Prefs::Get() { return Engine::Get().System<Prefs>(); }

// --- file format ------------------------------------------------------------------------------------------

std::string Prefs::Encode(const std::map<std::string, std::string>& entries) {
    size_t size = 64;
    for (const auto& [k, v] : entries) size += k.size() + v.size() + 32;
    std::string out;
    out.reserve(size);
    out += kHeader;
    // The key vol with the value 7 becomes k3, vol, v1 and 7, each ended by a newline. The map is
    // sorted, so equal entries give equal bytes.
    for (const auto& [k, v] : entries) {
        out += 'k';
        out += std::to_string(k.size());
        out += '\n';
        out += k;
        out += "\nv";
        out += std::to_string(v.size());
        out += '\n';
        out += v;
        out += '\n';
    }
    // Taken before the end record is appended, so it covers the header and the records, the same
    // range that Decode checks.
    const uint32_t crc = Crc(out, out.size());
    out += "end " + std::to_string(entries.size()) + " " + Hex8(crc) + "\n";
    return out;
}

// Returns an empty string on success and the reason otherwise. Entries gather in a local map, so
// out stays empty unless the whole file has passed.
std::string Prefs::Decode(const std::string& b, std::map<std::string, std::string>& out) {
    out.clear();
    const std::string header = kHeader;
    if (b.compare(0, header.size(), header) != 0) return "not a prefs file (bad header)";
    size_t pos = header.size();
    std::map<std::string, std::string> entries;
    while (pos < b.size() && b[pos] == 'k') {
        const size_t at = pos;
        size_t klen = 0, vlen = 0;
        std::string key, value;
        if (!ReadLength(b, pos, 'k', klen) || !ReadBytes(b, pos, klen, key))
            return "bad key record at byte " + std::to_string(at);
        const size_t vat = pos;
        if (!ReadLength(b, pos, 'v', vlen) || !ReadBytes(b, pos, vlen, value))
            return "bad value record at byte " + std::to_string(vat);
        if (!entries.emplace(std::move(key), std::move(value)).second)
            return "repeated key at byte " + std::to_string(at);
    }
    // The end line is rebuilt from what was read and compared with everything left in the file, so
    // a wrong count, a cut-off tail and extra bytes after the end all fail here.
    const std::string expected = "end " + std::to_string(entries.size()) + " " + Hex8(Crc(b, pos)) + "\n";
    if (b.compare(pos, std::string::npos, expected) != 0)
        return "bad or missing end record at byte " + std::to_string(pos) + " (truncated or altered)";
    out = std::move(entries);
    return {};
}

// --- loading ------------------------------------------------------------------------------------------------

void Prefs::EnsureLoaded() {
    if (loaded_) return;
    if (path_.empty()) {
        Application* app = engine_ ? &engine_->System<Application>() : nullptr;
        const std::string dir = app ? app->persistentDataPath() : Application::DefaultDataPath();
        path_ = dir + "/" + kFileName;
    }
    Load();
}

void Prefs::Open(const std::string& filePath) {
    // Load starts from an empty map, so entries that had not reached the disk are dropped.
    path_ = filePath;
    loaded_ = false;
    Load();
}

std::string Prefs::SetAside() {
    for (int n = 1; n < 10000; ++n) {
        const std::string target = path_ + ".corrupt-" + std::to_string(n);
        struct stat st;
        // rename would replace an existing target, so names in use are passed over: with 1 and 2
        // taken, the file gets 3. A failed rename gives up at once.
        if (::lstat(target.c_str(), &st) == 0) continue;
        if (::rename(path_.c_str(), target.c_str()) == 0) return target;
        return {};
    }
    return {};
}

void Prefs::Load() {
    // Set before reading, so a failed load is not repeated on each access.
    loaded_ = true;
    readOnly_ = false;
    dirty_ = false;
    entries_.clear();

    // A temp file means a write was interrupted before its rename: the committed file is the truth.
    const std::string tmp = path_ + ".tmp";
    if (::access(tmp.c_str(), F_OK) == 0) {
        Debug::LogWarning("Prefs: ignoring an unfinished write left in " + tmp);
        ::unlink(tmp.c_str());
    }

    const WholeFile file = WholeFile::Read(path_);
    if (!file) {
        if (file.missing()) return;  // first run: no file (or not even its folder)
        // The file may still hold good settings, so this is not treated as a first run.
        readOnly_ = true;
        Debug::LogError("Prefs: cannot read " + path_ + " (" + file.why() + "); nothing will be written over it");
        return;
    }

    const std::string problem = Decode(file.text(), entries_);
    if (problem.empty()) return;
    // Once the file has been moved, path_ is free and the next Write creates a new one there.
    const std::string kept = SetAside();
    if (kept.empty()) {
        readOnly_ = true;
        Debug::LogError("Prefs: " + path_ + " is corrupt (" + problem +
                        ") and could not be set aside; prefs are read-only for this run");
    } else {
        Debug::LogError("Prefs: " + path_ + " is corrupt (" + problem + "); kept as " + kept +
                        ", starting with empty prefs");
    }
}

// --- writing ------------------------------------------------------------------------------------------------

bool Prefs::Write() {
    if (readOnly_) {
        // The change stays in memory, and a later Save fails too instead of reporting success.
        dirty_ = true;
        Debug::LogError("Prefs: not writing " + path_ + ": the file on disk could not be set aside");
        return false;
    }
    const std::filesystem::path file(path_);
    const std::string dir = file.has_parent_path() ? file.parent_path().string() : std::string(".");
    // The error is not looked at: without the folder, open fails below and is reported.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);

    const std::string tmp = path_ + ".tmp";
    const std::string bytes = Encode(entries_);
    const char* step = "open";
    int err = 0;
    // The temp file sits beside the final one, so the rename stays within one folder. Mode 0600
    // keeps it to its owner.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        err = errno;
    } else {
        // errno is copied at once, since later calls can overwrite it. The fsync must precede the
        // rename, or a power loss could leave the final name on data that never reached the disk.
        if (!WriteAll(fd, bytes)) err = errno, step = "write";
        else if (::fsync(fd) != 0) err = errno, step = "fsync";
        // Runs after a failure too, but its own error counts only if nothing failed earlier.
        if (::close(fd) != 0 && !err) err = errno, step = "close";
        if (!err && ::rename(tmp.c_str(), path_.c_str()) != 0) err = errno, step = "rename";
    }
    if (err) {
        ::unlink(tmp.c_str());
        dirty_ = true;
        Debug::LogError("Prefs: could not store " + path_ + " (" + step + ": " + Errno(err) + ")");
        return false;
    }
    // The rename itself is durable only once the folder is flushed.
    if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    dirty_ = false;
    if (onStored_) onStored_();
    return true;
}

// --- access ---------------------------------------------------------------------------------------------------

std::string Prefs::GetString(const std::string& key, const std::string& fallback) {
    EnsureLoaded();
    auto it = entries_.find(key);
    return it == entries_.end() ? fallback : it->second;
}

std::optional<std::string> Prefs::Find(const std::string& key) {
    EnsureLoaded();
    auto it = entries_.find(key);
    // Tells a missing key from one stored with an empty value.
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

bool Prefs::HasKey(const std::string& key) {
    EnsureLoaded();
    return entries_.count(key) != 0;
}

bool Prefs::SetString(const std::string& key, const std::string& value) {
    EnsureLoaded();
    // The new value stays in memory even when Write fails; false means that it is not on disk.
    entries_[key] = value;
    return Write();
}

bool Prefs::DeleteKey(const std::string& key) {
    EnsureLoaded();
    // Deleting an absent key writes nothing, unless an earlier write failed, which is then tried
    // again.
    if (entries_.erase(key) == 0 && !dirty_) return true;
    return Write();
}

bool Prefs::DeleteAll() {
    EnsureLoaded();
    // The file is kept, with only the header and the end record.
    entries_.clear();
    return Write();
}

bool Prefs::Save() {
    EnsureLoaded();
    // Changes are written as they are made, so there is work here only after a failed write.
    return dirty_ ? Write() : true;
}

const std::string& Prefs::filePath() {
    EnsureLoaded();
    return path_;
}

size_t Prefs::count() {
    EnsureLoaded();
    return entries_.size();
}

bool Prefs::readOnly() {
    // Only loading settles the flag, so it comes first.
    EnsureLoaded();
    return readOnly_;
}

}  // namespace corvane::platform
