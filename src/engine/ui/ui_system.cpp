/*
 * Lays the canvases' trees out into one flat list of nodes, parents before children, and
 * hit-tests, drives and draws the widgets from that list. Input and rendering both start by
 * checking whether the last layout still holds, and rebuild the list when it does not. A pointer
 * going down picks its widgets once and keeps handles to them in a press, which later moves and
 * the release act on. Rendering draws the nodes, then runs the gui step and the overlays, and
 * copies the result into the renderer's frame. The gui step reads the pointers that the input step
 * left in gui_.
 */
#include "engine/ui/ui_system.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_reporter.h"
#include "engine/ui/image.h"
#include "engine/ui/progress_ring.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_overlay.h"

namespace engine::ui {

namespace {

// A press that moves further than this (screen pixels) becomes a drag.
constexpr float kDragThreshold = 10.0f;
// Below this a widget counts as invisible: it is neither drawn nor hit.
constexpr float kInvisibleAlpha = 0.001f;
// Glyphs are rasterised once at this size and scaled for every label.
constexpr float kFontAtlasSize = 48.0f;

template <class T>
T* enabledOn(const GameObject& o) {
  T* b = o.getBehaviour<T>();
  return b && b->enabled() ? b : nullptr;
}

// The colour is clamped before the group's alpha is applied, so an overbright value cannot cancel
// a fade: alpha 1.5 in a group at 0.5 gives 0.5, not 0.75.
ImU32 toColor(glm::vec4 c, float alpha) {
  c = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f));
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * alpha));
}

// The gui's draw data into the frame that goes to the render thread: the lists' vertices, indices and
// commands, each command's texture the handle the widgets drew it with.
void copyDrawData(const ImDrawData& data, render::FramePacket::Gui& out) {
  using Vertex = render::FramePacket::GuiVertex;
  // The vertices are copied as raw memory through a cast below, so size and field offsets must
  // agree; a change to either struct stops the build here.
  static_assert(sizeof(ImDrawVert) == sizeof(Vertex) && offsetof(ImDrawVert, uv) == offsetof(Vertex, uv) &&
                offsetof(ImDrawVert, col) == offsetof(Vertex, color));
  static_assert(sizeof(ImDrawIdx) == sizeof(std::uint16_t));
  out.clear();
  out.displayPos = {data.DisplayPos.x, data.DisplayPos.y};
  out.displaySize = {data.DisplaySize.x, data.DisplaySize.y};
  out.framebufferScale = {data.FramebufferScale.x, data.FramebufferScale.y};
  const auto at = [](const auto& v) { return static_cast<std::uint32_t>(v.size()); };
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList& list = *data.CmdLists[n];
    // Each span starts at the present end of its shared array, so it is taken before anything is
    // appended: after a first list of 100 vertices the second starts at 100. The commands' own
    // offsets are copied unchanged and stay relative to their list. The command count starts at 0
    // because callbacks are skipped.
    render::FramePacket::GuiList copied{{at(out.vertices), static_cast<std::uint32_t>(list.VtxBuffer.Size)},
                                        {at(out.indices), static_cast<std::uint32_t>(list.IdxBuffer.Size)},
                                        {at(out.commands), 0}};
    const auto* vertices = reinterpret_cast<const Vertex*>(list.VtxBuffer.Data);
    out.vertices.insert(out.vertices.end(), vertices, vertices + list.VtxBuffer.Size);
    out.indices.insert(out.indices.end(), list.IdxBuffer.Data, list.IdxBuffer.Data + list.IdxBuffer.Size);
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      if (cmd.UserCallback) continue;  // the widgets set none
      out.commands.push_back({glm::vec4(cmd.ClipRect.x, cmd.ClipRect.y, cmd.ClipRect.z, cmd.ClipRect.w),
                              static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(cmd.GetTexID())), cmd.IdxOffset,
                              cmd.ElemCount, cmd.VtxOffset});
      ++copied.commands.count;
    }
    out.lists.push_back(copied);
  }
}

