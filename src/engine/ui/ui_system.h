#pragma once
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/system.h"
#include "engine/ui/pointer_source.h"
#include "engine/ui/rect_transform.h"

struct ImGuiContext;
struct ImFont;
struct ImDrawList;

namespace engine::render {
class TextureCache;
}

namespace engine::ui {

class Button;
class Canvas;
class Slider;
class ScrollView;
class EventReporter;
class ProgressRing;
class UiOverlay;

// What the immediate-mode buttons of the gui step see this frame.
struct GuiFrame {
  struct Release {
    glm::vec2 downAt, upAt;
  };
  std::vector<Release> releases;  // pointers lifted this frame, with where they went down
  std::map<int, glm::vec2> held;  // pointers down now
  float fontSize = 24.0f;         // screen pixels
  glm::vec4 color{1.0f};
  bool draw = false;
  // Every button of the last gui step, in the order drawn (what tests and scripts check layouts by).
  struct Drawn {
    glm::vec4 rect;
    std::string label;
    float fontSize;
    glm::vec4 color;
  };
  std::vector<Drawn> buttons;
};

// The widgets: lays out every canvas in screen space, takes pointer transitions from its source
// (several fingers at once), hit-tests them itself and drives buttons, sliders, scroll views and
// event reporters; then draws the widgets and runs the gui step with Dear ImGui's draw lists.
// Layout and input need no window; drawing starts once `attachGl` is called.
class UiSystem : public System {
 public:
  UiSystem();
  ~UiSystem() override;

  // Own queue, used unless another source is set.
  PointerQueue& pointerQueue() { return queue_; }
  void setPointerSource(PointerSource* source) { source_ = source ? source : &queue_; }
  void setScreenSize(glm::vec2 s) { screen_ = s; }
  glm::vec2 screenSize() const { return screen_; }
  // Pixels per inch of the screen, 0 when unknown: canvases then only fit the screen (Canvas).
  void setScreenDpi(float dpi) { dpi_ = dpi; }
  float screenDpi() const { return dpi_; }
  // Every label's font size is multiplied by this (the player's text size).
  void setTextScale(float s) { textScale_ = s; }
  float textScale() const { return textScale_; }
  void setFontPath(std::string path) { fontPath_ = std::move(path); }
  // The window runner calls this once its GL context exists.
  void attachGl(render::TextureCache& textures);
  void addOverlay(UiOverlay& overlay) { overlays_.push_back(&overlay); }
  // Canvases report themselves while they are active and enabled.
  void canvasOn(Canvas& canvas);
  void canvasOff(Canvas& canvas);
  // Dialogs answer pointers before the widgets do; only an overlay that captures them hides them.
  void removeOverlay(UiOverlay& overlay);

  // Recomputes every widget's screen rectangle (the systems do it each frame; scripts before a tap).
  void layout(World& world);
  // The object whose widget takes a tap at `p` (top-most), or nullptr.
  GameObject* hitTest(glm::vec2 p) const;
  float canvasScale() const { return lastScale_; }
  const std::vector<GuiFrame::Drawn>& guiButtons() const { return gui_.buttons; }

  void onInput(World& world) override;
  void onRender(World& world) override;

 private:
  struct Node {
    ObjectRef object;
    ScreenRect rect;
    float alpha = 1.0f;
    bool blocks = true;
    bool interactable = true;
    float scale = 1.0f;
  };
  struct Press {
    glm::vec2 start{0.0f}, last{0.0f};
    Handle<Button> button;
    Handle<Slider> slider;
    Handle<ScrollView> scroll;
    Handle<EventReporter> reporter;
    bool dragging = false;
  };

  void layoutTree(GameObject& obj, const ScreenRect& parent, float alpha, bool blocks, bool interactable, float scale,
                  bool isRoot);
  void placeInCamera(Canvas& canvas, std::size_t firstNode, float scale);
  const Node* nodeOf(const GameObject* obj) const;
  bool isTarget(const GameObject& obj) const;
  bool overlayCaptures() const;
  void handle(World& world, const PointerEvent& e);
  void pointerDown(World& world, int id, glm::vec2 p);
  void pointerMove(World& world, Press& press, glm::vec2 p);
  void pointerUp(World& world, Press& press, glm::vec2 p);
  void slide(World& world, Slider& slider, glm::vec2 p);
  void scroll(ScrollView& view, glm::vec2 delta);
  bool canUse(const Behaviour& widget, bool interactableFlag) const;
  void ensureImGui();
  void drawWidgets(World& world);
  void drawRing(ImDrawList& dl, const ProgressRing& ring, const Node& n) const;

  PointerQueue queue_;
  PointerSource* source_ = &queue_;
  glm::vec2 screen_{1280.0f, 720.0f};
  float dpi_ = 0.0f;
  float textScale_ = 1.0f;
  std::string fontPath_ = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::vector<Canvas*> canvases_;
  bool canvasesSeeded_ = false;  // canvases enabled before this system existed are found once
  std::vector<Node> nodes_;
  std::map<const GameObject*, std::size_t> nodeIndex_;
  std::map<int, Press> presses_;
  std::map<int, glm::vec2> downAt_;
  GuiFrame gui_;
  std::vector<UiOverlay*> overlays_;
  float lastScale_ = 1.0f;
  ImGuiContext* imgui_ = nullptr;
  ImFont* font_ = nullptr;
  render::TextureCache* textures_ = nullptr;
};

}  // namespace engine::ui
