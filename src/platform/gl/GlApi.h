// The OpenGL ES 3.0 entry points for whichever backend hosts the drawing: loaded at run time on the
// desktop (where the context may also be desktop GL 3.3 core), the browser's WebGL 2 in the web build.
#pragma once
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
