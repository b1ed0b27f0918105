#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"

namespace engine {
class World;
}

namespace engine::render {

// What a camera clears before it draws: the sky colour and depth, only depth, or nothing (an overlay).
enum class ClearFlags { Sky, Depth, Nothing };
ClearFlags parseClearFlags(const std::string& s);

struct Ray {
  glm::vec3 origin;
  glm::vec3 direction;
};

// A view of the world. Every enabled camera draws each frame, lowest depth first, into its viewport
// (x, y, width, height as fractions of the screen, from the bottom-left). Sky colours and distance fog
// are settings of the camera, so a cut-scene camera can bring its own.
class Camera : public Behaviour {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  float depth = 0.0f;
  std::string clearFlags = "sky";  // "sky", "depth" or "nothing"
  glm::vec4 backgroundColor{0.45f, 0.65f, 0.9f, 1.0f};
  glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in metres
  int cullingMask = -1;           // bit i set: draws renderers on layer i
  bool fog = false;
  glm::vec4 fogColor{0.7f, 0.75f, 0.8f, 1.0f};
  float fogStart = 50.0f;
  float fogEnd = 300.0f;
  // With a "sky" clear: the sky shades from this colour at the horizon up to `backgroundColor` overhead
  // (alpha 0: one flat colour). `sunSize` is the sun disc's radius in degrees (0: none) and `sunGlow` the
  // strength of the halo around it, both toward the scene's light.
  glm::vec4 horizonColor{0.0f, 0.0f, 0.0f, 0.0f};
  float sunSize = 0.0f;
  float sunGlow = 0.0f;
  // Moves the picture by these fractions of the view's width and height (x right, y up), so a camera that
  // faces its subject can still show it off-centre, beside a panel.
  float lensShiftX = 0.0f;
  float lensShiftY = 0.0f;
  // Meshes whose footprint (the longer horizontal side of their world box, metres) is smaller than this
  // are not drawn by this camera: an overview seen from above (a map) skips the street furniture. 0 draws
  // everything.
  float minDrawSize = 0.0f;

  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix(float aspect) const { return projectionMatrix(aspect, 1.0f, 1.0f); }
  // The same lens with its angle (or size) `wider` times and its far clip `further` times as great.
  glm::mat4 projectionMatrix(float aspect, float wider, float further) const;
  // Screen sizes are in pixels; screen points have their origin at the top-left, y down, like the pointer.
  glm::vec4 pixelViewport(glm::vec2 screen) const;  // x, y from the top-left, width, height
  // x, y in screen pixels, z the distance in front of the camera (negative: behind it).
  glm::vec3 worldToScreenPoint(const glm::vec3& world, glm::vec2 screen) const;
  Ray screenPointToRay(glm::vec2 point, glm::vec2 screen) const;
  bool seesLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1; }

  // Tells the renderer its list of cameras changed.
  void onEnabled() override;
  void onDisabled() override;
};

// The enabled cameras on active objects, lowest depth first (scene order among equals).
std::vector<Camera*> enabledCameras(const World& world);
// The camera that draws last over renderers of `layer`: the one a player's tap reaches.
Camera* topCameraFor(const World& world, int layer);

}  // namespace engine::render
