#pragma once
// The phone's API: OpenGL ES 3.0 (Mesa serves it on desktop and under Xvfb).
#include <GLES3/gl3.h>
