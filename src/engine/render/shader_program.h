#pragma once

namespace engine {
class Log;
}

namespace engine::render {

// A linked GL program from GLSL ES 3.00 vertex and fragment sources; a source that does not compile or a
// program that does not link is logged with the driver's message (the program then draws nothing).
unsigned linkProgram(const char* vertexSource, const char* fragmentSource, Log& log);

}  // namespace engine::render
