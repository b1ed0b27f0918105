#pragma once
#include <cstdint>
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
class Camera;
class Renderer;
class TextureCache;
}  // namespace engine::render

namespace engine::ui {

class Button;
class Canvas;
class Slider;
class ScrollView;
class EventReporter;
class ProgressRing;
class CanvasGroup;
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
// Layout and input need no window; drawing starts once `attachRenderer` is called: the gui's draw data then
// goes with the renderer's frame to the render thread.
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
  // The game calls this when there is a window to draw in.
  void attachRenderer(render::Renderer& renderer);
  void addOverlay(UiOverlay& overlay) { overlays_.push_back(&overlay); }
  // Canvases report themselves while they are active and enabled.
  void canvasOn(Canvas& canvas);
  void canvasOff(Canvas& canvas);
  // Dialogs answer pointers before the widgets do; only an overlay that captures them hides them.
  void removeOverlay(UiOverlay& overlay);

  // Recomputes every widget's screen rectangle now (scripts before a tap, a scroll).
  void layout(World& world);
  // Lays out again only when something a layout reads has changed since the last one (every frame).
  void layoutIfChanged(World& world);
  // How many layouts ran (what tests see the skipping by).
  std::uint64_t layouts() const { return layouts_; }
  // The object whose widget takes a tap at `p` (top-most), or nullptr.
  GameObject* hitTest(glm::vec2 p) const;
  float canvasScale() const { return lastScale_; }
  const std::vector<GuiFrame::Drawn>& guiButtons() const { return gui_.buttons; }

  void onInput(World& world) override;
  void onRender(World& world) override;

 private:
  // What a layout read from a widget's placement and group, to tell whether it still holds.
  struct NodeInputs {
    const RectTransform* rect = nullptr;
    glm::vec3 anchorMin{0.0f}, anchorMax{0.0f}, pivot{0.0f}, position{0.0f}, size{0.0f};
    const CanvasGroup* group = nullptr;
    float alpha = 1.0f;
    bool interactable = true, blocks = true;
    std::uint64_t placedStamp = 0;  // of a widget placed in a canvas's camera, after placing it
    bool operator==(const NodeInputs&) const = default;
  };
  struct Node {
    ObjectRef object;
    ScreenRect rect;
    float alpha = 1.0f;
    bool blocks = true;
    bool interactable = true;
    float scale = 1.0f;
    NodeInputs inputs;
  };
  struct CanvasInputs {
    const Canvas* canvas = nullptr;
    float referenceWidth = 0, referenceHeight = 0, referenceDpi = 0, pixelsPerUnit = 0;
    int sortOrder = 0;
    const render::Camera* camera = nullptr;
    std::uint64_t cameraStamp = 0;
    glm::vec4 cameraViewport{0.0f};
    bool cameraOrthographic = false;
    bool operator==(const CanvasInputs&) const = default;
  };
  static NodeInputs inputsOf(const GameObject& obj);
  // The same read through the components a layout found (`was`), with no search of the object's behaviours:
  // good while the canvases' trees are unchanged, as a component added, removed, enabled or disabled there
  // is a change of the tree.
  static NodeInputs inputsThrough(const NodeInputs& was);
  static CanvasInputs inputsOf(const Canvas& canvas);
  bool layoutHolds(const World& world) const;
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
  bool canUse(const Behaviour& widget, bool interactableFlag, const Node* n) const;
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
  // Gives the font's pixels a texture handle (before the first gui step that draws).
  void uploadFont();

  PointerQueue queue_;
  PointerSource* source_ = &queue_;
  glm::vec2 screen_{1280.0f, 720.0f};
  float dpi_ = 0.0f;
  float textScale_ = 1.0f;
  std::string fontPath_ = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::vector<Canvas*> canvases_;
  bool canvasesSeeded_ = false;  // canvases enabled before this system existed are found once
  std::vector<Node> nodes_;
  // Node of each object, sorted by object: rebuilt with the layout, in place.
  std::vector<std::pair<const GameObject*, std::size_t>> nodeIndex_;
  std::vector<std::pair<Canvas*, GameObject*>> roots_;  // the canvases laid out, in order
  std::vector<CanvasInputs> canvasInputs_;
  std::vector<std::uint64_t> rootsChangedAt_;  // each root's subtree change count at the last layout
  glm::vec2 laidOutScreen_{-1.0f};
  float laidOutDpi_ = -1.0f;
  bool canvasesChanged_ = true;
  std::uint64_t layouts_ = 0;
  std::map<int, Press> presses_;
  std::map<int, glm::vec2> downAt_;
  GuiFrame gui_;
  std::vector<UiOverlay*> overlays_;
  float lastScale_ = 1.0f;
  ImGuiContext* imgui_ = nullptr;
  ImFont* font_ = nullptr;
  render::TextureCache* textures_ = nullptr;
  render::Renderer* renderer_ = nullptr;
  bool fontUploaded_ = false;
};

}  // namespace engine::ui
