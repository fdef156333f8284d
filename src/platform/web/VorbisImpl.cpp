// The one translation unit that holds stb_vorbis's implementation (the browser's sound decodes Ogg
// clips with it; the desktop's mixer has its own).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_vorbis.h>
#pragma GCC diagnostic pop
