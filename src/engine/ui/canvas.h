#pragma once
#include "engine/core/behaviour.h"

namespace engine::ui {

// The root of a widget tree, covering the whole screen. Widgets are laid out in reference pixels and
// scaled by the smaller of width/referenceWidth and height/referenceHeight, so a layout made for the
// reference screen always fits: on wider screens the extra room goes to the anchors, never off-screen.
class Canvas : public Behaviour {
 public:
  float referenceWidth = 800.0f;
  float referenceHeight = 480.0f;
  int sortOrder = 0;  // higher draws on top and is hit first

  float scaleFor(float screenW, float screenH) const;

  // The ui system keeps the live canvases, so it need not search the whole scene for them every frame.
  void onEnabled() override;
  void onDisabled() override;
};

}  // namespace engine::ui
