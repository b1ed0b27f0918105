/*
 * Empties a packet for reuse. `clear` drops everything, while `clearDraws` leaves `resetGl` and
 * the uploads standing, so a frame that is never drawn doesn't lose objects that later frames
 * count on.
 */
#include "engine/render/frame_packet.h"

namespace engine::render {

void FramePacket::Gui::clear() {
  displayPos = displaySize = glm::vec2(0.0f);
  framebufferScale = glm::vec2(1.0f);
  vertices.clear();
  indices.clear();
  commands.clear();
  lists.clear();
}

void FramePacket::clear() {
  resetGl = false;
  meshUploads.clear();
  textureUploads.clear();
  clearDraws();
}

void FramePacket::clearDraws() {
  screen = glm::ivec2(0);
  cameras.clear();
  instances.clear();
  meshRuns.clear();
  sprites.clear();
  spriteMesh = -1;
  particleVertices.clear();
  particles.clear();
  decalVertices.clear();
  lines.clear();
  gui.clear();
  screenshot = false;
  timed = false;
}

}  // namespace engine::render
