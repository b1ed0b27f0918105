#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/image_file.h"
#include "engine/render/lighting.h"
#include "engine/render/primitive_mesh.h"

namespace engine::render {

// Per drawn mesh instance: its MVP, model and normal matrices and its colour.
inline constexpr int kInstanceFloats = 16 + 16 + 9 + 4;
// Per particle vertex: position 3, uv 2, colour 4.
inline constexpr int kParticleFloats = 9;
// Per decal vertex: position 3, corner 2, colour 4, softness, squareness.
inline constexpr int kDecalFloats = 11;

// A range [first, first + count) of one of the packet's flat lists.
struct Span {
  std::uint32_t first = 0, count = 0;
};

// One frame as the render thread draws it, made by the main thread: values only (no pointer into the scene,
// no behaviour, nothing of the gui's context), so the main thread can go on with the next frame while this
// one draws. Flat lists with ranges, so a packet reused frame after frame allocates nothing once warm.
struct FramePacket {
  // A mesh or texture the GL objects must hold before this frame draws; meshes by id, textures by handle.
  struct MeshUpload {
    int id;
    MeshData data;
  };
  struct TextureUpload {
    unsigned handle;
    ImageData image;
    bool mipmapped;  // files: mipmaps, repeat; the gui's font: plain linear filtering
  };
  // Equal meshes with equal texture: one instanced draw of `instances` (indices into the camera's instances).
  struct MeshRun {
    int mesh;
    unsigned texture;
    Span instances;
  };
  // The sky's screen triangle (sky_pass.h).
  struct Sky {
    glm::mat4 inverseViewProjection;
    glm::vec3 camPos, zenith, horizon, toSun, sunColor;
    float sunCos, sunGlow;
  };
  struct Sprite {
    glm::mat4 mvp;
    glm::vec4 color;
    unsigned texture;
  };
  struct Particles {
    bool additive;
    Span vertices;  // into particleVertices, kParticleFloats each
  };
  struct Line {
    glm::vec3 from, to;
    glm::vec4 color;
  };
  // One camera's view, drawn in this order: clear, lit meshes, sky, decals, particles, debug lines, sprites.
  struct CameraPass {
    glm::ivec4 viewport;  // GL's: x, y from the bottom, width, height
    bool wholeScreen;     // no scissor
    ClearFlags clear;
    glm::vec4 background;
    glm::mat4 viewProjection;
    glm::vec3 camPos;
    SceneLighting lighting;
    Span instances;  // into `instances`, kInstanceFloats each
    Span meshRuns;
    bool sky;
    Sky skyDraw;
    std::uint32_t decalFirst, blendedDecals, addedDecals;  // vertices into decalVertices
    Span particles;
    bool lines;  // draws the packet's debug lines
    Span sprites;
  };
  // Dear ImGui's draw data, copied: per list its vertices, indices and commands, as its GL backend draws them.
  struct GuiVertex {
    glm::vec2 pos, uv;
    std::uint32_t color;
  };
  struct GuiCommand {
    glm::vec4 clip;  // x0, y0, x1, y1 in screen pixels, y down
    unsigned texture;
    std::uint32_t firstIndex, indexCount, vertexOffset;
  };
  struct GuiList {
    Span vertices, indices, commands;
  };
  struct Gui {
    glm::vec2 displayPos{0.0f}, displaySize{0.0f}, framebufferScale{1.0f};
    std::vector<GuiVertex> vertices;
    std::vector<std::uint16_t> indices;
    std::vector<GuiCommand> commands;
    std::vector<GuiList> lists;
    void clear();
  };

  bool resetGl = false;  // drop every GL object first: the context came back from the background
  std::vector<MeshUpload> meshUploads;
  std::vector<TextureUpload> textureUploads;
  glm::ivec2 screen{0};
  std::vector<CameraPass> cameras;
  std::vector<float> instances;
  std::vector<MeshRun> meshRuns;
  std::vector<Sprite> sprites;
  int spriteMesh = -1;  // the quad every sprite draws
  std::vector<float> particleVertices;
  std::vector<Particles> particles;
  std::vector<float> decalVertices;
  std::vector<Line> lines;
  Gui gui;
  bool screenshot = false;  // read the frame back before the swap
  bool timed = false;       // measure the render thread's CPU for --stats

  // Empties every list, keeping its room.
  void clear();
  // Empties what is drawn but keeps what must be uploaded (a frame built and never presented).
  void clearDraws();
};

// What the render thread reports of a frame it drew.
struct FrameResult {
  double cpuSeconds = 0.0;            // the drawing thread's CPU time for the frame (with `timed`)
  double driverSeconds = 0.0;         // of it, inside GL calls and the swap
  ImageData pixels;                   // the frame read back, with `screenshot`
  std::vector<std::string> messages;  // for the world's log (shader errors)
};

}  // namespace engine::render
