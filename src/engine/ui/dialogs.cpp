/*
 * Keeps a queue of message boxes and a list of timed toasts, and paints both as an overlay of the
 * ui system. showDialog() appends to the queue, and its front entry is the one laid out, drawn and
 * answered. The back key, a pointer release on a button and a headless frame all end in answer(),
 * which pops the entry before it tells the callback and then the listeners. Drawing and hit
 * testing both take their rectangles from buttonRects(), so the two can't drift apart.
 */
#include "engine/ui/dialogs.h"

#include <imgui.h>

#include <algorithm>
#include <cstdint>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

namespace {

// How long the phone shows its toasts.
constexpr double kShortToastSeconds = 2.0;
constexpr double kLongToastSeconds = 3.5;
// The dialog in reference pixels (800 x 480): wide enough for three thumb-sized buttons.
constexpr float kPanelWidth = 520.0f, kPanelHeight = 260.0f, kButtonHeight = 60.0f, kMargin = 16.0f;
constexpr float kTitleSize = 30.0f, kMessageSize = 22.0f, kToastSize = 22.0f;

// A dialog's icon names one of the game's own images.
std::string iconFile(const std::string& icon) { return "textures/icons/" + icon + ".png"; }

ImU32 rgba(float r, float g, float b, float a) { return ImGui::ColorConvertFloat4ToU32(ImVec4(r, g, b, a)); }

}  // namespace

const char* notificationName(DialogButton button) {
  switch (button) {
    case DialogButton::Positive:
      return "positive";
    case DialogButton::Negative:
      return "negative";
    case DialogButton::Neutral:
      return "neutral";
  }
  // Reached only by a value outside the enum, such as one cast from an integer.
  return "positive";
}

Dialogs::Dialogs(UiSystem& ui, bool headless) : ui_(&ui), headless_(headless) { ui_->addOverlay(*this); }

Dialogs::~Dialogs() {
  // detachedFromUi() nulls ui_, so the overlay is removed only while it is still attached.
  if (ui_) ui_->removeOverlay(*this);
}

void Dialogs::shortToast(World& world, const std::string& message) { toast(world, message, kShortToastSeconds); }
void Dialogs::longToast(World& world, const std::string& message) { toast(world, message, kLongToastSeconds); }

void Dialogs::toast(World& world, const std::string& message, double seconds) {
  if (headless_) world.log().write("toast: " + message);
  // Stores an absolute expiry on the realTime clock that onFrameEnd() also reads: a short toast
  // made at 10.0 expires at 12.0.
  toasts_.push_back({message, world.time().realTime + seconds});
}

void Dialogs::showDialog(World& world, DialogRequest request, Answer answer) {
  // A phone dialog has one to three buttons; extra ones are dropped, none becomes "OK".
  if (request.buttons.empty()) request.buttons.push_back("OK");
  // A button's position is cast straight to DialogButton, which has three values, so a fourth
  // would have no answer to give.
  if (request.buttons.size() > 3) request.buttons.resize(3);
  if (headless_) {
    std::string line = "dialog: \"" + request.title + "\" \"" + request.message + "\"";
    for (const auto& b : request.buttons) line += " [" + b + "]";
    world.log().write(line + " tag \"" + request.tag + "\"");
  }
  queue_.push_back({std::move(request), std::move(answer)});
}

void Dialogs::dialogWithOneButton(World& world, const std::string& title, const std::string& message,
                                  const std::string& positive, const std::string& icon, const std::string& tag) {
  showDialog(world, {title, message, {positive}, icon, tag});
}

void Dialogs::dialogWithTwoButtons(World& world, const std::string& title, const std::string& message,
                                   const std::string& positive, const std::string& negative, const std::string& icon,
                                   const std::string& tag) {
  showDialog(world, {title, message, {positive, negative}, icon, tag});
}

void Dialogs::dialogWithThreeButtons(World& world, const std::string& title, const std::string& message,
                                     const std::string& positive, const std::string& negative,
                                     const std::string& neutral, const std::string& icon, const std::string& tag) {
  showDialog(world, {title, message, {positive, negative, neutral}, icon, tag});
}

