/*
 * Turns a camera's pose and lens settings into matrices, and maps between world points and
 * top-left-origin screen pixels. Both directions of that mapping build on the same viewport, view
 * and projection, so they stay each other's inverse. Enabling or disabling a camera marks the
 * cached camera list stale, and the list is gathered afresh from the world in draw order.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera_sight.h"
#include "engine/render/renderer.h"

namespace engine::render {

ClearFlags parseClearFlags(const std::string& s) {
  if (s == "depth") return ClearFlags::Depth;
  if (s == "nothing") return ClearFlags::Nothing;
  return ClearFlags::Sky;
}

glm::mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  // Cameras ignore scale: the view is the inverse of the camera's position and rotation.
  const glm::mat4 placement = glm::translate(glm::mat4(1.0f), t.drawnPosition()) * glm::mat4_cast(t.drawnRotation());
  return glm::inverse(placement);
}

glm::mat4 Camera::projectionMatrix(float aspect, float wider, float further) const {
  // Left-handed view space (+Z forward) into GL's clip space.
  glm::mat4 p;
  const float far = farClip * further;
  if (orthographic) {
    const float h = orthographicSize * wider, w = h * aspect;
    p = glm::orthoLH_NO(-w, w, -h, h, nearClip, far);
  } else {
    // Widening stops at 170 degrees, since a perspective breaks down at 180: 150 widened by 1.25
    // would be 187.5 and becomes 170. A lens already beyond 170 keeps its own angle.
    p = glm::perspectiveLH_NO(glm::radians(std::min(fieldOfView * wider, std::max(fieldOfView, 170.0f))), aspect,
                              nearClip, far);
  }
  // The shift is applied after projection, so it is scaled by w and moves near and far points
  // alike.
  if (lensShiftX == 0.0f && lensShiftY == 0.0f) return p;
  // Clip space spans 2 across the view, so a shift of one view width is 2.
  return glm::translate(glm::mat4(1.0f), glm::vec3(2.0f * lensShiftX, 2.0f * lensShiftY, 0.0f)) * p;
}

glm::vec4 Camera::pixelViewport(glm::vec2 screen) const {
  const glm::vec4 v = glm::clamp(viewport, glm::vec4(0.0f), glm::vec4(1.0f));
  const float w = v.z * screen.x, h = v.w * screen.y;
  // Flips y from bottom-left to top-left: on a 600-pixel-high screen, a viewport with y 0 and
  // height 0.5 starts at 600 - (0 + 300) = 300.
  return {v.x * screen.x, screen.y - (v.y * screen.y + h), w, h};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world, glm::vec2 screen) const {
  const glm::vec4 vp = pixelViewport(screen);
  const float aspect = vp.w > 0 ? vp.z / vp.w : 1.0f;
  const glm::vec4 view = viewMatrix() * glm::vec4(world, 1.0f);
  glm::vec4 clip = projectionMatrix(aspect) * view;
  // In perspective, w is 0 for a point in the camera's own plane; the nudge avoids dividing by
  // zero.
  if (std::abs(clip.w) < 1e-6f) clip.w = 1e-6f;
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {vp.x + (ndc.x * 0.5f + 0.5f) * vp.z, vp.y + (0.5f - ndc.y * 0.5f) * vp.w, view.z};
}

Ray Camera::screenPointToRay(glm::vec2 point, glm::vec2 screen) const {
  const glm::vec4 vp = pixelViewport(screen);
  const float aspect = vp.w > 0 ? vp.z / vp.w : 1.0f;
  const glm::vec2 ndc{(point.x - vp.x) / vp.z * 2.0f - 1.0f, 1.0f - (point.y - vp.y) / vp.w * 2.0f};
  const glm::mat4 inv = glm::inverse(projectionMatrix(aspect) * viewMatrix());
  // Unprojects the pixel at both clip depths, so the ray starts on the near plane, not at the
  // camera.
  glm::vec4 nearP = inv * glm::vec4(ndc, -1.0f, 1.0f), farP = inv * glm::vec4(ndc, 1.0f, 1.0f);
  nearP /= nearP.w;
  farP /= farP.w;
  return {glm::vec3(nearP), glm::normalize(glm::vec3(farP - nearP))};
}

void Camera::onEnabled() {
  joinRenderer(*this, true);
  if (auto* sight = world().system<CameraSight>()) sight->camerasChanged();
}

void Camera::onDisabled() {
  joinRenderer(*this, false);
  // CameraSight holds plain pointers to cameras, so its list must be rebuilt before its next use.
  if (auto* sight = world().system<CameraSight>()) sight->camerasChanged();
}

std::vector<Camera*> enabledCameras(const World& world) {
  std::vector<Camera*> ordered;
  world.visit([&](GameObject& o) {
    for (Camera* c : o.getBehaviours<Camera>())
      if (c->isActiveAndEnabled()) ordered.push_back(c);
    return true;
  });
  // Scene order among equal depths.
  std::stable_sort(ordered.begin(), ordered.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return ordered;
}

Camera* topCameraFor(const World& world, int layer) {
  Camera* top = nullptr;
  // The list ascends in depth, so the last match wins; null if no camera sees the layer.
  for (Camera* c : enabledCameras(world))
    if (c->seesLayer(layer)) top = c;
  return top;
}

}  // namespace engine::render
