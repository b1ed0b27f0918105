/*
 * Turns the HUD's running totals into per-delivery fares. start() takes the stored earning as the
 * baseline; update() compares the HUD's delivered count with `served`, and when it has grown adds
 * the rise in pointget to the fares and starts the pop-up, which animatePopup() then moves on
 * every frame.
 */
#include "levelplay/fare_counter.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "flow/pref_keys.h"
#include "levelplay/hud_camera_script.h"

namespace levelplay {

void FareCounter::start() {
  // The key still holds what the last level handed over; only what this level adds is a fare.
  auto* prefs = world().system<engine::Preferences>();
  earningBefore_ = prefs ? prefs->getInt(flow::keys::kEarning) : 0;
  if (popup) {
    // The resting height is saved once, so each pop-up rises from the same place.
    if (auto* rect = popup->getBehaviour<engine::ui::RectTransform>()) popupBaseY_ = rect->position.y;
    popup->setActive(false);
  }
  show();
}

void FareCounter::update() {
  HudCameraScript* hud = HudCameraScript::instance;
  if (hud) {
    total = static_cast<int>(hud->passengersArray.size());
    if (hud->passengersDelivered() > served) {
      served = hud->passengersDelivered();
      // With 300 before and pointget now 500 the fare is 200; deliveries falling within one frame
      // share one pop-up.
      const int fare = hud->pointget - earningBefore_;
      earningBefore_ = hud->pointget;
      fares += fare;
      popUp(fare);
    }
  }
  show();
  animatePopup();
}

void FareCounter::show() {
  if (fareText) fareText->text = "$" + std::to_string(fares);
  if (stopsText) stopsText->text = std::to_string(served) + " / " + std::to_string(total);
}

void FareCounter::popUp(int fare) {
  if (!popup) return;
  if (auto* text = popup->getBehaviour<engine::ui::Text>()) text->text = "+$" + std::to_string(fare);
  popup->setActive(true);
  popupAge_ = 0.0f;
}

void FareCounter::animatePopup() {
  // A negative age means no pop-up is running.
  if (!popup || popupAge_ < 0.0f) return;
  popupAge_ += static_cast<float>(world().time().delta);
  // At 1.05 s of 1.4, t is 0.75: 27 pixels up, at half strength.
  const float t = std::clamp(popupAge_ / std::max(popupSeconds, 0.01f), 0.0f, 1.0f);
  if (auto* rect = popup->getBehaviour<engine::ui::RectTransform>()) rect->position.y = popupBaseY_ + popupRise * t;
  // Full strength for the first half, then it fades out.
  if (auto* group = popup->getBehaviour<engine::ui::CanvasGroup>()) group->alpha = std::min(1.0f, 2.0f * (1.0f - t));
  if (t >= 1.0f) {
    popup->setActive(false);
    popupAge_ = -1.0f;
  }
}

}  // namespace levelplay
