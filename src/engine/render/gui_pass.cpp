/*
 * Replays a frame's recorded gui with one indexed draw call per visible command. The GL objects
 * must be created first, as drawing returns at once while there is no program. Each list is
 * uploaded in turn into one shared pair of buffers and its commands run in order, since later ones
 * blend over earlier ones. The GL switches are set to fixed values at the end, not to saved ones.
 */
#include "engine/render/gui_pass.h"

#include "engine/render/gl.h"
#include "engine/render/shader_program.h"

namespace engine::render {

namespace {

// The gui's own GLSL ES 3.00 pair: screen position by an orthographic matrix, vertex colour times texture.
const char* kGuiVertex = R"(#version 300 es
precision highp float;
layout (location = 0) in vec2 Position;
layout (location = 1) in vec2 UV;
layout (location = 2) in vec4 Color;
uniform mat4 ProjMtx;
out vec2 Frag_UV;
out vec4 Frag_Color;
void main()
{
    Frag_UV = UV;
    Frag_Color = Color;
    gl_Position = ProjMtx * vec4(Position.xy,0,1);
}
)";

const char* kGuiFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D Texture;
in vec2 Frag_UV;
in vec4 Frag_Color;
layout (location = 0) out vec4 Out_Color;
void main()
{
    Out_Color = Frag_Color * texture(Texture, Frag_UV.st);
}
)";

using GuiVertex = FramePacket::GuiVertex;

}  // namespace

void GuiPass::create(Log& log) {
  program_ = linkProgram(kGuiVertex, kGuiFragment, log);
  projection_ = glGetUniformLocation(program_, "ProjMtx");
  sampler_ = glGetUniformLocation(program_, "Texture");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  // The vertex array records the index buffer binding and the enabled attributes, but not the
  // GL_ARRAY_BUFFER binding, so draw binds vbo_ again and not ibo_.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
  glBindVertexArray(0);
}

void GuiPass::destroy() {
  if (program_) glDeleteProgram(program_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  // Zeroed names make a second destroy do nothing and make draw return early until create runs
  // again.
  program_ = vao_ = vbo_ = ibo_ = 0;
}

// The vertex attributes read from vertex `firstVertex` of the bound buffer on (a command's vertex offset).
void GuiPass::pointVertices(std::uint32_t firstVertex) {
  // The offset is applied by moving the attribute pointers, because OpenGL ES 3.0 has no draw call
  // that takes a base vertex. The vertex buffer must be bound, as each pointer captures the
  // current one.
  const std::size_t base = static_cast<std::size_t>(firstVertex) * sizeof(GuiVertex);
  const auto at = [base](std::size_t offset) { return reinterpret_cast<void*>(base + offset); };
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(GuiVertex), at(offsetof(GuiVertex, pos)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GuiVertex), at(offsetof(GuiVertex, uv)));
  // Normalised: a byte of 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GuiVertex), at(offsetof(GuiVertex, color)));
}

void GuiPass::draw(const FramePacket::Gui& gui, const std::function<unsigned(unsigned)>& texture) {
  const int fbWidth = static_cast<int>(gui.displaySize.x * gui.framebufferScale.x);
  const int fbHeight = static_cast<int>(gui.displaySize.y * gui.framebufferScale.y);
  // An empty display also has to stop here because the projection below divides by its width and
  // height.
  if (fbWidth <= 0 || fbHeight <= 0 || gui.lists.empty() || !program_) return;
  // Blended, both faces, no depth, clipped by each command's rectangle; alpha kept in the frame.
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha has its own factors so that an opaque frame stays opaque: source 0.5 over 1 gives 0.5 +
  // 1 * 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_SCISSOR_TEST);
  glViewport(0, 0, fbWidth, fbHeight);
  const float l = gui.displayPos.x, r = gui.displayPos.x + gui.displaySize.x;
  const float t = gui.displayPos.y, b = gui.displayPos.y + gui.displaySize.y;
  // Each inner row is a matrix column, as GL expects. The y scale is negative because gui rows
  // count downwards: with a display 600 high at position 0, y = 0 maps to 1 and y = 600 to -1.
  const float ortho[4][4] = {
      {2.0f / (r - l), 0.0f, 0.0f, 0.0f},
      {0.0f, 2.0f / (t - b), 0.0f, 0.0f},
      {0.0f, 0.0f, -1.0f, 0.0f},
      {(r + l) / (l - r), (t + b) / (b - t), 0.0f, 1.0f},
  };
  glUseProgram(program_);
  glUniform1i(sampler_, 0);
  glUniformMatrix4fv(projection_, 1, GL_FALSE, &ortho[0][0]);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  for (const FramePacket::GuiList& list : gui.lists) {
    // Replaces the previous list's data, so the commands' vertex and index offsets count from the
    // start of their own list.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.count * sizeof(GuiVertex)),
                 gui.vertices.data() + list.vertices.first, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.count * sizeof(std::uint16_t)),
                 gui.indices.data() + list.indices.first, GL_STREAM_DRAW);
    // Matches no usable offset, so the first command sets the pointers; later ones do so only when
    // their offset changes.
    std::uint32_t pointedAt = ~0u;
    for (std::uint32_t c = 0; c < list.commands.count; ++c) {
      const FramePacket::GuiCommand& cmd = gui.commands[list.commands.first + c];
      // The clip rectangle in framebuffer pixels; GL counts its rows from the bottom.
      const float x0 = (cmd.clip.x - gui.displayPos.x) * gui.framebufferScale.x;
      const float y0 = (cmd.clip.y - gui.displayPos.y) * gui.framebufferScale.y;
      const float x1 = (cmd.clip.z - gui.displayPos.x) * gui.framebufferScale.x;
      const float y1 = (cmd.clip.w - gui.displayPos.y) * gui.framebufferScale.y;
      // A negative width or height would be a GL error in glScissor.
      if (x1 <= x0 || y1 <= y0) continue;
      // With a framebuffer 600 high, a clip from y 100 to 150 starts at row 450 and is 50 rows
      // high.
      glScissor(static_cast<int>(x0), static_cast<int>(static_cast<float>(fbHeight) - y1), static_cast<int>(x1 - x0),
                static_cast<int>(y1 - y0));
      glBindTexture(GL_TEXTURE_2D, texture(cmd.texture));
      if (cmd.vertexOffset != pointedAt) {
        pointVertices(cmd.vertexOffset);
        pointedAt = cmd.vertexOffset;
      }
      // GL takes the start as a byte offset: firstIndex 6 becomes 12.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_SHORT,
                     reinterpret_cast<void*>(static_cast<std::size_t>(cmd.firstIndex) * sizeof(std::uint16_t)));
    }
  }
  glBindVertexArray(0);
  // Back to what the world's passes expect.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

}  // namespace engine::render
