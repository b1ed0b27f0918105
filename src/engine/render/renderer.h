#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/system.h"
#include "engine/core/world.h"
#include "engine/render/frame_packet.h"
#include "engine/render/occlusion_buffer.h"
#include "engine/render/texture_cache.h"

namespace engine {
class Log;
}

namespace engine::render {

class Window;
class Camera;
class DirectionalLight;
class GroundDecal;
class MeshRenderer;
class ParticleEffect;
class RenderThread;
class SpriteRenderer;

// Decides in onRender, on the main thread, what the frame draws: every enabled camera in depth order, lit
// meshes, sky, decals, particles, then sprites, culled and sorted into a FramePacket. Widgets add the gui's
// draw data after it (the ui system is added after the renderer); `present` hands the frame to the render
// thread, which makes the GL calls and the swap (render_thread.h). The main thread makes no GL call.
class Renderer : public System {
 public:
  // `threaded` false draws on the calling thread in `present` (as a build without threads always does).
  Renderer(Window& window, std::string assetsDir, bool threaded = true);
  ~Renderer() override;

  void onRender(World& world) override;
  // Hands the frame built since the last one over to be drawn and swapped, and returns while it draws.
  // With `readBack` it waits for the frame and puts its pixels there (rows from the top), read before the
  // swap. Does nothing in a frame that built nothing (the window in the background).
  void present(ImageData* readBack = nullptr);
  // Presents the frame and writes it to a PNG file; false when it cannot be written.
  bool presentAndSave(const std::string& pngPath);
  // Waits until the frames handed over are drawn.
  void finish();
  // The frame being built: the gui puts its draw data in it.
  FramePacket& frame() { return frame_; }
  // Rebuilds every GL object with the next frame (after the context came back from the background).
  void restoreGl();
  TextureCache& textures() { return textures_; }
  // Whether a thread of its own draws (false in a build without threads).
  bool threaded() const;
  // What the last frame drawn cost the thread that drew it (with a FrameProfile on the world: --stats).
  // `drawnFrames` counts the frames reported so far (the render thread's lag one frame behind `present`).
  double drawnCpuSeconds() const { return drawn_.cpuSeconds; }
  double drawnDriverSeconds() const { return drawn_.driverSeconds; }
  std::uint64_t drawnFrames() const { return drawnFrames_; }
  // What draws joins on enable and leaves on disable, keeping enable order (the draw order of equal depths),
  // so that a frame walks only these instead of every behaviour.
  void enter(MeshRenderer& m) { meshRenderers_.push_back(&m); }
  void enter(SpriteRenderer& s) { sprites_.push_back(&s); }
  void enter(ParticleEffect& e) { effects_.push_back(&e); }
  void enter(DirectionalLight& l) { lights_.push_back(&l); }
  void enter(GroundDecal& d) { decals_.push_back(&d); }
  void enter(Camera&) { camerasChanged_ = true; }
  void leave(Camera&) { camerasChanged_ = true; }
  void leave(MeshRenderer& m);
  void leave(SpriteRenderer& s);
  void leave(ParticleEffect& e);
  void leave(DirectionalLight& l);
  void leave(GroundDecal& d);
  // Of the last frame drawn. Instances count the meshes drawn (many per instanced draw call). The draw-call
  // bound sums, over the cameras, the distinct meshes each one drew plus the distinct materials (program,
  // texture and blending) it drew them with: what the draw calls can be brought down to.
  int drawCalls() const { return drawCalls_; }
  int drawBound() const { return drawBound_; }
  int instances() const { return instances_; }
  std::uint64_t triangles() const { return triangles_; }
  // Perspective cameras leave out meshes wholly hidden behind solid boxes (OcclusionBuffer), which
  // changes no pixel; off draws them anyway (to compare frames).
  void setOcclusionCulling(bool on) { occlusionCulling_ = on; }
  int hiddenMeshes() const { return hidden_; }

