/*
 * Polls the driver's animation each frame, reached through the HUD's static instance, and turns
 * clip time into ring fill. A missing HUD, driver or animation counts as neither clip playing, so
 * the ring is hidden.
 */
#include "levelplay/boarding_ring.h"

#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/ui/progress_ring.h"
#include "engine/ui/text.h"
#include "levelplay/drive_script.h"
#include "levelplay/hud_camera_script.h"

namespace levelplay {

namespace {
constexpr const char* kPickClip = "Passenger Pick";
constexpr const char* kDropClip = "Passenger Drop";
}  // namespace

void BoardingRing::update() {
  if (!ring) return;
  HudCameraScript* hud = HudCameraScript::instance;
  DriveScript* driver = hud ? hud->driveScript.get() : nullptr;
  auto* clips = driver ? driver->gameObject().getBehaviour<engine::Animation>() : nullptr;
  const bool boarding = clips && clips->isPlaying(kPickClip);
  const bool alighting = clips && clips->isPlaying(kDropClip);
  ring->gameObject().setActive(boarding || alighting);
  if (!boarding && !alighting) return;
  const double length = clips->clipLength();
  // 1.5 s into a 6 s clip gives 0.25; a clip of zero length shows a full ring instead of dividing
  // by zero.
  ring->fraction = length > 0.0 ? static_cast<float>(std::clamp(clips->clipTime() / length, 0.0, 1.0)) : 1.0f;
  if (label) label->text = boarding ? boardingText : alightingText;
}

}  // namespace levelplay
