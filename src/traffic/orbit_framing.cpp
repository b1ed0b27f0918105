/*
 * Sets an orbit camera's distance, lens shift and target height so that the first active child of
 * a list fits a screen rectangle. Each update looks up the camera, orbit, rectangle and subject
 * afresh and changes nothing if one is missing. A change of subject triggers a walk over its
 * meshes, which leaves a reach and a middle height for the later frames to use. The distance then
 * follows from that reach, the field of view and the rectangle's share of the screen.
 */
#include "traffic/orbit_framing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_mesh.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "traffic/mouse_orbit_script_game_play.h"

namespace traffic {

namespace {

void addMeshes(const engine::GameObject& o, const glm::mat4& toSubject, glm::vec3& lo, glm::vec3& hi) {
  if (!o.activeSelf()) return;
  for (const auto* m : o.getBehaviours<engine::render::MeshRenderer>()) {
    glm::vec3 mlo, mhi, wlo, whi;
    engine::render::primitiveBounds(m->mesh, mlo, mhi);
    engine::render::transformBounds(toSubject * o.transform().localToWorld(), mlo, mhi, wlo, whi);
    lo = glm::min(lo, wlo);
    hi = glm::max(hi, whi);
  }
  for (const auto& c : o.children()) addMeshes(*c, toSubject, lo, hi);
}

engine::GameObject* firstActiveChild(engine::GameObject& parent) {
  for (const auto& c : parent.children())
    if (c->activeSelf()) return c.get();
  return nullptr;
}

}  // namespace

float OrbitFraming::fitDistance(float radius, float fov, float aspect, glm::vec2 fraction) {
  const float tanV = std::tan(glm::radians(fov) * 0.5f);
  // The ball's angular radius may take this much of each half of the view.
  const float tanY = std::max(fraction.y, 0.01f) * tanV, tanX = std::max(fraction.x, 0.01f) * tanV * aspect;
  const float tightest = std::min(tanX, tanY);
  // The sine is used, not the tangent, because the view's edge touches the ball's side rather than
  // its middle cross-section. Radius 1, fov 60, aspect 2 and fraction (1, 1) give a tightest
  // tangent of 0.577, a half angle of 30 degrees and a distance of 2.
  return radius / std::sin(std::atan(tightest));
}

void OrbitFraming::measure(engine::GameObject& subject) {
  measured_ = &subject;
  // The box starts inside out, so lo.x > hi.x afterwards means that no active mesh was found.
  glm::vec3 lo(1e30f), hi(-1e30f);
  addMeshes(subject, subject.transform().worldToLocal(), lo, hi);
  if (lo.x > hi.x) {
    reach_ = middle_ = 0.0f;
    return;
  }
  middle_ = (lo.y + hi.y) * 0.5f;
  // The farthest corner of the box's footprint from the vertical axis, so the reach holds at any
  // yaw.
  const float across =
      std::max(std::hypot(lo.x, lo.z),
               std::max(std::hypot(hi.x, hi.z), std::max(std::hypot(lo.x, hi.z), std::hypot(hi.x, lo.z))));
  reach_ = std::hypot(across, (hi.y - lo.y) * 0.5f);
}

void OrbitFraming::update() {
  auto* camera = gameObject().getBehaviour<engine::render::Camera>();
  auto* orbit = gameObject().getBehaviour<MouseOrbitScriptGamePlay>();
  engine::GameObject* area = frame.get();
  auto* rect = area ? area->getBehaviour<engine::ui::RectTransform>() : nullptr;
  auto* ui = world().system<engine::ui::UiSystem>();
  engine::GameObject* list = subjects.get();
  engine::GameObject* subject = list ? firstActiveChild(*list) : nullptr;
  if (!camera || !orbit || !rect || !ui || !subject) return;
  if (subject != measured_) measure(*subject);
  if (reach_ <= 0.0f) return;

  const glm::vec2 screen = ui->screenSize();
  const engine::ui::ScreenRect r = rect->screenRect();
  if (screen.x <= 0.0f || screen.y <= 0.0f || r.w <= 0.0f || r.h <= 0.0f) return;
  const glm::vec2 fraction = glm::vec2(r.w / screen.x, r.h / screen.y) * fill;
  orbit->distance = fitDistance(reach_, camera->fieldOfView, screen.x / screen.y, fraction);
  // A rectangle centred at x 960 on a screen 1280 wide gives a shift of 0.25; y is subtracted the
  // other way round.
  camera->lensShiftX = r.centre().x / screen.x - 0.5f;
  camera->lensShiftY = 0.5f - r.centre().y / screen.y;
  if (engine::GameObject* target = orbit->target.get()) {
    glm::vec3 p = target->transform().position();
    p.y = subject->transform().position().y + middle_;
    target->transform().setPosition(p);
  }
}

}  // namespace traffic