// A canvas under another enabled canvas is laid out as part of that one's tree, so it must not
// become a root too, or its widgets would be listed twice.
bool hasCanvasAncestor(const GameObject& o) {
  for (GameObject* p = o.parent(); p; p = p->parent())
    if (enabledOn<Canvas>(*p)) return true;
  return false;
}

}  // namespace

UiSystem::UiSystem() = default;

UiSystem::~UiSystem() {
  for (UiOverlay* o : overlays_) o->detachedFromUi();
  if (!imgui_) return;
  ImGui::SetCurrentContext(imgui_);
  ImGui::DestroyContext(imgui_);
}

void UiSystem::canvasOn(Canvas& canvas) {
  // A repeated report is ignored, as the search in layout may come upon a canvas that has already
  // reported itself.
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
  canvasesChanged_ = true;
}

void UiSystem::canvasOff(Canvas& canvas) {
  std::erase(canvases_, &canvas);
  // roots_ and canvasInputs_ may still hold plain pointers to this canvas. The flag makes
  // layoutHolds return before it follows them, and the next layout rebuilds both.
  canvasesChanged_ = true;
}

void UiSystem::removeOverlay(UiOverlay& overlay) {
  overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), &overlay), overlays_.end());
}

// Dear ImGui works on one current context, so every entry point that uses it calls this first, to
// create the context or make it current again.
void UiSystem::ensureImGui() {
  if (imgui_) {
    ImGui::SetCurrentContext(imgui_);
    return;
  }
  imgui_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(imgui_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  // The path is read only here, so one set after the context exists has no effect.
  font_ = io.Fonts->AddFontFromFileTTF(fontPath_.c_str(), kFontAtlasSize);
  if (!font_) font_ = io.Fonts->AddFontDefault();
  io.Fonts->Build();
}

void UiSystem::attachRenderer(render::Renderer& renderer) {
  ensureImGui();
  renderer_ = &renderer;
  // A texture cache being set is what turns widget drawing on in onRender; without it only layout,
  // input and the gui step run.
  textures_ = &renderer.textures();
  // Vertex offsets are honoured, so one list may hold more than 64k vertices with 16-bit indices.
  ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
}

void UiSystem::uploadFont() {
  if (fontUploaded_) return;
  fontUploaded_ = true;
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  render::ImageData img;
  img.width = w;
  img.height = h;
  // Four bytes per pixel. The pixels belong to the font atlas, so the image takes a copy that can
  // be moved into the cache.
  img.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  // The texture handle travels as an ImTextureID, and copyDrawData turns it back into a number for
  // each command.
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(textures_->add(std::move(img)))));
}

// --- layout ---

UiSystem::NodeInputs UiSystem::inputsOf(const GameObject& obj) {
  // The rectangle counts even when its component is disabled, while a group counts only when
  // enabled; layoutTree chooses in the same way, so the two have to change together.
  NodeInputs found;
  found.rect = obj.getBehaviour<RectTransform>();
  found.group = enabledOn<CanvasGroup>(obj);
  return inputsThrough(found);
}

UiSystem::NodeInputs UiSystem::inputsThrough(const NodeInputs& was) {
  // Fields of an absent component keep their defaults, so two reads without it compare equal.
  // placedStamp stays 0 here and is filled in by the callers that need it.
  NodeInputs in;
  if (const RectTransform* rt = was.rect) {
    in.rect = rt;
    in.anchorMin = rt->anchorMin;
    in.anchorMax = rt->anchorMax;
    in.pivot = rt->pivot;
    in.position = rt->position;
    in.size = rt->size;
  }
  if (const CanvasGroup* g = was.group) {
    in.group = g;
    in.alpha = g->alpha;
    in.interactable = g->interactable;
    in.blocks = g->blocksRaycasts;
  }
  return in;
}

UiSystem::CanvasInputs UiSystem::inputsOf(const Canvas& c) {
  CanvasInputs in{&c, c.referenceWidth, c.referenceHeight, c.referenceDpi, c.pixelsPerUnit, c.sortOrder};
  // The camera's orthographic size is not recorded, because placeInCamera computes it: it is a
  // result of the layout and not an input.
  if (const render::Camera* cam = c.worldCamera.get()) {
    in.camera = cam;
    in.cameraStamp = cam->transform().latestChange();
    in.cameraViewport = cam->viewport;
    in.cameraOrthographic = cam->orthographic;
  }
  return in;
}

