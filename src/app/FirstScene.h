// The scene the program opens with. Until the real boot flow lands this is a small scene of our own:
// a figure on a strip of ground under a camera and a light, a name label floating over it, a Chinese
// title, and a button the mouse can press (it counts the presses, plays the tap sound and makes the
// figure jump). Home music plays under it.
#pragma once

namespace corvane {

// Builds the first scene in the running engine (the catalogue's shipped assets must be registered).
void LoadFirstScene();

}  // namespace corvane
