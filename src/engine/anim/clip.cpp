/*
 * Turns scene JSON into animation clips and poses a subtree of objects from them. Parsing sorts
 * each key list by time and leaves a malformed or empty one out of its track, and the samplers
 * rely on both. Posing takes two steps: track paths are resolved to objects, then each list that
 * has keys is sampled at one clip time. sampleTime maps elapsed play time to clip time, while
 * crossings goes the other way and finds the elapsed times at which a given clip time is passed.
 */
#include "engine/anim/clip.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"

namespace engine {

namespace {

// Highest key index whose time is <= t, or -1.
template <class V>
int keyBefore(const std::vector<Key<V>>& keys, double t) {
  // Ties go to the later key: with times 0, 1, 1, 2 and t = 1 the bound is index 3, so the result
  // is 2. Two keys at one time therefore make a jump.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](double x, const Key<V>& k) { return x < k.time; });
  return static_cast<int>(it - keys.begin()) - 1;
}

// The list must not be empty, since front() and back() are read; apply checks that first. Outside
// the keyed range the nearest end value holds. Between keys at 0 and 2, t = 0.5 gives f = 0.25.
glm::vec3 sampleVec(const std::vector<Key<glm::vec3>>& keys, double t) {
  const int i = keyBefore(keys, t);
  if (i < 0) return keys.front().value;
  if (i + 1 >= static_cast<int>(keys.size())) return keys.back().value;
  const auto& a = keys[i];
  const auto& b = keys[i + 1];
  const double span = b.time - a.time;
  const float f = span > 0.0 ? static_cast<float>((t - a.time) / span) : 1.0f;
  return glm::mix(a.value, b.value, f);
}

bool sampleBool(const std::vector<Key<bool>>& keys, double t) {
  const int i = keyBefore(keys, t);
  // Flags step rather than blend. Before the first key the index is -1, raised to 0 so that the
  // first value already holds.
  return keys[std::max(i, 0)].value;
}

WrapMode parseWrap(const std::string& s, bool& ok) {
  ok = true;
  if (s == "once") return WrapMode::Once;
  if (s == "loop") return WrapMode::Loop;
  if (s == "pingpong") return WrapMode::PingPong;
  if (s == "clamp") return WrapMode::Clamp;
  ok = false;
  return WrapMode::Once;
}

// A number a float can hold; anything wider would not convert.
bool floatNumber(const nlohmann::json& v) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  return std::isfinite(d) && std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max());
}

// On false, out may still hold the keys read before the bad one, so the caller has to clear it.
template <class V>
bool parseKeys(const nlohmann::json& arr, std::vector<Key<V>>& out, double& maxTime) {
  if (!arr.is_array() || arr.empty()) return false;
  for (auto& k : arr) {
    if (!k.is_array() || k.empty() || !floatNumber(k[0])) return false;
    const double t = k[0].get<double>();
    if constexpr (std::is_same_v<V, bool>) {
      if (k.size() != 2 || !k[1].is_boolean()) return false;
      out.push_back({t, k[1].get<bool>()});
    } else {
      if (k.size() != 4 || !floatNumber(k[1]) || !floatNumber(k[2]) || !floatNumber(k[3])) return false;
      out.push_back({t, glm::vec3(k[1].get<float>(), k[2].get<float>(), k[3].get<float>())});
    }
    maxTime = std::max(maxTime, t);
  }
  // keyBefore searches by halves and needs this order. The sort is stable so that of keys sharing
  // a time the one listed last takes effect.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  return true;
}

}  // namespace

double Clip::sampleTime(double elapsed) const {
  // Guards the fmod calls below, which would give NaN for a zero length.
  if (length <= 0.0) return 0.0;
  switch (wrap) {
    case WrapMode::Once:
    case WrapMode::Clamp:
      return std::min(elapsed, length);
    case WrapMode::Loop:
      return std::fmod(elapsed, length);
    case WrapMode::PingPong: {
      // One round trip is twice the length, and its second half is mirrored: with length 2,
      // elapsed 3.5 gives 4 - 3.5 = 0.5.
      const double m = std::fmod(elapsed, 2.0 * length);
      return m <= length ? m : 2.0 * length - m;
    }
  }
  return 0.0;
}

void Clip::apply(GameObject& root, double t) const {
  std::vector<GameObject*> targets;
  resolve(root, targets);
  apply(targets, t);
}

void Clip::resolve(GameObject& root, std::vector<GameObject*>& targets) const {
  targets.clear();
  // A path that finds nothing still adds its nullptr, because apply pairs targets with tracks by
  // index.
  for (auto& tr : tracks) targets.push_back(findRelative(root, tr.path));
}

void Clip::apply(const std::vector<GameObject*>& targets, double t) const {
  for (std::size_t i = 0; i < tracks.size() && i < targets.size(); ++i) {
    const Track& tr = tracks[i];
    GameObject* o = targets[i];
    if (!o) continue;
    Transform& x = o->transform();
    if (!tr.position.empty()) x.setLocalPosition(sampleVec(tr.position, t));
    if (!tr.rotation.empty()) x.setLocalEulerAngles(sampleVec(tr.rotation, t));
    if (!tr.scale.empty()) x.setLocalScale(sampleVec(tr.scale, t));
    if (!tr.active.empty()) {
      const bool on = sampleBool(tr.active, t);
      if (o->activeSelf() != on) o->setActive(on);
    }
  }
}

