#pragma once
#include <string>

#include "engine/anim/clip_player.h"
#include "engine/core/behaviour.h"
#include "engine/core/event_list.h"
#include "engine/core/json_value.h"
#include "engine/core/sight.h"

namespace engine {

// Clip animation of an object and its subtree: named clips from scene data, played by name at a speed
// per clip, with clip events. Disabled, it holds its pose and fires nothing.
class Animation : public Behaviour {
  // What every frame reads sits first, next to the behaviour's own state: a town has hundreds of figures
  // and most frames only move their clips on.
  Sight* sight_ = nullptr;
  SightCheck sightCheck_;

 public:
  // True for limbs and other parts whose pose the game never reads: while no camera may see the sphere
  // of `cullRadius` metres round the object, clip time and events go on but the pose waits.
  bool cullWhenUnseen = false;
  float cullRadius = 2.0f;
  // Clip events: call i of `clipEvents` runs when clip `clipEventTimes[i].clip` passes `clipEventTimes[i].time`
  // (seconds of clip time), e.g. [{"clip": "Passenger Pick", "time": 2.5}].
  EventList clipEvents;

 private:
  ClipPlayer player_;

 public:
  // The clip list (format: parseClips in clip.h).
  JsonValue clips = JsonValue::array();
  // The clip started whenever the component is enabled and that clip is not already playing ("" for none).
  std::string playOnAwake;
  JsonValue clipEventTimes = JsonValue::array();  // see clipEvents

  // Starts the clip from its beginning; a clip already playing goes on without rewinding. False if unknown.
  bool play(const std::string& clip);
  void stop();
  bool isPlaying(const std::string& clip) const { return player_.isPlaying(clip); }
  bool isPlaying() const { return player_.isPlaying(); }
  void setSpeed(const std::string& clip, float speed);
  float speed(const std::string& clip) const { return player_.speed(clip); }
  // Seconds the playing clip has been played (times its speed), 0 when none plays.
  double clipTime() const { return player_.isPlaying() ? player_.elapsed() : 0.0; }
  // Length in clip seconds of the playing clip, 0 when none plays.
  double clipLength() const { return player_.current() ? player_.current()->length : 0.0; }

  void onCreated() override;
  void onEnabled() override;
  void lateUpdate() override;

 private:
  void reload();
  bool seen();
};

}  // namespace engine
