/*
 * Relays pointer reports, first to the scene-bound event lists and then to a copy of the C++
 * listeners.
 */
#include "engine/ui/event_reporter.h"

namespace engine::ui {

void EventReporter::reportPress(bool down) {
  (down ? onPointerDown : onPointerUp).invoke();
  const auto listeners = pressListeners;
  for (const auto& fn : listeners) fn(down);
}

void EventReporter::reportDrag(glm::vec2 delta) {
  // Stored before anything runs, so operations bound to onDrag can read lastDelta().
  lastDelta_ = delta;
  onDrag.invoke();
  const auto listeners = dragListeners;
  for (const auto& fn : listeners) fn(delta);
}

void EventReporter::reportEndDrag() {
  onEndDrag.invoke();
  const auto listeners = endDragListeners;
  for (const auto& fn : listeners) fn();
}

}  // namespace engine::ui