// Whether the last layout still holds: the canvases' trees, the screen, the canvases and every widget's
// placement are as it read them. The trees' change counts come first: when one moved, the pointers kept
// may be stale. Changes elsewhere in the scene (a prop switched off, a character's clip) do not count.
bool UiSystem::layoutHolds(const World&) const {
  // The flag has to be tested before the loops, which follow plain pointers to canvases that may
  // have gone since.
  if (canvasesChanged_ || screen_ != laidOutScreen_ || dpi_ != laidOutDpi_) return false;
  for (std::size_t i = 0; i < roots_.size(); ++i)
    if (roots_[i].second->subtreeChanges() != rootsChangedAt_[i]) return false;
  for (const CanvasInputs& c : canvasInputs_)
    if (!(inputsOf(*c.canvas) == c)) return false;
  for (const Node& n : nodes_) {
    const GameObject* o = n.object.get();
    if (!o) return false;
    // The trees are unchanged (checked above), so the components found last time are still the ones.
    NodeInputs now = inputsThrough(n.inputs);
    // Only widgets placed in a camera are compared by their transform. The layout wrote those
    // positions itself, so the stamp taken after placing is how a move by other code shows up.
    now.placedStamp = n.inputs.placedStamp ? o->transform().latestChange() | 1 : 0;
    if (!(now == n.inputs)) return false;
  }
  return true;
}

void UiSystem::layoutIfChanged(World& world) {
  if (!canvasesSeeded_ || !layoutHolds(world)) layout(world);
}

// Rebuilds nodes_ from nothing, so every Node pointer obtained earlier is invalid afterwards. The
// steps depend on their order: find the canvases, pick and sort the roots, lay out each tree,
// index the nodes, and record last what was read.
void UiSystem::layout(World& world) {
  ++layouts_;
  nodes_.clear();
  if (!canvasesSeeded_) {
    world.visit([&](GameObject& o) {
      if (Canvas* c = o.getBehaviour<Canvas>(); c && c->isActiveAndEnabled()) canvasOn(*c);
      return true;
    });
    canvasesSeeded_ = true;
  }
  roots_.clear();
  for (Canvas* c : canvases_)
    if (!hasCanvasAncestor(c->gameObject())) roots_.emplace_back(c, &c->gameObject());
  // By sort order, then in scene order.
  std::sort(roots_.begin(), roots_.end(), [&](const auto& a, const auto& b) {
    // A higher sort order puts a canvas later in nodes_, so it is drawn over the others and hit
    // before them.
    if (a.first->sortOrder != b.first->sortOrder) return a.first->sortOrder < b.first->sortOrder;
    return world.comesBefore(*a.second, *b.second);
  });
  for (auto& [canvas, obj] : roots_) {
    const float scale = canvas->scaleFor(screen_.x, screen_.y, dpi_);
    // The canvas's own node will sit at this index with its widgets after it, which is the range
    // placeInCamera works on.
    const std::size_t first = nodes_.size();
    layoutTree(*obj, ScreenRect{0, 0, screen_.x, screen_.y}, 1.0f, true, true, scale, true);
    if (canvas->worldCamera) {
      placeInCamera(*canvas, first, scale);
    } else {
      // Overlays and canvasScale() use the scale of the last root canvas without a camera.
      lastScale_ = scale;
    }
  }
  nodeIndex_.clear();
  for (std::size_t i = 0; i < nodes_.size(); ++i) nodeIndex_.emplace_back(nodes_[i].object.get(), i);
  // nodeOf finds entries by binary search, so the index must be sorted by object pointer.
  std::sort(nodeIndex_.begin(), nodeIndex_.end());
  // Read last: placing widgets in a camera sets the camera's size and moves the widgets.
  canvasInputs_.clear();
  for (auto& [canvas, obj] : roots_) canvasInputs_.push_back(inputsOf(*canvas));
  rootsChangedAt_.clear();
  for (auto& root : roots_) rootsChangedAt_.push_back(root.second->subtreeChanges());
  laidOutScreen_ = screen_;
  laidOutDpi_ = dpi_;
  canvasesChanged_ = false;
}

