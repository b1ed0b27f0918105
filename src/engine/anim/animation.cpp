/*
 * Plays named clips through a clip player and fires the events that clip time passes. Each late
 * update advances the player, gathers the events whose time was crossed, sorts them and then runs
 * them. The clip list is handed to the player again before each play or speed change, so both work
 * on its current value.
 */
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
  sight_ = world().system<Sight>();
  reload();
  // Skipped if the clip is still playing, so switching the component off and on does not ask for
  // it again.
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

bool Animation::seen() {
  return !cullWhenUnseen ||
         sightCheck_.maySee(sight_, world().time().frame, cullRadius, [this] { return transform().position(); });
}

void Animation::lateUpdate() {
  struct Due {
    double at;
    std::size_t call;
  };
  // Runs even when the object is unseen: visibility is passed along so that only the pose is held
  // back.
  const ClipPlayer::Passed passed = player_.advance(world().time().delta, gameObject(), seen());
  if (!passed.clip || clipEvents.calls.empty()) return;
  std::vector<Due> due;
  const nlohmann::json& times = *clipEventTimes;
  // The shorter list decides: three calls with two times leave the third call without a moment to
  // fire.
  const std::size_t n = std::min(clipEvents.calls.size(), times.is_array() ? times.size() : 0);
  for (std::size_t i = 0; i < n; ++i) {
    const auto& when = times[i];
    if (!when.is_object()) continue;
    // Compared in place: a copy of a long clip name would allocate every frame.
    static const std::string kNoClip;
    const auto name = when.find("clip");
    if (name != when.end() && !name->is_string()) continue;
    if ((name == when.end() ? kNoClip : name->get_ref<const std::string&>()) != passed.clip->name) continue;
    const auto t = when.find("time");
    if (t == when.end() || !t->is_number()) continue;
    // One event can fall due more than once in a frame, with an entry for each crossing.
    for (double at : passed.clip->crossings(t->get<double>(), passed.from, passed.to, passed.inclusive))
      due.push_back({at, i});
  }
  if (due.empty()) return;
  // Events run after the pose is set, in clip-time order; a call may play another clip or disable this one.
  std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
  // A copy, because a call may change the component's own list while the loop still reads from it.
  const auto calls = clipEvents.calls;
  // The sort is stable, so calls due at the same time run in list order.
  for (auto& d : due) {
    // Once a call has disabled this component, the remaining calls of the frame are dropped.
    if (!isActiveAndEnabled()) break;
    const EventCall& c = calls[d.call];
    if (GameObject* target = c.target.get()) invokeOperation(*target, c.type, c.operation, c.arg);
  }
}

}  // namespace engine
