/*
 * Drives the two ad test screens and the identifier settings the way a player and a loader would.
 * Each screen test adds one behaviour to the fixture's world, lets frames run so that it draws its
 * buttons, then checks their rectangles or taps them and looks for the effect in the log or in the
 * dialogs. The last test needs no world: it checks the identifiers in use and reads a deliberately
 * wrong file from a temporary directory.
 */
#include "ads/demo_scene.h"
#include "ads/gui_manager.h"
#include "ads/medaition_setting.h"
#include "ads_fixture.h"
#include "support/temp_dir.h"

namespace adstest {
namespace {

using Drawn = ui::GuiFrame::Drawn;

// The size is set before the frames run because the buttons are laid out from it. The list comes
// back by value, so a test can keep tapping places from it while later frames draw again.
struct TestScreensTest : AdsWorld {
  std::vector<Drawn> drawn(glm::vec2 screen) {
    ui->setScreenSize(screen);
    world.frames(2);
    return ui->guiButtons();
  }
};

TEST_F(TestScreensTest, TheAdButtonsAreFractionsOfTheScreenInTwoColumns) {
  world->createObject("Demo").addBehaviour<ads::DemoScene>();
  const auto b = drawn({1280, 720});
  ASSERT_EQ(b.size(), 9u);
  // At 1280 by 720 the columns start at 0.1 and 0.55 of the width and a button is 0.35 wide and
  // 0.15 high. Rows start at 0.05 of the height and step by 0.175, which is 126 pixels.
  const float rows[] = {36, 162, 288, 414, 540};
  const char* labels[] = {"Request\nBanner",    "Hide\nBanner",          "Request\nInterstitial",
                          "Show\nInterstitial", "Destroy\nInterstitial", "Request\nRewarded Ad",
                          "Show\nRewarded Ad",  "Request\nKestrel",      "Show\nKestrel"};
  for (std::size_t i = 0; i < b.size(); ++i) {
    SCOPED_TRACE(labels[i]);
    // The first five buttons fill the left column and the other four restart at the top of the
    // right one, so button 5 shares row 0 with button 0.
    const bool left = i < 5;
    EXPECT_NEAR(b[i].rect.x, left ? 128 : 704, 1e-3);
    EXPECT_NEAR(b[i].rect.y, rows[left ? i : i - 5], 1e-3);
    EXPECT_NEAR(b[i].rect.z, 448, 1e-3);
    EXPECT_NEAR(b[i].rect.w, 108, 1e-3);
    EXPECT_EQ(b[i].fontSize, 44);
    EXPECT_EQ(b[i].label, labels[i]);
  }
  // Both font sizes fit 0.035 of the width cut to a whole number: 44.8 gives 44 and 67.2 gives 67.
  EXPECT_EQ(drawn({1920, 1080}).front().fontSize, 67);
}

TEST_F(TestScreensTest, EachAdButtonSendsItsRequestToTheFacade) {
  world->createObject("Demo").addBehaviour<ads::DemoScene>();
  const auto b = drawn({1280, 720});
  const char* sent[] = {"ads: request banner",
                        "ads: hide banner",
                        "ads: request interstitial",
                        "ads: show interstitial",
                        "ads: destroy interstitial",
                        "ads: load rewarded ad",
                        "ads: show rewarded ad",
                        "ads: request second-network interstitial",
                        "ads: show second-network interstitial"};
  for (std::size_t i = 0; i < b.size(); ++i) {
    SCOPED_TRACE(sent[i]);
    // Counting before and after ties the new log line to this tap, whatever was logged earlier.
    const int before = world.logged(sent[i]);
    tap({b[i].rect.x + 10, b[i].rect.y + 10});
    EXPECT_EQ(world.logged(sent[i]), before + 1);
  }
  // None of the nine buttons asks for the rectangle ad, so it is called directly. The count of
  // exactly 1 also shows that no tap above requested it.
  world->findPath("Demo")->getBehaviour<ads::DemoScene>()->ShowRectangleAd();
  EXPECT_EQ(world.logged("ads: request rectangle at BottomLeft"), 1);
}

TEST_F(TestScreensTest, TheDialogButtonsFollowTheScreenInWholePixels) {
  auto& gui = world->createObject("Dialogs").addBehaviour<ads::GuiManager>();
  struct Case {
    glm::vec2 screen;
    float w, h;
  } cases[] = {{{1920, 1080}, 940, 216}, {{1081, 720}, 520, 144}, {{1280, 719}, 620, 143}};
  // The odd sizes prove the rounding down: (1081 - 40) / 2 is 520.5 and becomes 520, and a fifth
  // of 719 is 143.8 and becomes 143.
  for (const Case& c : cases) {
    const auto b = drawn(c.screen);
    EXPECT_EQ(gui.buttonWidth(), c.w);
    EXPECT_EQ(gui.buttonHeight(), c.h);
    ASSERT_EQ(b.size(), 5u);
    // Margin and gaps are 10 pixels, so the second column starts at 10 + w + 10 and the third row
    // at 10 + 2 * (h + 10).
    const glm::vec2 corners[] = {{10, 10}, {c.w + 20, 10}, {10, c.h + 20}, {c.w + 20, c.h + 20}, {10, 2 * c.h + 30}};
    for (std::size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(glm::vec2(b[i].rect.x, b[i].rect.y), corners[i]) << b[i].label;
      EXPECT_EQ(glm::vec2(b[i].rect.z, b[i].rect.w), glm::vec2(c.w, c.h));
    }
  }
}

TEST_F(TestScreensTest, TheDialogButtonsOpenTheToastsAndDialogsWithTheirTestTexts) {
  std::vector<std::pair<ui::DialogButton, std::string>> notes;
  dialogs->addListener([&](ui::DialogButton b, const std::string& tag) { notes.emplace_back(b, tag); });
  world->createObject("Dialogs").addBehaviour<ads::GuiManager>();
  const auto b = drawn({1280, 720});
  tap({b[0].rect.x + 5, b[0].rect.y + 5});
  tap({b[1].rect.x + 5, b[1].rect.y + 5});
  EXPECT_EQ(dialogs->toastsShowing(), 2u);
  struct Case {
    std::size_t button;
    std::vector<std::string> labels;
    std::string tag;
    ui::DialogButton answer;
  } cases[] = {{2, {"OK"}, "Tag 001", ui::DialogButton::Positive},
               {3, {"Yes", "No"}, "Tag 002", ui::DialogButton::Negative},
               {4, {"Yes", "No", "Neutral"}, "Tag 003", ui::DialogButton::Neutral}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    tap({b[c.button].rect.x + 5, b[c.button].rect.y + 5});
    ASSERT_TRUE(dialogs->dialogShowing());
    const auto rects = dialogs->buttonRects(ui->screenSize());
    // The answer is used as an index into these rectangles, so their number is checked first. Of
    // the labels only the count matters here.
    ASSERT_EQ(rects.size(), c.labels.size());
    // The dialog covers the test buttons; answering it must not press the one beneath.
    tap(rects[static_cast<std::size_t>(c.answer)].centre());
    EXPECT_FALSE(dialogs->dialogShowing());
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.back(), std::make_pair(c.answer, c.tag));
  }
  // One note for each dialog: the two toasts reported nothing and no answer was reported twice.
  EXPECT_EQ(notes.size(), 3u);
  EXPECT_EQ(world.logged("dialog answered: negative tag \"Tag 002\""), 1);
}

TEST(MedaitionSettingTest, TheShippedIdentifiersReadCleanAndAFaultNamesFileAndIdentifier) {
  EXPECT_EQ(ads::MedaitionSetting::problem(), "");
  // Taking addresses works only while these accessors return references; returning by value would
  // not compile.
  for (const std::string* id :
       {&ads::MedaitionSetting::zorvoApId(), &ads::MedaitionSetting::zorvoBannerAdId(),
        &ads::MedaitionSetting::zorvoIntertetitalAdId(), &ads::MedaitionSetting::zorvoRewardedAdId(),
        &ads::MedaitionSetting::zorvoNativeAdId(), &ads::MedaitionSetting::testAdDeviceId()})
    EXPECT_FALSE(id->empty());
  const testsupport::TempDir dir("ads-units");
  // The first identifier is valid and the second is a number, so a reader that filled in fields as
  // it went would leave "a" behind.
  const auto file = dir.write("units.json", R"({"units": {"zorvoApId": "a", "zorvoBannerAdId": 7}})");
  const auto bad = ads::MedaitionSetting::read(file);
  EXPECT_EQ(bad.problem, file.string() + ": /units/zorvoBannerAdId: expected a string");
  EXPECT_EQ(bad.zorvoApId, "") << "nothing half-read is kept";
}

}  // namespace
}  // namespace adstest
