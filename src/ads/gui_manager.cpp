/*
 * Draws a grid of test buttons that open toasts and dialogs through the Dialogs system. The button
 * size is measured on creation and again on each update, and onGui lays out the grid from the last
 * measured size.
 */
#include "ads/gui_manager.h"

#include "engine/core/world.h"
#include "engine/ui/dialogs.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui_system.h"

namespace ads {

void GuiManager::onCreated() { measure(); }
void GuiManager::update() { measure(); }

void GuiManager::measure() {
  auto* ui = world().system<engine::ui::UiSystem>();
  // Without a UI system the last measured size stays, which is zero before the first measurement.
  if (!ui) return;
  // Whole pixels, as the screen reports them; the divisions round down.
  const int W = static_cast<int>(ui->screenSize().x), H = static_cast<int>(ui->screenSize().y);
  // On 800 x 480 this gives 380 x 96, so the columns cover 10 to 390 and 400 to 780.
  ButtonHeight = static_cast<float>(H / 5);
  ButtonWidth = static_cast<float>(W / 2 - 20);
}

void GuiManager::onGui() {
  auto* dialogs = world().system<engine::ui::Dialogs>();
  const float w = ButtonWidth, h = ButtonHeight;
  engine::ui::guiSetColor({1, 1, 1, 1});
  auto button = [&](float x, float y, const char* label) { return engine::ui::guiButton({x, y, w, h}, label); };
  // The button comes first in the condition so that it is drawn even when there is no Dialogs
  // system; the press then does nothing.
  if (button(10, 10, "Short Toast") && dialogs) dialogs->shortToast(world(), "Test Message");
  if (button(w + 20, 10, "Long Toast") && dialogs) dialogs->longToast(world(), "Test Message");
  if (button(10, h + 20, "Dialog Box With One Button") && dialogs)
    dialogs->dialogWithOneButton(world(), "Test Title", "Test Message", "OK", "", "Tag 001");
  if (button(w + 20, h + 20, "Dialog Box With Two Buttons") && dialogs)
    dialogs->dialogWithTwoButtons(world(), "Test Title", "Test Message", "Yes", "No", "test_dialog_icon", "Tag 002");
  if (button(10, 2 * h + 30, "Dialog Box With Three Buttons") && dialogs)
    dialogs->dialogWithThreeButtons(world(), "Test Title", "Test Message", "Yes", "No", "Neutral", "test_dialog_icon",
                                    "Tag 003");
}

}  // namespace ads
