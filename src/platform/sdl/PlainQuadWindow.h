// The yardstick for the window benchmark: a plain SDL2 program that draws textured quads with SDL's
// own 2D renderer, batching switched off, so each quad is one draw call.
#pragma once
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace corvane::platform::sdl {

class PlainQuadWindow {
public:
    PlainQuadWindow() = default;
    ~PlainQuadWindow();
    PlainQuadWindow(const PlainQuadWindow&) = delete;
    PlainQuadWindow& operator=(const PlainQuadWindow&) = delete;

    bool Open(int width, int height, std::string* error);
    // Clears, draws `quads` 8 x 8 textured quads (moving a little each frame), presents.
    void DrawFrame(int quads);
    std::string rendererName() const;

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    int frame_ = 0;
    bool ownsVideo_ = false;
};

}  // namespace corvane::platform::sdl