int Dialogs::addListener(Answer listener) {
  // Ids count up from 1 and aren't reused, so removing a listener twice matches nothing the second
  // time and can't hit a newer one.
  listeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void Dialogs::removeListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

// Needs a showing dialog: onInput() checks the queue first, and pointer() gets here only over a
// button rectangle, which an empty queue never yields.
void Dialogs::answer(World& world, DialogButton button) {
  // Taken off the queue before anyone is told, so a callback may call showDialog(), which would
  // otherwise grow the queue under the entry in use. dialogShowing() already leaves this dialog
  // out by then.
  Pending p = std::move(queue_.front());
  queue_.pop_front();
  // A press begun on this dialog must not count towards the next one.
  pressedButton_ = -1;
  world.log().write(std::string("dialog answered: ") + notificationName(button) + " tag \"" + p.request.tag + "\"");
  // An empty function is skipped, since calling it would throw. A std::exception from one receiver
  // is logged and the others still hear the answer.
  auto deliver = [&](const Answer& to) {
    if (!to) return;
    try {
      to(button, p.request.tag);
    } catch (const std::exception& e) {
      world.log().write(std::string("dialog \"") + p.request.tag + "\": answer failed: " + e.what());
    }
  };
  deliver(p.answer);
  // A listener may remove itself while it is told.
  const auto listeners = listeners_;
  // Walking the copy also means that a listener removed by an earlier one is still told about this
  // answer.
  for (const auto& [id, listener] : listeners) deliver(listener);
}

void Dialogs::onInput(World& world) {
  if (queue_.empty()) return;
  // The back key cancels the showing dialog before any screen sees it, as the phone's own would.
  auto* input = world.system<Input>();
  // With two or three buttons the back key answers Negative; a lone "OK" has no negative button,
  // so it answers Positive.
  if (input && input->takeKeyDown("escape"))
    return answer(world, queue_.front().request.buttons.size() > 1 ? DialogButton::Negative : DialogButton::Positive);
  // At most one dialog is answered per call, so three queued dialogs take three calls.
  if (headless_) answer(world, DialogButton::Positive);
}

void Dialogs::onFrameEnd(World& world) {
  const double now = world.time().realTime;
  // A toast goes once its expiry is reached. The survivors keep their order, which draw() relies
  // on for stacking.
  toasts_.erase(std::remove_if(toasts_.begin(), toasts_.end(), [&](const Toast& t) { return t.until <= now; }),
                toasts_.end());
}

ScreenRect Dialogs::panelRect(glm::vec2 screen) const {
  // The smaller ratio keeps the panel on screen: at 1600 x 960 the scale is 2, giving a 1040 x 520
  // panel at (280, 220).
  const float s = std::min(screen.x / 800.0f, screen.y / 480.0f);
  const float w = kPanelWidth * s, h = kPanelHeight * s;
  return {(screen.x - w) * 0.5f, (screen.y - h) * 0.5f, w, h};
}

std::vector<ScreenRect> Dialogs::buttonRects(glm::vec2 screen) const {
  std::vector<ScreenRect> out;
  if (queue_.empty()) return out;
  const ScreenRect p = panelRect(screen);
  const float s = p.w / kPanelWidth, m = kMargin * s;
  const auto n = static_cast<float>(queue_.front().request.buttons.size());
  // Margins surround the buttons, one more than there are buttons: three at scale 1 are (520 - 4 *
  // 16) / 3 = 152 wide. showDialog() guarantees at least one button, so n is never 0.
  const float bw = (p.w - m * (n + 1)) / n, bh = kButtonHeight * s;
  for (std::size_t i = 0; i < queue_.front().request.buttons.size(); ++i)
    out.push_back({p.x + m + static_cast<float>(i) * (bw + m), p.y + p.h - m - bh, bw, bh});
  return out;
}

void Dialogs::pointer(World& world, const PointerEvent& e, glm::vec2 screen) {
  const auto rects = buttonRects(screen);
  int over = -1;
  for (std::size_t i = 0; i < rects.size(); ++i)
    if (rects[i].contains(e.position)) over = static_cast<int>(i);
  // A press that misses the buttons stores -1, so only a press and release on the same button
  // answers.
  if (e.phase == PointerPhase::Down) pressedButton_ = over;
  if (e.phase == PointerPhase::Up) {
    // The rectangles follow button order, so index 0, 1 or 2 is Positive, Negative or Neutral.
    if (over >= 0 && over == pressedButton_) return answer(world, static_cast<DialogButton>(over));
    pressedButton_ = -1;
  }
}

void Dialogs::draw(World&, const DrawContext& ctx) {
  ImDrawList* dl = ctx.drawList;
  if (!dl || !ctx.font) return;
  const float s = std::min(ctx.screen.x / 800.0f, ctx.screen.y / 480.0f);
  float toastY = ctx.screen.y * 0.82f;
  // Runs from the newest toast to the oldest; toastY is the bottom edge of the next box, so older
  // toasts stack upwards.
  for (auto it = toasts_.rbegin(); it != toasts_.rend(); ++it) {
    const float size = kToastSize * s;
    const ImVec2 ext = ctx.font->CalcTextSizeA(size, FLT_MAX, ctx.screen.x * 0.8f, it->text.c_str());
    // The box is one text size wider on each side and 0.6 taller, which the 0.3 offset of the text
    // below splits evenly.
    const ImVec2 a((ctx.screen.x - ext.x) * 0.5f - size, toastY - ext.y - size * 0.6f);
    const ImVec2 b((ctx.screen.x + ext.x) * 0.5f + size, toastY);
    dl->AddRectFilled(a, b, rgba(0.12f, 0.12f, 0.12f, 0.88f), size);
    dl->AddText(ctx.font, size, ImVec2(a.x + size, a.y + size * 0.3f), rgba(1, 1, 1, 1), it->text.c_str(), nullptr,
                ctx.screen.x * 0.8f);
    toastY = a.y - size * 0.4f;
  }
  if (queue_.empty()) return;
  const DialogRequest& r = queue_.front().request;
  // Painted after the toasts, so it dims them too while a dialog shows.
  dl->AddRectFilled(ImVec2(0, 0), ImVec2(ctx.screen.x, ctx.screen.y), rgba(0, 0, 0, 0.55f));
  const ScreenRect p = panelRect(ctx.screen);
  const float m = kMargin * s;
  dl->AddRectFilled(ImVec2(p.x, p.y), ImVec2(p.x + p.w, p.y + p.h), rgba(0.98f, 0.85f, 0.2f, 1.0f), 14 * s);
  dl->AddRect(ImVec2(p.x, p.y), ImVec2(p.x + p.w, p.y + p.h), rgba(0.2f, 0.15f, 0.05f, 1.0f), 14 * s, 0, 3 * s);
  float titleX = p.x + m;
  // Without an icon name, or with texture 0, no picture is drawn and the title stays at the left
  // margin.
  if (const unsigned icon = r.icon.empty() ? 0u : ctx.texture(iconFile(r.icon))) {
    const float side = kTitleSize * s * 1.2f;
    dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(icon)), ImVec2(titleX, p.y + m * 0.8f),
                 ImVec2(titleX + side, p.y + m * 0.8f + side));
    titleX += side + m * 0.6f;
  }
  dl->AddText(ctx.font, kTitleSize * s, ImVec2(titleX, p.y + m), rgba(0.15f, 0.1f, 0.05f, 1), r.title.c_str());
  dl->AddText(ctx.font, kMessageSize * s, ImVec2(p.x + m, p.y + m * 2 + kTitleSize * s), rgba(0.15f, 0.1f, 0.05f, 1),
              r.message.c_str(), nullptr, p.w - 2 * m);
  const auto rects = buttonRects(ctx.screen);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const ScreenRect& b = rects[i];
    // pressedButton_ holds until the release, so the button stays dark even when the pointer
    // slides off it.
    const bool down = static_cast<int>(i) == pressedButton_;
    dl->AddRectFilled(ImVec2(b.x, b.y), ImVec2(b.x + b.w, b.y + b.h),
                      down ? rgba(0.55f, 0.3f, 0.05f, 1) : rgba(0.85f, 0.45f, 0.1f, 1), 10 * s);
    const float size = kMessageSize * s;
    const ImVec2 ext = ctx.font->CalcTextSizeA(size, FLT_MAX, 0.0f, r.buttons[i].c_str());
    dl->AddText(ctx.font, size, ImVec2(b.x + (b.w - ext.x) * 0.5f, b.y + (b.h - ext.y) * 0.5f), rgba(1, 1, 1, 1),
                r.buttons[i].c_str());
  }
}

}  // namespace engine::ui
