// What a sound output keeps of the clips it has played: each clip's file bytes decoded once, the first
// time it plays, into one handle (a mixer chunk, a buffer) that every voice playing it shares. A clip
// that has gone frees its handle when another takes its place; one that cannot be decoded is logged
// with its name once and keeps the empty handle, so it stays silent.
#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/AudioClip.h"
#include "platform/Log.h"

namespace corvane::platform {

template <class Handle>
class DecodedClips {
public:
    // `release` frees a handle the output made (never called with the empty one).
    explicit DecodedClips(std::function<void(Handle)> release) : release_(std::move(release)) {}
    DecodedClips(const DecodedClips&) = delete;
    DecodedClips& operator=(const DecodedClips&) = delete;
    ~DecodedClips() { Clear(); }

    // The clip's handle; the first time, `decode(clip, why)` makes it, or returns the empty handle
    // with the reason.
    template <class Decode>
    Handle For(const std::shared_ptr<const AudioClip>& clip, Decode&& decode) {
        auto it = clips_.find(clip.get());
        if (it != clips_.end() && !it->second.clip.expired()) return it->second.handle;
        if (it != clips_.end()) {
            Free(it->second.handle);
            clips_.erase(it);
        }
        std::string why;
        const Handle handle = decode(*clip, why);
        if (handle == Handle{})
            Debug::LogError("sound '" + clip->name() + "' cannot be decoded (" + why + "); it stays silent");
        clips_[clip.get()] = {clip, handle};
        return handle;
    }

    size_t size() const { return clips_.size(); }
    // Clips that could not be decoded (they play as silence).
    size_t silent() const {
        size_t n = 0;
        for (const auto& [key, decoded] : clips_) n += decoded.handle == Handle{};
        return n;
    }
    // Frees every handle (an output does this before it closes).
    void Clear() {
        for (auto& [key, decoded] : clips_) Free(decoded.handle);
        clips_.clear();
    }

private:
    void Free(Handle h) {
        if (h != Handle{}) release_(h);
    }
    struct Decoded {
        std::weak_ptr<const AudioClip> clip;
        Handle handle{};
    };
    std::function<void(Handle)> release_;
    std::map<const AudioClip*, Decoded> clips_;
};

}  // namespace corvane::platform