// Moves a canvas's widgets in the world so that the camera shows them where the layout put them on
// the screen. With scale 1.5 and 100 pixels per unit, one world unit covers 150 pixels, so a
// widget centred 300 pixels right of the viewport's centre goes 2 units along the camera's right.
void UiSystem::placeInCamera(Canvas& canvas, std::size_t firstNode, float scale) {
  render::Camera& cam = *canvas.worldCamera;
  const glm::vec4 vp = cam.pixelViewport(screen_);
  const float pixelsPerUnit = scale * std::max(canvas.pixelsPerUnit, 1e-3f);
  // The orthographic size is half the view's height in world units: a viewport 720 pixels high at
  // 150 pixels per unit gives 2.4. Other cameras keep their settings.
  if (cam.orthographic && vp.w > 0) cam.orthographicSize = vp.w * 0.5f / pixelsPerUnit;
  const Transform& eye = cam.gameObject().transform();
  const glm::vec3 origin = eye.position(), right = eye.right(), up = eye.up(), forward = eye.forward();
  const glm::vec2 centre{vp.x + vp.z * 0.5f, vp.y + vp.w * 0.5f};
  // Starts one past firstNode to leave the canvas's own object where it is.
  for (std::size_t i = firstNode + 1; i < nodes_.size(); ++i) {
    GameObject* o = nodes_[i].object.get();
    if (!o || !o->getBehaviour<RectTransform>()) continue;
    Transform& t = o->transform();
    const glm::vec2 offset = (nodes_[i].rect.centre() - centre) / pixelsPerUnit;
    // The distance along the camera's view is kept, so a widget moves only sideways and up or down
    // as the camera sees it.
    const float depth = glm::dot(t.position() - origin, forward);
    // The up term is subtracted because screen y grows downwards.
    const glm::vec3 at = origin + right * offset.x - up * offset.y + forward * depth;
    // Moving a collider costs the physics a refresh: only when the place changed.
    if (glm::length(at - t.position()) > 1e-4f) t.setPosition(at);
    nodes_[i].inputs.placedStamp = t.latestChange() | 1;  // never 0: 0 marks a widget not placed
  }
}

// Adds the object and then its children to nodes_, so later nodes lie on top. Alpha multiplies
// down the tree, and the two flags can only be switched off: groups of 0.5 inside 0.5 give 0.25,
// and a child group cannot take taps again once a parent group has refused them.
void UiSystem::layoutTree(GameObject& obj, const ScreenRect& parent, float alpha, bool blocks, bool interactable,
                          float scale, bool isRoot) {
  // Nothing below an inactive object gets a node, so nodeOf finds none for it and canUse refuses
  // its widgets.
  if (!obj.activeInHierarchy()) return;
  if (CanvasGroup* g = enabledOn<CanvasGroup>(obj)) {
    alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
    blocks = blocks && g->blocksRaycasts;
    interactable = interactable && g->interactable;
  }
  ScreenRect rect = parent;
  // The canvas always covers the screen; other objects without a rectangle fill their parent's.
  if (RectTransform* rt = obj.getBehaviour<RectTransform>()) {
    if (!isRoot) rect = placeRect(*rt, parent, scale);
    rt->setScreenRect(rect);
  }
  nodes_.push_back({obj.handle(), rect, alpha, blocks, interactable, scale, inputsOf(obj)});
  for (const auto& child : obj.children()) layoutTree(*child, rect, alpha, blocks, interactable, scale, false);
}

// Null when the object was not in the last layout. The pointer goes into nodes_, so it must not be
// kept across anything that may lay out again, such as scroll.
const UiSystem::Node* UiSystem::nodeOf(const GameObject* obj) const {
  auto it = std::lower_bound(nodeIndex_.begin(), nodeIndex_.end(), obj,
                             [](const auto& entry, const GameObject* o) { return entry.first < o; });
  return it == nodeIndex_.end() || it->first != obj ? nullptr : &nodes_[it->second];
}

