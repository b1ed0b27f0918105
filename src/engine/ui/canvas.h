#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/render/camera.h"

namespace engine::ui {

// The root of a widget tree, covering the whole screen. Widgets are laid out in reference pixels. The
// scale (screen pixels per reference pixel) is the smaller of two: the fit, width/referenceWidth or
// height/referenceHeight, whichever is smaller, so a layout made for the reference screen always fits
// (extra room on wider or taller screens goes to the anchors, never off-screen); and, where the screen's
// density is known, dpi/referenceDpi, so on a big screen (a tablet, a large window) controls keep the
// size a thumb or a hand needs instead of growing with the screen.
//
// With a `worldCamera` the canvas is laid out over that camera's view instead of drawn: every object
// below it that carries a RectTransform is moved to its rectangle's centre as that camera sees it
// (keeping its distance in front of the camera), and an orthographic camera's size is set so that one
// world unit is `pixelsPerUnit` reference pixels. Sprites and colliders seen by a HUD camera are anchored
// and sized like widgets that way.
class Canvas : public Behaviour {
 public:
  float referenceWidth = 800.0f;
  float referenceHeight = 480.0f;
  float referenceDpi = 160.0f;  // the density at which a reference pixel is a screen pixel; 0: fit only
  int sortOrder = 0;            // higher draws on top and is hit first
  Handle<render::Camera> worldCamera;
  float pixelsPerUnit = 48.0f;

  // `dpi` 0 when the screen's density is unknown.
  float scaleFor(float screenW, float screenH, float dpi = 0.0f) const;

  // The ui system keeps the live canvases, so it need not search the whole scene for them every frame.
  void onEnabled() override;
  void onDisabled() override;
};

}  // namespace engine::ui
