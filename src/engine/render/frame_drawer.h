#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/frame_profile.h"
#include "engine/core/log.h"
#include "engine/render/decal_pass.h"
#include "engine/render/frame_packet.h"
#include "engine/render/gui_pass.h"
#include "engine/render/sky_pass.h"

struct SDL_Window;

namespace engine::render {

// The GL side of a frame: owns every GL object (shaders, meshes by id, textures by handle) and draws a
// FramePacket into the current context, then swaps. It runs on whichever thread holds the context (the
// render thread, or the main thread where there are no threads) and reads nothing but the packet.
class FrameDrawer {
 public:
  explicit FrameDrawer(SDL_Window* window);
  ~FrameDrawer();
  FrameDrawer(const FrameDrawer&) = delete;
  FrameDrawer& operator=(const FrameDrawer&) = delete;

  // Draws `frame`, reads it back when it asks, swaps, and reports in `result`.
  void draw(const FramePacket& frame, FrameResult& result);
  // Deletes every GL object (before the context goes away).
  void destroy();
  // A line for the world's log, handed over with the next frame's result.
  void report(std::string_view line) { log_.write(line); }

 private:
  struct Mesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int count = 0;
  };
  struct Program {
    unsigned id = 0;
    int mvp = -1, color = -1, tex = -1, hasTex = -1;
  };
  void create();
  void upload(const FramePacket& frame);
  void uploadMesh(const FramePacket::MeshUpload& m);
  void uploadTexture(const FramePacket::TextureUpload& t);
  unsigned texture(unsigned handle) const { return handle < textures_.size() ? textures_[handle] : 0u; }
  // A mesh the packets uploaded; one never uploaded is empty.
  const Mesh& mesh(int id) const;
  void drawCamera(const FramePacket& frame, const FramePacket::CameraPass& pass);
  void drawMeshes(const FramePacket& frame, const FramePacket::CameraPass& pass);
  void pointInstances(std::size_t first);
  void drawParticles(const FramePacket& frame, const FramePacket::CameraPass& pass);
  void drawLines(const FramePacket& frame, const FramePacket::CameraPass& pass);
  void drawSprites(const FramePacket& frame, const FramePacket::CameraPass& pass);
  void readPixels(glm::ivec2 size, ImageData& out) const;

  SDL_Window* window_;
  Log log_;  // what GL reports (shader errors), handed to the main thread with the frame's result
  std::vector<std::string> messages_;
  FrameProfile profile_;  // driver time of a timed frame
  FrameProfile* timing_ = nullptr;
  std::vector<Mesh> meshes_;        // by mesh id
  std::vector<unsigned> textures_;  // GL name by texture handle
  Program lit_, unlit_;
  unsigned instanceVbo_ = 0;
  unsigned lineVao_ = 0, lineVbo_ = 0;
  unsigned particleProgram_ = 0, particleVao_ = 0, particleVbo_ = 0;
  int particleVp_ = -1;
  SkyPass sky_;
  DecalPass decals_;
  GuiPass gui_;
};

}  // namespace engine::render
