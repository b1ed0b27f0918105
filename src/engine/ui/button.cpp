#include "engine/ui/button.h"

namespace engine::ui {

void Button::click() {
  onClick.invoke();
  // Copy: a listener may add or remove listeners.
  const auto listeners = clickListeners;
  for (const auto& fn : listeners) fn();
}

}  // namespace engine::ui
