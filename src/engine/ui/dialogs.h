#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_overlay.h"

namespace engine::ui {

class UiSystem;

enum class DialogButton { Positive, Negative, Neutral };
// "positive", "negative" or "neutral": the notification the phone sends for that button.
const char* notificationName(DialogButton button);

// A phone-style message box: one to three buttons (positive, negative, neutral in that order).
struct DialogRequest {
  std::string title;
  std::string message;
  std::vector<std::string> buttons;
  std::string icon;  // an image under the assets, empty for none
  std::string tag;
};

// Toasts and dialogs drawn in the game's own style over every widget. One dialog shows at a time
// (later ones wait); while one shows, the pointer goes to it only. Headless runs log them and answer
// each dialog with its positive button on the next frame.
class Dialogs : public System, public UiOverlay {
 public:
  using Answer = std::function<void(DialogButton, const std::string& tag)>;

  Dialogs(UiSystem& ui, bool headless);
  ~Dialogs() override;

  void shortToast(World& world, const std::string& message);
  void longToast(World& world, const std::string& message);
  void showDialog(World& world, DialogRequest request, Answer answer = {});
  // The phone's own calls, buttons in positive, negative, neutral order; `icon` may be empty.
  void dialogWithOneButton(World& world, const std::string& title, const std::string& message,
                           const std::string& positive, const std::string& icon, const std::string& tag);
  void dialogWithTwoButtons(World& world, const std::string& title, const std::string& message,
                            const std::string& positive, const std::string& negative, const std::string& icon,
                            const std::string& tag);
  void dialogWithThreeButtons(World& world, const std::string& title, const std::string& message,
                              const std::string& positive, const std::string& negative, const std::string& neutral,
                              const std::string& icon, const std::string& tag);
  // Every answered dialog is also reported to these, as the phone's positive / negative / neutral
  // notification with the dialog's tag. Returns an id for removeListener.
  int addListener(Answer listener);
  void removeListener(int id);
  bool dialogShowing() const { return !queue_.empty(); }
  std::size_t toastsShowing() const { return toasts_.size(); }
  // The screen rectangles of the showing dialog's buttons, in button order.
  std::vector<ScreenRect> buttonRects(glm::vec2 screen) const;

  void onInput(World& world) override;
  void onFrameEnd(World& world) override;

  bool capturesPointer() const override { return dialogShowing(); }
  void pointer(World& world, const PointerEvent& e, glm::vec2 screen) override;
  void draw(World& world, const DrawContext& ctx) override;
  void detachedFromUi() override { ui_ = nullptr; }

 private:
  struct Pending {
    DialogRequest request;
    Answer answer;
  };
  struct Toast {
    std::string text;
    double until = 0;
  };
  void toast(World& world, const std::string& message, double seconds);
  void answer(World& world, DialogButton button);
  ScreenRect panelRect(glm::vec2 screen) const;

  UiSystem* ui_;
  bool headless_;
  std::deque<Pending> queue_;
  std::vector<Toast> toasts_;
  std::vector<std::pair<int, Answer>> listeners_;
  int nextListener_ = 1;
  int pressedButton_ = -1;
};

}  // namespace engine::ui