 private:
  // A mesh as the main thread knows it; its GL buffers live on the render thread under the same id.
  struct MeshInfo {
    int count = 0;
    int id = 0;                      // upload order: sorts draws the same way in every run
    glm::vec3 min{0.0f}, max{0.0f};  // local bounds of the vertices, for culling
    bool solidBox = false;           // fills its bounds: hides what is behind it
  };
  // An enabled mesh renderer as this frame's cameras cull it, brought up to date once a frame for all of
  // them and kept together so that each camera's walk reads no behaviour.
  struct MeshEntry {
    glm::vec3 min, max;  // world bounds
    float footprint;     // the longer horizontal side of the bounds
    int layer;
    int mesh;
    unsigned texture;
    MeshRenderer* renderer;
  };
  // A mesh seen by the camera this frame; sorted so that equal mesh and texture draw as one instanced call,
  // in enable order within it.
  struct MeshDraw {
    int mesh;
    unsigned texture;
    std::uint32_t order;  // in frameMeshes_, which keeps enable order
    MeshRenderer* renderer;
  };
  struct SpriteDraw {
    int sortingOrder;
    std::uint32_t order;
    SpriteRenderer* sprite;
  };
  const MeshInfo& mesh(const std::string& name);
  unsigned texture(TextureRef& ref, const std::string& name, Log& log);
  // Brings a renderer's cached mesh, texture, matrices and world bounds up to date.
  void refresh(MeshRenderer& m, Log& log);
  // Fills frameMeshes_ from the enabled mesh renderers.
  void gatherMeshes(Log& log);
  void addCamera(World& world, Camera& cam, glm::ivec2 screen);
  void addMeshes(const glm::mat4& vp, FramePacket::CameraPass& pass);
  // Drops from drawnMeshes_ what the camera's solid boxes hide.
  void cullHidden(const Camera& cam, const glm::mat4& vp, glm::ivec2 pixels);
  void addSprites(const glm::mat4& vp, Log& log, FramePacket::CameraPass& pass);
  void addDebugLines(World& world);
  void addParticles(const Camera& cam, FramePacket::CameraPass& pass);
  // Writes what the render thread reported into the world's log.
  void writeMessages();
  // How many distinct values `ids` holds (sorts it).
  static int distinct(std::vector<unsigned>& ids);

  Window& window_;
  TextureCache textures_;
  std::map<std::string, MeshInfo> meshes_;  // looked up only when a renderer's mesh name changes
  const MeshInfo* quad_ = nullptr;
  unsigned generation_ = 1;  // of the GL objects: cached ids and meshes of another generation are stale
  FramePacket frame_;        // being built
  bool built_ = false;       // onRender filled frame_ since the last present
  std::unique_ptr<RenderThread> thread_;
  FrameResult drawn_;  // what the render thread reported last
  std::uint64_t presented_ = 0, drawnFrames_ = 0;
  Log* log_ = nullptr;  // the world's, for what the render thread reports
  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<SpriteRenderer*> sprites_;
  std::vector<ParticleEffect*> effects_;
  std::vector<DirectionalLight*> lights_;
  std::vector<GroundDecal*> decals_;
  // The enabled cameras in scene order, found again only when one is enabled or disabled.
  std::vector<Camera*> cameras_;
  bool camerasChanged_ = true;
  // Per camera, rebuilt in place: what it draws this frame.
  std::vector<MeshEntry> frameMeshes_;
  std::vector<MeshDraw> drawnMeshes_;
  std::vector<SpriteDraw> drawnSprites_;
  std::vector<ParticleEffect*> drawnEffects_;
  OcclusionBuffer occlusion_;
  bool occlusionCulling_ = true;
  std::vector<unsigned> materialIds_;  // scratch for counting a camera's distinct materials
  int drawCalls_ = 0;
  int drawBound_ = 0;
  int instances_ = 0;
  int hidden_ = 0;
  std::uint64_t triangles_ = 0;
};

// Puts a drawn behaviour into, or takes it out of, its world's renderer; a world without one (headless)
// draws nothing.
template <class T>
void joinRenderer(T& drawn, bool join) {
  Renderer* r = drawn.world().template system<Renderer>();
  if (r && join) r->enter(drawn);
  if (r && !join) r->leave(drawn);
}

}  // namespace engine::render
