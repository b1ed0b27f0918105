#pragma once
#include <functional>

#include "engine/render/frame_packet.h"

namespace engine {
class Log;
}

namespace engine::render {

// Draws the copy of the gui's draw data that came with a frame, over the world, as Dear ImGui's OpenGL 3
// back end draws its own (the same shader, blending, clipping and order), so the render thread needs
// nothing of the gui's context.
class GuiPass {
 public:
  void create(Log& log);
  void destroy();
  // `texture` turns a texture handle of the packet into a GL name.
  void draw(const FramePacket::Gui& gui, const std::function<unsigned(unsigned)>& texture);

 private:
  void pointVertices(std::uint32_t firstVertex);

  unsigned program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
  int projection_ = -1, sampler_ = -1;
};

}  // namespace engine::render
