/*
 * Registers three behaviours under the names that scene JSON uses, so the scene tests can fill
 * their fields from fixtures and compare the results. registerProbeTypes has to run on a registry
 * before a scene that names these types is compiled against it.
 */
#pragma once
#include <filesystem>

#include "engine/core/world.h"

// Small behaviours that carry every kind of setting a scene file can fill.
namespace scene_test {

struct Marker : engine::Behaviour {
  int value = 0;
  // Takes no argument while setValue takes one, so event entries can be tried with both shapes.
  void bump() { ++value; }
  void setValue(int v) { value = v; }
};

// Has no fields or operations; it stands in as the wrong type where a Marker handle is expected.
struct Other : engine::Behaviour {};

struct Probe : engine::Behaviour {
  bool flag = false;
  int count = 0;
  float speed = 0.0f;
  std::string label;
  std::string side;
  glm::vec3 offset{0.0f};
  engine::Color tint{1.0f};
  engine::ObjectRef target;
  engine::Handle<Marker> marker;
  std::vector<engine::ObjectRef> stops;
  std::vector<engine::Handle<Marker>> markers;
  engine::EventList onHit;
  engine::JsonValue extra;
  std::vector<std::string> names;
  std::vector<float> times;
  std::vector<int> ids;
  std::vector<glm::vec3> points;
  std::vector<engine::ObjectRef> route;  // indexed at 0 and 1, so scene data must give both
};

// oneOf and atLeast apply to the field added just before them, so nothing may be inserted between
// a field and its rule.
inline void registerProbeTypes(engine::TypeRegistry& r) {
  r.add<Marker>("Marker").field("value", &Marker::value).op("bump", &Marker::bump).op("setValue", &Marker::setValue);
  r.add<Other>("Other");
  r.add<Probe>("Probe")
      .field("flag", &Probe::flag)
      .field("count", &Probe::count)
      .field("speed", &Probe::speed)
      .field("label", &Probe::label)
      .field("side", &Probe::side)
      .oneOf({"", "left", "right"})
      .field("offset", &Probe::offset)
      .field("tint", &Probe::tint)
      .field("target", &Probe::target)
      .field("marker", &Probe::marker)
      .field("stops", &Probe::stops)
      .field("markers", &Probe::markers)
      .field("onHit", &Probe::onHit)
      .field("extra", &Probe::extra)
      .field("names", &Probe::names)
      .field("times", &Probe::times)
      .field("ids", &Probe::ids)
      .field("points", &Probe::points)
      .field("route", &Probe::route)
      .atLeast(2, "the start and the end");
}

inline std::filesystem::path fixtures() { return std::filesystem::path(SCENE_FIXTURES); }

}  // namespace scene_test
