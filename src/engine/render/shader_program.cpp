/*
 * Compiles a vertex and a fragment shader and links them into one GL program, logging the driver's
 * text at each stage that fails. It needs a current GL context on the calling thread, and the
 * caller owns the returned program.
 */
#include "engine/render/shader_program.h"

#include <string>

#include "engine/core/log.h"
#include "engine/render/gl.h"

namespace engine::render {

namespace {

// Logs the driver's message for a shader or program whose status query says it failed.
template <class Status, class InfoLog>
void logIfFailed(GLuint id, GLenum what, Status status, InfoLog infoLog, const char* failure, Log& log) {
  GLint ok = 0;
  status(id, what, &ok);
  if (ok) return;
  // The driver cuts a longer message to fit the buffer and still ends it with a zero.
  char buf[1024];
  infoLog(id, sizeof buf, nullptr, buf);
  log.write(std::string("renderer: ") + failure + buf);
}

unsigned compile(GLenum kind, const char* src, Log& log) {
  const GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  logIfFailed(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, "shader does not compile: ", log);
  return s;
}

}  // namespace

unsigned linkProgram(const char* vertexSource, const char* fragmentSource, Log& log) {
  const GLuint p = glCreateProgram();
  const GLuint v = compile(GL_VERTEX_SHADER, vertexSource, log), f = compile(GL_FRAGMENT_SHADER, fragmentSource, log);
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // The shaders are attached, so this only marks them for deletion; GL frees them along with the
  // program.
  glDeleteShader(v);
  glDeleteShader(f);
  logIfFailed(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, "program does not link: ", log);
  return p;
}

}  // namespace engine::render
