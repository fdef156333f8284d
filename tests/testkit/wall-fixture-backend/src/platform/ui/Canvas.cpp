// A file that breaks the wall on purpose: a widget reaching the browser directly (test
// IncludeWallCatchesABackendInclude).
#include <emscripten/html5.h>
