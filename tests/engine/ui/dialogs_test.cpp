/*
 * Drives the dialog system in a test world, first in the mode that logs and answers by itself,
 * then in the mode that shows a dialog and waits for a tap or the back key. Each test adds
 * UiSystem before Dialogs, which takes a reference to it, then asks with a callback that collects
 * the answers. Frames have to run before the answers are checked, because they are delivered while
 * the world advances.
 */
#include "engine/ui/dialogs.h"

#include <gtest/gtest.h>

#include "support/test_world.h"

using namespace engine;
using namespace engine::ui;

namespace {

struct DialogFixture : ::testing::Test {
  testsupport::TestWorld world;
  // Refers to the world's own log, so lines written later can be read through it. It is
  // initialised from world, which must therefore stay declared above it.
  const std::vector<std::string>& log = world.logLines();
};

TEST_F(DialogFixture, HeadlessDialogsAreLoggedAndAnsweredPositiveInTurn) {
  auto& ui = world->addSystem<UiSystem>();
  auto& dialogs = world->addSystem<Dialogs>(ui, true);
  std::vector<std::pair<DialogButton, std::string>> answers;
  auto record = [&](DialogButton b, const std::string& tag) { answers.emplace_back(b, tag); };
  dialogs.showDialog(*world, {"Test Title", "Test Message", {"Yes", "No"}, "test_dialog_icon", "Tag 002"}, record);
  dialogs.showDialog(*world, {"Test Title", "Test Message", {"OK"}, "", "Tag 001"}, record);
  dialogs.longToast(*world, "Test Message");
  EXPECT_TRUE(answers.empty());  // never inside the call that asked
  world.frames(2);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0], std::make_pair(DialogButton::Positive, std::string("Tag 002")));
  EXPECT_EQ(answers[1].second, "Tag 001");
  EXPECT_EQ(log.front(), "dialog: \"Test Title\" \"Test Message\" [Yes] [No] tag \"Tag 002\"");
  EXPECT_NE(std::find(log.begin(), log.end(), "toast: Test Message"), log.end());
  EXPECT_EQ(dialogs.toastsShowing(), 1u);
  // The toast is still up after the first two frames; 240 more outlast it.
  world.frames(240);
  EXPECT_EQ(dialogs.toastsShowing(), 0u);
}

TEST_F(DialogFixture, AShowingDialogTakesThePointerAndReportsItsButton) {
  auto& ui = world->addSystem<UiSystem>();
  auto& dialogs = world->addSystem<Dialogs>(ui, false);
  std::vector<DialogButton> answers;
  dialogs.showDialog(*world, {"T", "M", {"Yes", "No", "Neutral"}, "", "Tag 003"},
                     [&](DialogButton b, const std::string&) { answers.push_back(b); });
  const auto rects = dialogs.buttonRects(ui.screenSize());
  ASSERT_EQ(rects.size(), 3u);
  // Buttons for thumbs: at least 60 px tall at 1280 x 720.
  EXPECT_GE(rects[2].h, 60.0f);
  // Press and release are queued together, so a single frame answers the dialog. Index 2 is the
  // third label, "Neutral".
  ui.pointerQueue().down(0, rects[2].centre());
  ui.pointerQueue().up(0, rects[2].centre());
  world.frames(1);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], DialogButton::Neutral);
  EXPECT_FALSE(dialogs.dialogShowing());
}

// The back key cancels the dialog that shows (its only button if it has one) and reaches no screen.
TEST_F(DialogFixture, TheBackKeyCancelsTheShowingDialog) {
  auto& input = world->addSystem<Input>();
  auto& ui = world->addSystem<UiSystem>();
  auto& dialogs = world->addSystem<Dialogs>(ui, false);
  std::vector<DialogButton> answers;
  auto record = [&](DialogButton b, const std::string&) { answers.push_back(b); };
  dialogs.showDialog(*world, {"T", "M", {"Yes", "No"}, "", "two"}, record);
  dialogs.showDialog(*world, {"T", "M", {"OK"}, "", "one"}, record);
  // The dialogs are answered in the order they were asked: the first press gives Negative for
  // "two", the second gives Positive for "one". The key is up for a frame in between so that the
  // second press counts as a new one.
  for (int i = 0; i < 2; ++i) {
    input.setKey("escape", true);
    world.frames(1);
    input.setKey("escape", false);
    world.frames(1);
  }
  EXPECT_EQ(answers, (std::vector<DialogButton>{DialogButton::Negative, DialogButton::Positive}));
}

}  // namespace
