#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/ui/pointer_source.h"

struct ImDrawList;
struct ImFont;

namespace engine {
class World;
}

namespace engine::ui {

struct DrawContext {
  ImDrawList* drawList = nullptr;
  ImFont* font = nullptr;
  glm::vec2 screen{0.0f};
  float scale = 1.0f;  // screen pixels per reference pixel (800 x 480)
  // The GL texture of an image file under the assets (0 when it cannot be loaded or nothing draws).
  std::function<unsigned(const std::string&)> texture = [](const std::string&) { return 0u; };
};

// Something drawn over every widget that may take the pointer first (dialogs, toasts).
class UiOverlay {
 public:
  virtual ~UiOverlay() = default;
  // While true, pointer events go to the overlay and not to the widgets beneath.
  virtual bool capturesPointer() const = 0;
  virtual void pointer(World&, const PointerEvent&, glm::vec2 /*screen*/) {}
  virtual void draw(World&, const DrawContext&) {}
  // The ui system is going away before the overlay: forget it.
  virtual void detachedFromUi() {}
};

}  // namespace engine::ui
