#pragma once
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

namespace engine::ui {
class CanvasGroup;
class RectTransform;
}  // namespace engine::ui

namespace levelplay {

// The live counters of the HUD: the fares earned in this level and the stops served out of all, with a
// pop-up of each delivery's fare that rises and fades beside them. The HUD's own earning label keeps
// the value it started with; these are the figures a player watches.
class FareCounter : public engine::Behaviour {
 public:
  engine::Handle<engine::ui::Text> fareText;
  engine::Handle<engine::ui::Text> stopsText;
  engine::ObjectRef popup;  // carries a Text, a CanvasGroup and a RectTransform; inactive until a delivery
  float popupSeconds = 1.4f;
  float popupRise = 36.0f;  // reference pixels

  // What the counters show (read by scripts).
  int fares = 0;
  int served = 0;
  int total = 0;

  void start() override;
  void update() override;

 private:
  void show();
  void popUp(int fare);
  void animatePopup();

  int earningBefore_ = 0;  // the stored "Earning" before the next delivery
  float popupAge_ = -1.0f;
  float popupBaseY_ = 0.0f;
};

}  // namespace levelplay
