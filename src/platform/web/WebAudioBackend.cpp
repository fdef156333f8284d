/*
 * Plays clips through a fixed set of OpenAL sources, one per slot. Play gets the clip's shared
 * buffer from BufferFor, takes the first idle slot and writes the caller's voice number on it;
 * Stop and SetVolume find the slot again by that number. Open must succeed first: until then there
 * is no context and no slot, so Play returns early and the other voice calls find nothing. While
 * paused_ is set, slots due to sound are marked held, and SetPaused(false) starts them.
 */
#include "platform/web/WebAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/AudioClip.h"
#include "platform/Log.h"

extern "C" int stb_vorbis_decode_memory(const unsigned char* mem, int len, int* channels, int* sample_rate,
                                        short** output);

namespace corvane::platform::web {

namespace {

uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Walks the RIFF chunks from byte 12, past the file header. The "fmt " chunk must come before
// "data", because the samples are read as soon as "data" is met, with the format known by then.
bool DecodeWav(const std::vector<uint8_t>& b, WebAudioBackend::Pcm& out, std::string& error) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    int format = 0, bits = 0;
    for (size_t pos = 12; pos + 8 <= b.size();) {
        const uint8_t* c = b.data() + pos;
        const size_t size = Le32(c + 4), body = pos + 8;
        if (body + size > b.size() && std::memcmp(c, "data", 4) != 0) break;
        if (std::memcmp(c, "fmt ", 4) == 0 && size >= 16) {
            format = Le16(b.data() + body);
            out.channels = Le16(b.data() + body + 2);
            out.frequency = int(Le32(b.data() + body + 4));
            bits = Le16(b.data() + body + 14);
        } else if (std::memcmp(c, "data", 4) == 0) {
            if (format != 1 || (bits != 8 && bits != 16) || out.channels < 1 || out.channels > 2 || out.frequency <= 0) {
                error = "WAV is not 8- or 16-bit PCM in one or two channels";
                return false;
            }
            const size_t bytes = std::min(size, b.size() - body);  // a cut-off file plays what it has
            const uint8_t* p = b.data() + body;
            if (bits == 16) {
                // Two bytes make one sample, so an odd last byte is dropped: 7 bytes give 3
                // samples.
                out.samples.resize(bytes / 2);
                for (size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = int16_t(Le16(p + 2 * i));
            } else {
                out.samples.resize(bytes);
                // 8-bit WAV samples are unsigned with silence at 128: 128 becomes 0, 0 becomes
                // -32768 and 255 becomes 32512.
                for (size_t i = 0; i < bytes; ++i) out.samples[i] = int16_t((int(p[i]) - 128) << 8);
            }
            return true;
        }
        // Chunks are padded to an even length: a 5-byte chunk at 12 has its body at 20, and the
        // next starts at 26, not 25.
        pos = body + size + (size & 1);
    }
    error = "WAV file has no format or data chunk";
    return false;
}

}  // namespace

bool WebAudioBackend::DecodeClip(const std::vector<uint8_t>& file, Pcm& out, std::string& error) {
    out = {};
    if (file.size() >= 4 && std::memcmp(file.data(), "RIFF", 4) == 0) return DecodeWav(file, out, error);
    if (file.size() >= 4 && std::memcmp(file.data(), "OggS", 4) == 0) {
        short* samples = nullptr;
        const int frames = stb_vorbis_decode_memory(file.data(), int(file.size()), &out.channels, &out.frequency, &samples);
        if (frames < 0 || !samples || out.channels < 1 || out.channels > 2) {
            std::free(samples);
            error = "not an Ogg Vorbis stream in one or two channels";
            return false;
        }
        // The decoder counts samples per channel, so 1000 frames in stereo are 2000 values. The
        // array comes from its malloc and is freed here on both paths.
        out.samples.assign(samples, samples + size_t(frames) * size_t(out.channels));
        std::free(samples);
        return true;
    }
    error = file.empty() ? "no file data" : "not a WAV or Ogg file";
    return false;
}

WebAudioBackend::WebAudioBackend() : buffers_([](unsigned buffer) { alDeleteBuffers(1, &buffer); }) {}

WebAudioBackend::~WebAudioBackend() {
    // Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a
    // source, and both need the context that is destroyed after them.
    for (Slot& s : slots_) alDeleteSources(1, &s.source);
    buffers_.Clear();
    if (context_) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context_));
    }
    if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