std::vector<double> Clip::crossings(double at, double from, double to, bool inclusive) const {
  std::vector<double> out;
  // A clip time outside the clip is not reached at all, and a backward span holds nothing.
  if (at < 0.0 || at > length || to < from) return out;
  auto take = [&](double e) {
    if ((e > from || (inclusive && e == from)) && e <= to) out.push_back(e);
  };
  const bool repeats = length > 0.0 && (wrap == WrapMode::Loop || wrap == WrapMode::PingPong);
  if (!repeats) {
    take(at);
    return out;
  }
  // A loop passes `at` once per length, a ping-pong twice per round trip (once each way).
  const double period = wrap == WrapMode::Loop ? length : 2.0 * length;
  // No list for the one or two phases: this runs every frame for every clip event.
  const double phases[2] = {at, 2.0 * length - at};
  // At either end of a ping-pong both phases name the same moments (0 and 2 * length are one
  // period apart, length equals itself), so a second pass would report each one twice.
  const int count = wrap == WrapMode::PingPong && at > 0.0 && at < length ? 2 : 1;
  for (int i = 0; i < count; ++i) {
    const double p = phases[i];
    // Starts at or just before the span, so the cost doesn't grow with play time. For a loop of
    // length 2 with at = 0.5, from = 3.9 and to = 4.6, k starts at 1: take drops 2.5, keeps 4.5,
    // and 6.5 ends the loop.
    const double first = std::max(0.0, std::floor((from - p) / period));
    for (double k = first; p + k * period <= to; k += 1.0) take(p + k * period);
  }
  // The two ping-pong phases were added one after the other, so their times may be out of order.
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<Clip> parseClips(const nlohmann::json& data, std::vector<std::string>& errors) {
  std::vector<Clip> clips;
  // Absent data means no clips and is no error.
  if (data.is_null()) return clips;
  if (!data.is_array()) {
    errors.push_back("clips: expected an array of clips");
    return clips;
  }
  for (std::size_t i = 0; i < data.size(); ++i) {
    const auto& c = data[i];
    const std::string where = "clips[" + std::to_string(i) + "]";
    if (!c.is_object() || !c.contains("name") || !c["name"].is_string()) {
      errors.push_back(where + ": expected an object with a \"name\"");
      continue;
    }
    Clip clip;
    clip.name = c["name"].get<std::string>();
    bool ok = true;
    if (c.contains("wrap"))
      clip.wrap = c["wrap"].is_string() ? parseWrap(c["wrap"].get<std::string>(), ok) : (ok = false, WrapMode::Once);
    // An unknown wrap is reported, but the clip is kept and plays as once.
    if (!ok) errors.push_back(where + ".wrap: expected once, loop, pingpong or clamp");
    if (c.contains("speed") && floatNumber(c["speed"])) clip.speed = c["speed"].get<float>();
    double maxTime = 0.0;
    if (c.contains("tracks")) {
      if (!c["tracks"].is_array()) errors.push_back(where + ".tracks: expected an array");
      for (std::size_t j = 0; c["tracks"].is_array() && j < c["tracks"].size(); ++j) {
        const auto& t = c["tracks"][j];
        const std::string tw = where + ".tracks[" + std::to_string(j) + "]";
        if (!t.is_object()) {
          errors.push_back(tw + ": expected an object");
          continue;
        }
        Track track;
        if (t.contains("path") && t["path"].is_string()) track.path = t["path"].get<std::string>();
        auto vecKeys = [&](const char* prop, std::vector<Key<glm::vec3>>& out) {
          if (t.contains(prop) && !parseKeys(t[prop], out, maxTime)) {
            errors.push_back(tw + "." + prop + ": expected [[time, x, y, z], ...]");
            out.clear();
          }
        };
        vecKeys("position", track.position);
        vecKeys("rotation", track.rotation);
        vecKeys("scale", track.scale);
        if (t.contains("active") && !parseKeys(t["active"], track.active, maxTime)) {
          errors.push_back(tw + ".active: expected [[time, true|false], ...]");
          track.active.clear();
        }
        clip.tracks.push_back(std::move(track));
      }
    }
    // Without a numeric length the clip lasts until its latest key: position keys up to 1.5 and
    // active keys up to 2 give 2.
    clip.length = c.contains("length") && c["length"].is_number() ? c["length"].get<double>() : maxTime;
    if (clip.length < 0.0) clip.length = 0.0;
    clips.push_back(std::move(clip));
  }
  return clips;
}

GameObject* findRelative(GameObject& root, const std::string& path) {
  GameObject* cur = &root;
  std::size_t begin = 0;
  while (cur && begin < path.size()) {
    std::size_t end = path.find('/', begin);
    if (end == std::string::npos) end = path.size();
    // Empty segments are skipped, so "/Body//Arm" finds the same object as "Body/Arm". A child
    // that isn't found makes cur null, which ends the loop.
    if (end > begin) cur = cur->findChild(std::string_view(path).substr(begin, end - begin));
    begin = end + 1;
  }
  return cur;
}

}  // namespace engine
