#pragma once

namespace engine {
class TypeRegistry;
}

namespace engine::ui {

// Canvas, RectTransform, Image, RawImage, Text, Button, Slider, CanvasGroup, ScrollView, EventReporter.
void registerUiTypes(TypeRegistry& registry);

}  // namespace engine::ui