bool WebAudioBackend::Open(std::string* error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        if (error) *error = "the page has no sound output";
        return false;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        if (error) *error = "the page's sound output cannot be started";
        return false;
    }
    // The handles are stored only once both steps worked, so after a failure isOpen() is false and
    // the destructor has nothing to close.
    device_ = device;
    context_ = context;
    slots_.resize(kVoices);
    for (Slot& s : slots_) alGenSources(1, &s.source);
    return true;
}

// The browser keeps a page's audio suspended until a gesture; OpenAL's output is one Web Audio context.
EM_JS(int, corvane_audio_resume, (), {
    var running = 0;
    if (typeof AL !== 'undefined' && AL.currentCtx && AL.currentCtx.audioCtx) {
        var a = AL.currentCtx.audioCtx;
        if (a.state === 'suspended') a.resume();
        running = a.state === 'running' ? 1 : 0;
    }
    return running;
});

void WebAudioBackend::Resume() {
    if (context_) corvane_audio_resume();
}

// Goes through the same script as Resume, so asking also tries to start a suspended output. The
// start is asynchronous, so the call that triggers it can still return false.
bool WebAudioBackend::running() const { return context_ && corvane_audio_resume() == 1; }

unsigned WebAudioBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    return buffers_.For(clip, [](const AudioClip& c, std::string& why) {
        Pcm pcm;
        unsigned buffer = 0;
        if (DecodeClip(c.encoded(), pcm, why) && !pcm.samples.empty()) {
            alGenBuffers(1, &buffer);
            // alBufferData copies the samples, so pcm may go when this returns.
            alBufferData(buffer, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.samples.data(),
                         ALsizei(pcm.samples.size() * sizeof(int16_t)), pcm.frequency);
            if (alGetError() != AL_NO_ERROR) {
                alDeleteBuffers(1, &buffer);
                buffer = 0;
                why = "the sound output refuses its samples";
            }
        } else if (why.empty()) {
            why = "no samples";
        }
        return buffer;
    });
}

// A slot keeps its voice number after its sound ends, until Stop or a new Play changes it; -1
// means no slot carries the number.
int WebAudioBackend::SlotOf(int voice) const {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].voice == voice) return int(i);
    return -1;
}

void WebAudioBackend::Play(int voice, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
                           float startSeconds) {
    if (!context_ || !clip) return;
    const unsigned buffer = BufferFor(clip);
    if (!buffer) return;
    Slot* free = nullptr;
    for (Slot& s : slots_) {
        ALint state = AL_STOPPED;
        alGetSourcei(s.source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING && state != AL_PAUSED) {
            free = &s;
            break;
        }
    }
    if (!free) return;  // every voice busy: this one is dropped
    free->voice = voice;
    free->held = false;
    alSourceStop(free->source);
    alSourcei(free->source, AL_BUFFER, ALint(buffer));
    alSourcei(free->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(free->source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    // The offset belongs to the attached buffer, so it is set after AL_BUFFER, and it takes effect
    // at the next play.
    alSourcef(free->source, AL_SEC_OFFSET, std::max(0.0f, startSeconds));
    if (paused_) {
        free->held = true;  // starts when the page shows again
        return;
    }
    alSourcePlay(free->source);
}

void WebAudioBackend::Stop(int voice) {
    const int i = SlotOf(voice);
    if (i < 0) return;
    alSourceStop(slots_[size_t(i)].source);
    slots_[size_t(i)].voice = 0;
    // Otherwise a voice stopped during a pause would start when the pause ends.
    slots_[size_t(i)].held = false;
}

void WebAudioBackend::SetVolume(int voice, float volume) {
    const int i = SlotOf(voice);
    if (i >= 0) alSourcef(slots_[size_t(i)].source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

void WebAudioBackend::SetPaused(bool paused) {
    if (!context_ || paused == paused_) return;
    paused_ = paused;
    for (Slot& s : slots_) {
        if (paused) {
            ALint state = AL_STOPPED;
            alGetSourcei(s.source, AL_SOURCE_STATE, &state);
            // Only sources that were sounding are held; playing a finished one on return would
            // start it again from the beginning.
            if (state == AL_PLAYING) {
                alSourcePause(s.source);
                s.held = true;
            }
        } else if (s.held) {
            s.held = false;
            alSourcePlay(s.source);
        }
    }
}

int WebAudioBackend::voicesSounding() const {
    int n = 0;
    for (const Slot& s : slots_) {
        ALint state = AL_STOPPED;
        alGetSourcei(s.source, AL_SOURCE_STATE, &state);
        // Adds 1 for a playing source and 0 otherwise, so held voices are not counted.
        n += state == AL_PLAYING;
    }
    return n;
}

}  // namespace corvane::platform::web
