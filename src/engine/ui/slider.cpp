/*
 * Keeps a slider's value inside its range and tells listeners of changes.
 */
#include "engine/ui/slider.h"

#include <algorithm>

namespace engine::ui {

float Slider::clampedValue() const {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  return std::clamp(value, lo, hi);
}

void Slider::setValue(float v) {
  const float before = value;
  value = v;
  value = clampedValue();
  // Compared after clamping, so pushing past an end already reached raises no event.
  if (value != before) onValueChanged.invoke();
}

float Slider::fraction() const {
  return maxValue == minValue ? 0.0f : (clampedValue() - minValue) / (maxValue - minValue);
}

}  // namespace engine::ui