// Looks at this object alone. pointerDown climbs to the parents, so a picture inside a button can
// take the tap on the button's behalf.
bool UiSystem::isTarget(const GameObject& o) const {
  if (auto* i = enabledOn<Image>(o); i && i->raycastTarget) return true;
  if (auto* r = enabledOn<RawImage>(o); r && r->raycastTarget) return true;
  if (auto* t = enabledOn<Text>(o); t && t->raycastTarget) return true;
  // A control without a picture still takes its taps.
  return enabledOn<Button>(o) || enabledOn<Slider>(o) || enabledOn<ScrollView>(o) || enabledOn<EventReporter>(o);
}

GameObject* UiSystem::hitTest(glm::vec2 p) const {
  // Goes from the last node to the first, the reverse of drawing, so the top-most widget wins.
  // Whether a widget is interactable is not asked: a disabled button still takes the tap and
  // shields what lies beneath it.
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
    GameObject* o = it->object.get();
    // Activity is asked again because an object may have been switched off since the layout.
    if (!o || !o->activeInHierarchy() || !it->blocks || it->alpha < kInvisibleAlpha) continue;
    if (it->rect.contains(p) && isTarget(*o)) return o;
  }
  return nullptr;
}

bool UiSystem::canUse(const Behaviour& widget, bool interactableFlag) const {
  return canUse(widget, interactableFlag, nodeOf(&widget.gameObject()));
}

// The widget's own flag, its enabled state and the groups above it must all agree. A null node
// means it was not laid out and cannot be used.
bool UiSystem::canUse(const Behaviour& widget, bool interactableFlag, const Node* n) const {
  return interactableFlag && widget.isActiveAndEnabled() && n && n->interactable && n->alpha >= kInvisibleAlpha;
}

// --- input ---

void UiSystem::onInput(World& world) {
  ensureImGui();
  layoutIfChanged(world);
  // Releases last for one input step, so the gui step sees each of them in a single frame.
  gui_.releases.clear();
  for (const PointerEvent& e : source_->takeEvents()) {
    // The gui step sees every pointer the widgets see, whatever they do with it; a press that an
    // overlay (a dialog, a full-screen ad) takes is not a press on the gui buttons beneath it.
    if (e.phase == PointerPhase::Down && overlayCaptures()) {
      // Clearing the id also drops what a lost release left behind, so the end of this press is
      // not reported as a gui release.
      downAt_.erase(e.id);
      gui_.held.erase(e.id);
    } else if (e.phase == PointerPhase::Down) {
      downAt_[e.id] = e.position;
      gui_.held[e.id] = e.position;
    } else if (e.phase == PointerPhase::Move) {
      // Only pointers already held are updated; a move must not start a hold for a press the
      // overlay took.
      if (gui_.held.count(e.id)) gui_.held[e.id] = e.position;
    } else {
      auto it = downAt_.find(e.id);
      if (it != downAt_.end()) gui_.releases.push_back({it->second, e.position});
      downAt_.erase(e.id);
      gui_.held.erase(e.id);
    }
    handle(world, e);
  }
}

bool UiSystem::overlayCaptures() const {
  for (const UiOverlay* o : overlays_)
    if (o->capturesPointer()) return true;
  return false;
}

void UiSystem::handle(World& world, const PointerEvent& e) {
  // Overlays are asked from the last added, which is drawn on top. While one captures, it gets
  // each new press and the rest of that press; moves and releases of a press begun on a widget go
  // on to the widget.
  for (auto it = overlays_.rbegin(); it != overlays_.rend(); ++it)
    if ((*it)->capturesPointer()) {
      // A press that began on a widget still ends there, so a held button is not left held.
      if (e.phase == PointerPhase::Up && presses_.count(e.id)) break;
      if (e.phase == PointerPhase::Down) return (*it)->pointer(world, e, screen_);
      if (!presses_.count(e.id)) return (*it)->pointer(world, e, screen_);
      break;
    }
  switch (e.phase) {
    case PointerPhase::Down:
      pointerDown(world, e.id, e.position);
      break;
    case PointerPhase::Move:
      if (auto it = presses_.find(e.id); it != presses_.end()) pointerMove(world, it->second, e.position);
      break;
    case PointerPhase::Up:
      if (auto it = presses_.find(e.id); it != presses_.end()) {
        Press press = it->second;
        // Taken out of the map before pointerUp runs, so code called by the click finds this press
        // already over.
        presses_.erase(it);
        pointerUp(world, press, e.position);
      }
      break;
  }
}

