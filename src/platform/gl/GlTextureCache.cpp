/*
 * Maps engine textures to GL names by address, uploading on the first Get and returning the same
 * name afterwards. The weak owner in an entry tells whether the address still means the same
 * texture. Get replaces a stale entry it meets, and Sweep clears the rest, so both need the
 * context current.
 */
#include "platform/gl/GlTextureCache.h"

#include <cstdint>

#include "platform/Log.h"
#include "platform/Texture.h"

namespace corvane::platform::gl {

GlTextureCache::GlTextureCache() {
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = Upload(1, 1, white);
    const uint8_t magenta[4] = {255, 0, 255, 255};
    magenta_ = Upload(1, 1, magenta);
}

GlTextureCache::~GlTextureCache() {
    for (auto& [t, e] : entries_) glDeleteTextures(1, &e.name);
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &magenta_);
}

GLuint GlTextureCache::Upload(int width, int height, const void* rgba) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The default minifying filter expects mipmaps, and with only level 0 uploaded the texture
    // would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

GLuint GlTextureCache::Get(const std::shared_ptr<Texture>& t) {
    if (!t) return white_;
    auto it = entries_.find(t.get());
    if (it != entries_.end()) {
        // An expired owner means a new texture now lives at the old address, so the old upload
        // must not be shown for it.
        if (!it->second.owner.expired()) return it->second.name;
        glDeleteTextures(1, &it->second.name);
        entries_.erase(it);
    }
    Entry e;
    if (t->width() <= 0 || t->height() <= 0 || t->pixels().empty()) {
        Debug::LogWarning("texture '" + t->name() + "' has no pixels; drawn as a magenta placeholder");
        // A separate upload rather than magenta_, because an entry's name is deleted with the
        // entry and magenta_ has to outlive it. It is left out of uploads_.
        e.name = Upload(1, 1, "\xff\x00\xff\xff");
    } else {
        e.name = Upload(t->width(), t->height(), t->pixels().data());
        ++uploads_;
    }
    e.owner = t;
    return entries_.emplace(t.get(), e).first->second.name;
}

void GlTextureCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.name);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace corvane::platform::gl
