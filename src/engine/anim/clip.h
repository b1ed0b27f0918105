#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// What happens when a clip's time passes its length.
enum class WrapMode { Once, Loop, PingPong, Clamp };

template <class V>
struct Key {
  double time;
  V value;
};

// The keyed properties of one object of the animated subtree, named by its path from the animated object
// ("" is the object itself, "Body/Arm" a grandchild). Rotations are keyed as Euler degrees and blended per
// axis, so a key from 0 to 360 spins a full turn.
struct Track {
  std::string path;
  std::vector<Key<glm::vec3>> position, rotation, scale;
  std::vector<Key<bool>> active;
};

struct Clip {
  std::string name;
  double length = 0.0;
  WrapMode wrap = WrapMode::Once;
  float speed = 1.0f;
  std::vector<Track> tracks;

  // Clip time at `elapsed` seconds of playing (elapsed only grows).
  double sampleTime(double elapsed) const;
  // Sets the pose of `root`'s subtree at clip time `t`.
  void apply(GameObject& root, double t) const;
  // The object of each track below `root` (nullptr where none), in track order, for the apply below.
  void resolve(GameObject& root, std::vector<GameObject*>& targets) const;
  // Sets the pose of objects `resolve` found, at clip time `t`.
  void apply(const std::vector<GameObject*>& targets, double t) const;
  // Every elapsed time in (from, to] (or [from, to] when `inclusive`) at which clip time `at` is passed.
  std::vector<double> crossings(double at, double from, double to, bool inclusive) const;
};

// Reads the clip list of scene data:
//   [{"name": "Walk", "length": 1, "wrap": "loop", "speed": 1,
//     "tracks": [{"path": "Arm", "position": [[t, x, y, z], ...], "rotation": [...], "scale": [...],
//                 "active": [[t, true], ...]}]}]
// Faulty entries are skipped and described in `errors`.
std::vector<Clip> parseClips(const nlohmann::json& data, std::vector<std::string>& errors);

// The object at `path` below `root` ("" is root itself), or nullptr.
GameObject* findRelative(GameObject& root, const std::string& path);

}  // namespace engine