void UiSystem::pointerDown(World& world, int id, glm::vec2 p) {
  if (presses_.count(id)) {  // a lost release: end the old press first
    Press old = presses_[id];
    presses_.erase(id);
    pointerUp(world, old, old.last);
  }
  Press press;
  press.start = press.last = p;
  // Climbs from the hit object to find the nearest button and, separately, the nearest object with
  // a slider, scroll view or reporter. A button inside a list therefore yields both, and
  // pointerMove later decides between click and scroll.
  for (GameObject* o = hitTest(p); o; o = o->parent()) {
    if (!press.button)
      if (Button* b = enabledOn<Button>(*o)) press.button = b->handle<Button>();
    if (!press.slider && !press.scroll && !press.reporter) {
      if (Slider* s = enabledOn<Slider>(*o)) press.slider = s->handle<Slider>();
      if (ScrollView* v = enabledOn<ScrollView>(*o)) press.scroll = v->handle<ScrollView>();
      if (EventReporter* r = enabledOn<EventReporter>(*o)) press.reporter = r->handle<EventReporter>();
    }
    // Tested last, so widgets on the canvas's own object still count, while nothing above the
    // canvas does.
    if (enabledOn<Canvas>(*o)) break;
  }
  if (Button* b = press.button.get()) {
    // Usability is tested after the search, so a tap on a disabled button is dropped and does not
    // pass to a button further up. The count lets several fingers hold one button.
    if (canUse(*b, b->interactable))
      ++b->holders_;
    else
      press.button = nullptr;
  }
  if (Slider* s = press.slider.get()) {
    if (canUse(*s, s->interactable))
      slide(world, *s, p);
    else
      press.slider = nullptr;
  }
  // The handle is resolved only now, because slide above runs listeners that may have destroyed
  // the reporter.
  if (EventReporter* r = press.reporter.get()) {
    if (canUse(*r, true))
      world.guard(*r, "pointer down", [&] { r->reportPress(true); });
    else
      press.reporter = nullptr;
  }
  // A press that found no usable widget is not kept, so its moves and release do nothing here.
  if (press.button || press.slider || press.scroll || press.reporter) presses_[id] = press;
}

void UiSystem::pointerMove(World& world, Press& press, glm::vec2 p) {
  const glm::vec2 delta = p - press.last;
  press.last = p;
  // Measured from where the press began, not from the last event: two moves of 6 pixels the same
  // way pass the threshold at 12, and only the second step's 6 pixels are passed on. Once set,
  // dragging lasts until the release.
  if (!press.dragging && glm::length(p - press.start) > kDragThreshold) {
    press.dragging = true;
    // Dragging a list by one of its buttons scrolls the list and does not click the button.
    if (press.scroll) {
      // The hold is given back here, since pointerUp will no longer know the button.
      if (Button* b = press.button.get()) --b->holders_;
      press.button = nullptr;
    }
  }
  // Sliders follow from the first move, without waiting for the threshold.
  if (Slider* s = press.slider.get()) slide(world, *s, p);
  if (!press.dragging) return;
  if (ScrollView* v = press.scroll.get()) scroll(*v, delta);
  if (EventReporter* r = press.reporter.get()) world.guard(*r, "drag", [&] { r->reportDrag(delta); });
}

void UiSystem::pointerUp(World& world, Press& press, glm::vec2 p) {
  if (Button* b = press.button.get()) {
    b->holders_ = std::max(0, b->holders_ - 1);
    const Node* n = nodeOf(&b->gameObject());
    // A release outside the button only lets go of it. Dragging alone does not cancel a click
    // unless a scroll view took the button away.
    if (n && n->rect.contains(p) && canUse(*b, b->interactable)) world.guard(*b, "click", [&] { b->click(); });
  }
  if (EventReporter* r = press.reporter.get()) {
    if (press.dragging) world.guard(*r, "end drag", [&] { r->reportEndDrag(); });
    // The handle is tested again because the end-drag handlers may have destroyed the reporter.
    if (press.reporter) world.guard(*r, "pointer up", [&] { r->reportPress(false); });
  }
}

