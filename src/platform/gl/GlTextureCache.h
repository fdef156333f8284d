// GL textures for the engine's Texture objects: each uploaded once and shared by every draw that
// shows it, dropped when the texture is gone. A texture with no pixels draws as a magenta square.
#pragma once
#include "platform/gl/GlApi.h"

#include <memory>
#include <unordered_map>

namespace corvane::platform {
class Texture;
}

namespace corvane::platform::gl {

class GlTextureCache {
public:
    GlTextureCache();
    ~GlTextureCache();

    // The GL name for `t`: white for null (plain colour), magenta for an empty texture.
    GLuint Get(const std::shared_ptr<Texture>& t);
    GLuint white() const { return white_; }
    GLuint placeholder() const { return magenta_; }
    // Frees the uploads of textures nobody holds any more.
    void Sweep();
    size_t size() const { return entries_.size(); }
    size_t uploads() const { return uploads_; }

    // A texture from RGBA8 rows (top row first); linear filtering, clamped edges.
    static GLuint Upload(int width, int height, const void* rgba);

private:
    struct Entry {
        GLuint name = 0;
        std::weak_ptr<Texture> owner;  // the same address may be a new texture once this one is gone
    };
    std::unordered_map<const Texture*, Entry> entries_;
    GLuint white_ = 0, magenta_ = 0;
    size_t uploads_ = 0;
};

}  // namespace corvane::platform::gl
