#include "engine/anim/animation.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

void Animation::reload() {
  for (auto& e : player_.load(*clips)) world().log().write("Animation on \"" + gameObject().path() + "\": " + e);
}

void Animation::onCreated() { reload(); }

void Animation::onEnabled() {
  reload();
  if (!playOnAwake.empty() && !player_.isPlaying(playOnAwake)) play(playOnAwake);
}

bool Animation::play(const std::string& clip) {
  reload();
  if (player_.play(clip)) return true;
  world().log().write("Animation on \"" + gameObject().path() + "\" has no clip \"" + clip + "\"");
  return false;
}

void Animation::stop() { player_.stop(); }

void Animation::setSpeed(const std::string& clip, float speed) {
  reload();
  player_.setSpeed(clip, speed);
}

void Animation::lateUpdate() {
  struct Due {
    double at;
    std::size_t call;
  };
  struct Scan {
    const nlohmann::json& times;
    std::size_t calls;
    std::vector<Due> due;
  } scan{*clipEventTimes, clipEvents.calls.size(), {}};
  // The callback captures one pointer, which std::function keeps without a heap block: this runs every frame.
  player_.advance(world().time().delta, gameObject(),
                  [s = &scan](const Clip& clip, double from, double to, bool inclusive) {
                    const std::size_t n = std::min(s->calls, s->times.is_array() ? s->times.size() : 0);
                    for (std::size_t i = 0; i < n; ++i) {
                      const auto& when = s->times[i];
                      if (!when.is_object()) continue;
                      const auto name = when.find("clip");
                      if (name == when.end() || !name->is_string() || name->get_ref<const std::string&>() != clip.name)
                        continue;
                      const auto t = when.find("time");
                      if (t == when.end() || !t->is_number()) continue;
                      for (double at : clip.crossings(t->get<double>(), from, to, inclusive)) s->due.push_back({at, i});
                    }
                  });
  std::vector<Due>& due = scan.due;
  if (due.empty()) return;
  // Events run after the pose is set, in clip-time order; a call may play another clip or disable this one.
  std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
  const auto calls = clipEvents.calls;
  for (auto& d : due) {
    if (!isActiveAndEnabled()) break;
    const EventCall& c = calls[d.call];
    if (GameObject* target = c.target.get()) invokeOperation(*target, c.type, c.operation, c.arg);
  }
}

}  // namespace engine