void UiSystem::slide(World& world, Slider& slider, glm::vec2 p) {
  const Node* n = nodeOf(&slider.gameObject());
  if (!n || n->rect.w <= 0) return;
  // For a bar starting at x 100 and 200 wide, a pointer at 150 gives 0.25, which is 2.5 on a range
  // of 0 to 10. A pointer beyond either end holds that end.
  const float f = std::clamp((p.x - n->rect.x) / n->rect.w, 0.0f, 1.0f);
  world.guard(slider, "value changed",
              [&] { slider.setValue(slider.minValue + f * (slider.maxValue - slider.minValue)); });
}

void UiSystem::scroll(ScrollView& view, glm::vec2 delta) {
  GameObject* content = view.content.get();
  const Node* vn = nodeOf(&view.gameObject());
  const Node* cn = content ? nodeOf(content) : nullptr;
  RectTransform* rt = content ? content->getBehaviour<RectTransform>() : nullptr;
  if (!vn || !cn || !rt || cn->scale <= 0) return;
  float x = cn->rect.x + (view.horizontal ? delta.x : 0.0f);
  // Keep the content covering the view: its left edge no further right than the view's, its right
  // edge no further left.
  const float lo = std::min(vn->rect.x, vn->rect.x + vn->rect.w - cn->rect.w);
  x = std::clamp(x, lo, vn->rect.x);
  float y = cn->rect.y + (view.vertical ? delta.y : 0.0f);
  const float top = std::min(vn->rect.y, vn->rect.y + vn->rect.h - cn->rect.h);
  y = view.vertical ? std::clamp(y, top, vn->rect.y) : cn->rect.y;
  // The rectangles are in screen pixels and the position in reference pixels: at scale 2 a move of
  // 30 pixels adds 15.
  rt->position.x += (x - cn->rect.x) / cn->scale;
  rt->position.y -= (y - cn->rect.y) / cn->scale;  // reference pixels count y up
  // Laid out at once because several moves may arrive in one input step, and the next one must
  // start from the new rectangles. The node pointers above are invalid after this.
  layout(view.world());
}

// --- drawing and the gui step ---

void UiSystem::onRender(World& world) {
  ensureImGui();
  layoutIfChanged(world);
  ImGuiIO& io = ImGui::GetIO();
  // Dear ImGui needs a usable display size and a time step above zero, so a zero-sized screen or a
  // paused clock is raised to a small minimum.
  io.DisplaySize = ImVec2(std::max(1.0f, screen_.x), std::max(1.0f, screen_.y));
  io.DeltaTime = static_cast<float>(std::max(world.time().realDelta, 1e-4));
  // Code in the gui step reaches the frame's pointers and button list through this pointer; it is
  // cleared after rendering, so it holds only during the step.
  io.UserData = &gui_;
  if (textures_) uploadFont();
  ImGui::NewFrame();
  gui_.draw = textures_ != nullptr;
  gui_.buttons.clear();
  if (gui_.draw) drawWidgets(world);
  // Runs without a renderer too, with gui_.draw false.
  world.runGui();
  // The foreground list lies over the widgets, which use the background list, and over the gui
  // step's windows.
  DrawContext ctx{ImGui::GetForegroundDrawList(), font_, screen_, lastScale_};
  if (textures_)
    ctx.texture = [this, &world](const std::string& file) {
      return file.empty() ? 0u : textures_->get(file, world.log());
    };
  for (UiOverlay* o : overlays_) o->draw(world, ctx);
  ImGui::Render();
  io.UserData = nullptr;
  // Copied because Dear ImGui reuses its draw data in the next frame, while the render thread
  // works from the packet.
  if (renderer_) copyDrawData(*ImGui::GetDrawData(), renderer_->frame().gui);
}

