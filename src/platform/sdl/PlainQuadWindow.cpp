/*
 * Draws a given number of small textured quads through SDL's own renderer, shifting them a little
 * each frame. Open must succeed before DrawFrame, which uses the renderer, texture and size it
 * stored.
 */
#include "platform/sdl/PlainQuadWindow.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace corvane::platform::sdl {

PlainQuadWindow::~PlainQuadWindow() {
    // Destroying a renderer also frees its textures, so the texture goes first, then the renderer,
    // then its window.
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool PlainQuadWindow::Open(int width, int height, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    ownsVideo_ = true;
    // Both hints are read when the renderer is created, so they must precede it.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "0");  // one draw call per quad
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    window_ = SDL_CreateWindow("plain quads", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_SHOWN);
    renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer_) {
        if (error) *error = SDL_GetError();
        return false;
    }
    std::vector<uint32_t> pixels(16 * 16);
    // A checkerboard of single texels: i = 17 is row 1, column 1, an even sum, so it takes the
    // second colour.
    for (int i = 0; i < 256; ++i) pixels[size_t(i)] = ((i / 16 + i % 16) % 2) ? 0xFFFFC040u : 0xFF4080FFu;
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 16, 16);
    SDL_UpdateTexture(texture_, nullptr, pixels.data(), 16 * 4);
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    width_ = width;
    height_ = height;
    return true;
}

void PlainQuadWindow::DrawFrame(int quads) {
    SDL_SetRenderDrawColor(renderer_, 20, 24, 32, 255);
    SDL_RenderClear(renderer_);
    ++frame_;
    for (int i = 0; i < quads; ++i) {
        // The remainder keeps each 8 pixel quad inside the window, which must be larger than 8
        // both ways. At 540 x 960, quad 10 in frame 1 sits at (371, 532).
        SDL_Rect r{(i * 37 + frame_) % (width_ - 8), (i * 53 + frame_ * 2) % (height_ - 8), 8, 8};
        SDL_RenderCopy(renderer_, texture_, nullptr, &r);
    }
    SDL_RenderPresent(renderer_);
}

std::string PlainQuadWindow::rendererName() const {
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) return info.name;
    return "?";
}

}  // namespace corvane::platform::sdl
