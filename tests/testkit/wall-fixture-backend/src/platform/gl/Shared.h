// Allowed where it is: the shared drawing speaks GL.
#pragma once
#include <GLES3/gl3.h>