void UiSystem::drawRing(ImDrawList& dl, const ProgressRing& ring, const Node& n) const {
  constexpr float kTop = -1.5707964f, kTurn = 6.2831855f;
  constexpr int kSegments = 48;
  const float width = std::max(1.0f, ring.thickness * n.scale);
  // The radius runs along the middle of the stroke, so half the width is taken off to keep the
  // ring inside: a 100 pixel square with a 10 pixel stroke gives 45.
  const float radius = std::min(n.rect.w, n.rect.h) * 0.5f - width * 0.5f;
  if (radius <= 0.0f) return;
  const ImVec2 centre(n.rect.x + n.rect.w * 0.5f, n.rect.y + n.rect.h * 0.5f);
  dl.AddCircle(centre, radius, toColor(ring.backgroundColor, n.alpha), kSegments, width);
  const float f = std::clamp(ring.fraction, 0.0f, 1.0f);
  if (f <= 0.0f) return;
  // Starts at the top and runs clockwise, since y points down. Segments follow the fraction, 12
  // for a quarter turn, and never fewer than 2.
  dl.PathArcTo(centre, radius, kTop, kTop + kTurn * f, std::max(2, static_cast<int>(kSegments * f)));
  dl.PathStroke(toColor(ring.color, n.alpha), 0, width);
}

void UiSystem::drawWidgets(World& world) {
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  for (const Node& n : nodes_) {
    GameObject* o = n.object.get();
    if (!o || n.alpha < kInvisibleAlpha) continue;
    const ImVec2 a(n.rect.x, n.rect.y), b(n.rect.x + n.rect.w, n.rect.y + n.rect.h);
    glm::vec4 tint{1.0f};
    // The tint colours only pictures on the button's own object; labels and child widgets keep
    // their colours.
    if (Button* btn = enabledOn<Button>(*o))
      tint = !canUse(*btn, btn->interactable, &n) ? btn->disabledColor
             : btn->held()                        ? btn->pressedColor
                                                  : btn->normalColor;
    auto picture = [&](glm::vec4 color, const std::string& texture) {
      const unsigned tex = texture.empty() ? 0 : textures_->get(texture, world.log());
      // A texture handle of 0 falls back to a plain rectangle in the same colour.
      if (tex)
        dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(tex)), a, b, ImVec2(0, 0), ImVec2(1, 1),
                     toColor(color * tint, n.alpha));
      else
        dl->AddRectFilled(a, b, toColor(color * tint, n.alpha));
    };
    if (Image* img = enabledOn<Image>(*o)) picture(img->color, img->texture);
    if (RawImage* raw = enabledOn<RawImage>(*o)) picture(raw->color, raw->texture);
    if (Slider* s = enabledOn<Slider>(*o)) {
      const float r = n.rect.h * 0.5f, fx = n.rect.x + s->fraction() * n.rect.w;
      dl->AddRectFilled(a, b, toColor(s->backgroundColor, n.alpha), r);
      // The fill is never narrower than its two rounded ends: on a bar 20 pixels high it is at
      // least 20 wide, even at fraction 0.
      dl->AddRectFilled(a, ImVec2(std::max(fx, a.x + 2 * r), b.y), toColor(s->fillColor, n.alpha), r);
      if (s->showHandle) dl->AddCircleFilled(ImVec2(fx, a.y + r), r * 1.2f, toColor(s->handleColor, n.alpha));
    }
    if (ProgressRing* ring = enabledOn<ProgressRing>(*o)) drawRing(*dl, *ring, n);
    if (Text* t = enabledOn<Text>(*o); t && !t->text.empty()) {
      const float size = t->fontSize * n.scale * textScale_;
      // Measured with the same size and wrap width as it is drawn with, so wrapped text is centred
      // by its full height. Alignment shifts the whole block, and any other alignment string
      // leaves it at the left.
      const ImVec2 extent = font_->CalcTextSizeA(size, FLT_MAX, n.rect.w, t->text.c_str());
      float x = n.rect.x;
      if (t->alignment == "center") x += (n.rect.w - extent.x) * 0.5f;
      if (t->alignment == "right") x += n.rect.w - extent.x;
      const float y = n.rect.y + (n.rect.h - extent.y) * 0.5f;
      dl->AddText(font_, size, ImVec2(x, y), toColor(t->color, n.alpha), t->text.c_str(), nullptr, n.rect.w);
    }
  }
}

}  // namespace engine::ui
