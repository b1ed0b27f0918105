/*
 * Checks layout, hit testing and pointer handling of the widgets by building small scenes under
 * one canvas and feeding them queued pointer events. Positions and sizes are given in reference
 * pixels with y up from the parent's anchor, while the resulting rectangles and the pointer events
 * are in screen pixels with y down. The usual path is to create widgets, lay them out to learn
 * where they landed, queue events at those points and run a frame, which delivers the events to
 * the widgets. Direct calls to layout serve tests that need rectangles without running a frame.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_reporter.h"
#include "engine/ui/gui.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_types.h"
#include "support/test_world.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Gives each test a world with a UI system and one canvas. SetUp has to run before any helper,
// since widget uses the canvas as its default parent and the others use ui.
struct UiFixture : ::testing::Test {
  testsupport::TestWorld world{registerUiTypes};
  UiSystem* ui = nullptr;
  GameObject* canvas = nullptr;

  void SetUp() override {
    ui = &world.withUi().get<UiSystem>();
    canvas = &world->createObject("Canvas");
    canvas->addBehaviour<Canvas>();
    canvas->addBehaviour<RectTransform>();
  }

  // Makes an object with a RectTransform; a null parent puts it straight under the canvas. Later
  // calls add later siblings, which matters to tests that stack widgets.
  GameObject& widget(const std::string& name, GameObject* parent, glm::vec2 amin, glm::vec2 amax, glm::vec2 pivot,
                     glm::vec2 pos, glm::vec2 size) {
    GameObject& o = world->createObject(name, parent ? parent : canvas);
    auto& rt = o.addBehaviour<RectTransform>();
    rt.anchorMin = {amin, 0};
    rt.anchorMax = {amax, 0};
    rt.pivot = {pivot, 0};
    rt.position = {pos, 0};
    rt.size = {size, 0};
    return o;
  }

  // Makes a 120 x 60 button whose centre lies at the given offset from the parent's bottom-left
  // corner. The listener keeps the clicks pointer itself, so the counter must outlive every tap on
  // the button.
  Button& button(const std::string& name, glm::vec2 centre, GameObject* parent = nullptr, int* clicks = nullptr) {
    GameObject& o = widget(name, parent, {0, 0}, {0, 0}, {0.5f, 0.5f}, centre, {120, 60});
    o.addBehaviour<Image>();
    Button& b = o.addBehaviour<Button>();
    if (clicks) b.clickListeners.push_back([clicks] { ++*clicks; });
    return b;
  }

  // Lays out first, so the point is right even for widgets made since the last frame. That also
  // counts as a layout, so it would disturb a test that compares layout counts.
  glm::vec2 centreOf(GameObject& o) {
    ui->layout(*world);
    return o.getBehaviour<RectTransform>()->screenRect().centre();
  }
  void frame() { world.frames(1); }
  // Spreads the tap over two frames: the press is handled in the first and the release, which
  // completes the click, in the second.
  void tap(glm::vec2 p, int id = 0) {
    ui->pointerQueue().down(id, p);
    frame();
    ui->pointerQueue().up(id, p);
    frame();
  }
};

TEST_F(UiFixture, AnchoredRectanglesFollowTheScreenSize) {
  struct Case {
    const char* name;
    glm::vec2 amin, amax, pivot, pos, size;
  };
  // Where the two anchors differ, size is added to the span between them. So "topStretch" with
  // width -40 on an 800 wide screen is 760 wide, and its centred pivot leaves 20 on either side.
  const Case cases[] = {
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}},
      {"bottomLeft", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}},
      {"topRight", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {80, 80}},
      {"topStretch", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-40, 60}},
      {"fullScreen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
  };
  struct Screen {
    glm::vec2 size;
    float scale;  // min(w / 800, h / 480)
  };
  // The smaller ratio wins so that the whole reference area fits: 1024 / 800 is 1.28 and 768 / 480
  // is 1.6, which gives 1.28.
  const Screen screens[] = {{{800, 480}, 1.0f}, {{1280, 720}, 1.5f}, {{1024, 768}, 1.28f}};
  // Expected x, y (top-left, y down), w, h for each case on each screen.
  auto expected = [](const Case& c, const Screen& s) -> ScreenRect {
    const std::string n = c.name;
    const float k = s.scale, W = s.size.x, H = s.size.y;
    if (n == "centre") return {W / 2 - 100 * k, H / 2 - 50 * k, 200 * k, 100 * k};
    // Turns a distance from the bottom into a y from the top. At 1280 x 720 with k 1.5 this is x
    // 15, y 720 - 30 - 75 = 615, 150 wide and 75 high.
    if (n == "bottomLeft") return {10 * k, H - 20 * k - 50 * k, 100 * k, 50 * k};
    if (n == "topRight") return {W - 10 * k - 80 * k, 10 * k, 80 * k, 80 * k};
    if (n == "topStretch") return {20 * k, 0, W - 40 * k, 60 * k};
    return {0, 0, W, H};
  };
  std::vector<GameObject*> objs;
  for (const Case& c : cases) objs.push_back(&widget(c.name, nullptr, c.amin, c.amax, c.pivot, c.pos, c.size));
  for (const Screen& s : screens) {
    // The same widgets are kept for every screen, so a layout must work from the anchors again and
    // not from the rectangles of the screen before.
    ui->setScreenSize(s.size);
    ui->layout(*world);
    for (std::size_t i = 0; i < objs.size(); ++i) {
      const ScreenRect got = objs[i]->getBehaviour<RectTransform>()->screenRect();
      const ScreenRect want = expected(cases[i], s);
      SCOPED_TRACE(std::string(cases[i].name) + " at " + std::to_string(int(s.size.x)) + "x" +
                   std::to_string(int(s.size.y)));
      EXPECT_NEAR(got.x, want.x, 1e-3);
      EXPECT_NEAR(got.y, want.y, 1e-3);
      EXPECT_NEAR(got.w, want.w, 1e-3);
      EXPECT_NEAR(got.h, want.h, 1e-3);
    }
  }
}

TEST_F(UiFixture, NestedRectanglesAreAnchoredToTheirParent) {
  ui->setScreenSize({800, 480});
  GameObject& panel = widget("Panel", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
  GameObject& inner = widget("Inner", &panel, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 20});
  ui->layout(*world);
  // The panel spans x 100 to 300 and rises from 100 to 200 above the bottom. The inner top-right
  // corner sits on the panel's, so x is 300 - 50 and y is 480 - 200 = 280.
  const ScreenRect r = inner.getBehaviour<RectTransform>()->screenRect();
  EXPECT_FLOAT_EQ(r.x, 250);  // the panel's right edge is at x 300
  EXPECT_FLOAT_EQ(r.y, 480 - 200);
}

// Frames lay out only when something a layout reads changed, and every such change shows in the next frame.
TEST_F(UiFixture, FramesLayOutAgainOnlyAfterAChange) {
  ui->setScreenSize({800, 480});
  GameObject& panel = widget("Panel", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
  GameObject& inner = widget("Inner", &panel, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {50, 20});
  auto& group = panel.addBehaviour<CanvasGroup>();
  auto rect = [&] { return inner.getBehaviour<RectTransform>()->screenRect(); };
  // The new widgets cost a layout of their own; it must be over before the count is taken as
  // settled.
  frame();
  const std::uint64_t settled = ui->layouts();
  frame();
  frame();
  EXPECT_EQ(ui->layouts(), settled);
  struct Change {
    const char* what;
    std::function<void()> make;
    std::function<bool()> shows;
  };
  // The changes run in this order and build on each other. The panel moved to x 300 is at 600 once
  // the 1600 x 960 screen doubles the scale, and "shown" needs the "hidden" before it.
  const Change changes[] = {
      {"parent moved", [&] { panel.getBehaviour<RectTransform>()->position.x = 300; }, [&] { return rect().x == 300; }},
      {"own size", [&] { inner.getBehaviour<RectTransform>()->size.x = 70; }, [&] { return rect().w == 70; }},
      {"screen",
       [&] {
         ui->setScreenSize({1600, 960});
       },
       [&] { return rect().x == 600; }},
      {"hidden", [&] { inner.setActive(false); }, [&] { return ui->hitTest(rect().centre()) == nullptr; }},
      {"shown", [&] { inner.setActive(true); }, [&] { return true; }},
      {"group faded", [&] { group.alpha = 0; }, [&] { return true; }},
      {"new widget",
       [&] {
         widget("Late", &panel, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {5, 5});
       },
       [&] { return true; }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    const std::uint64_t before = ui->layouts();
    c.make();
    frame();
    EXPECT_GT(ui->layouts(), before);
    EXPECT_TRUE(c.shows());
    // Taken after the change has been laid out, so one more frame with nothing new must leave it
    // as it is.
    const std::uint64_t after = ui->layouts();
    frame();
    EXPECT_EQ(ui->layouts(), after);
  }
  // The rest of the scene changing (a prop switched off and on, a new object) is no change to the widgets.
  GameObject& prop = world->createObject("Prop");
  frame();
  const std::uint64_t quiet = ui->layouts();
  prop.setActive(false);
  frame();
  prop.setActive(true);
  world->createObject("Spark", &prop);
  frame();
  EXPECT_EQ(ui->layouts(), quiet);
}

TEST_F(UiFixture, TapFiresTheClickListsOnceAndDragOffCancels) {
  int clicks = 0;
  Button& b = button("Play", {200, 200}, nullptr, &clicks);
  // The scene-data path as well: the event list sets an object inactive.
  GameObject& flag = world->createObject("Flag");
  // Names the target by handle and the method by text, with false as the argument, so a click has
  // to switch the flag object off.
  b.onClick.calls.push_back({flag.handle(), "GameObject", "SetActive", false});
  tap(centreOf(b.gameObject()));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(flag.activeSelf());
  EXPECT_FALSE(b.held());

  // Pressed on the button but lifted elsewhere: no click.
  ui->pointerQueue().down(0, centreOf(b.gameObject()));
  // The press gets a frame of its own here because held can only be seen between the press and the
  // release.
  frame();
  EXPECT_TRUE(b.held());
  ui->pointerQueue().up(0, {700, 20});
  frame();
  EXPECT_EQ(clicks, 1);
  // A press and release inside one frame still counts once.
  ui->pointerQueue().down(0, centreOf(b.gameObject()));
  ui->pointerQueue().up(0, centreOf(b.gameObject()));
  frame();
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiFixture, HiddenOrBlockedButtonsDoNotReact) {
  struct Case {
    const char* name;
    std::function<void(GameObject& panel)> setUp;
  };
  // Each entry makes the button unresponsive by another route: through the panel's active state,
  // through a group above the button, or on the button itself.
  const Case cases[] = {
      {"inactive panel", [](GameObject& p) { p.setActive(false); }},
      {"group alpha 0", [](GameObject& p) { p.addBehaviour<CanvasGroup>().alpha = 0.0f; }},
      {"group not interactable", [](GameObject& p) { p.addBehaviour<CanvasGroup>().interactable = false; }},
      {"button not interactable", [](GameObject& p) { p.child(0)->getBehaviour<Button>()->interactable = false; }},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int clicks = 0;
    GameObject& panel = widget("Panel" + std::to_string(i), nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Button& b = button("Button", {400, 240}, &panel, &clicks);
    // Taken before the case is applied, while the panel is still active and plain, so the tap
    // lands where the button was laid out.
    const glm::vec2 at = centreOf(b.gameObject());
    c.setUp(panel);
    tap(at);
    EXPECT_EQ(clicks, 0);
    // Every round has its own full-screen panel with the case's change on it; removing it keeps
    // that panel from influencing the next round.
    world->destroy(panel);
    frame();
    ++i;
  }
}

TEST_F(UiFixture, PanelsCoverWhatLiesUnderThemUnlessTheyLetTapsThrough) {
  int clicks = 0;
  Button& b = button("Under", {400, 240}, nullptr, &clicks);
  // Made after the button under the same canvas and stretched over all of it, so it lies on top at
  // every point of the button.
  GameObject& cover = widget("Cover", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  cover.addBehaviour<Image>();
  const glm::vec2 at = centreOf(b.gameObject());
  tap(at);
  EXPECT_EQ(clicks, 0);
  // A faded-in overlay that lets taps through.
  cover.addBehaviour<CanvasGroup>().blocksRaycasts = false;
  tap(at);
  EXPECT_EQ(clicks, 1);
}

// Canvases draw and take taps by sort order, then scene order; one switched off or added later counts at once.
TEST_F(UiFixture, CanvasesStackBySortOrderThenSceneOrder) {
  auto overlay = [&](const char* name, int sortOrder) {
    GameObject& o = world->createObject(name);
    o.addBehaviour<Canvas>().sortOrder = sortOrder;
    o.addBehaviour<RectTransform>();
    return &o;
  };
  GameObject* later = overlay("Later", 0);  // same sort order as the fixture's canvas, after it in the scene
  // All three buttons share the centre (200, 200) in canvases of the same scale, so every hit test
  // below asks about one point and only the stacking decides.
  button("Under", {200, 200});
  Button& over = button("Over", {200, 200}, later);
  EXPECT_EQ(ui->hitTest(centreOf(over.gameObject())), &over.gameObject());
  GameObject* top = overlay("Top", 5);
  world->createObject("Root Child", top);
  Button& onTop = button("OnTop", {200, 200}, top);
  EXPECT_EQ(ui->hitTest(centreOf(onTop.gameObject())), &onTop.gameObject());
  // Disables just the Canvas component and leaves its object active; the next step switches off a
  // whole object instead. After either, the hit falls to the next canvas down without a frame
  // being run.
  top->getBehaviour<Canvas>()->setEnabled(false);
  EXPECT_EQ(ui->hitTest(centreOf(over.gameObject())), &over.gameObject());
  later->setActive(false);
  EXPECT_EQ(ui->hitTest(centreOf(over.gameObject())), world->findPath("Canvas/Under"));
}

// Each finger has its own pointer id, so lifting 1 releases the left button and leaves 2 holding
// the right one.
TEST_F(UiFixture, TwoFingersHoldTwoButtons) {
  int leftClicks = 0, rightClicks = 0;
  Button& left = button("Brake", {100, 100}, nullptr, &leftClicks);
  Button& right = button("Gas", {700, 100}, nullptr, &rightClicks);
  ui->pointerQueue().down(1, centreOf(left.gameObject()));
  ui->pointerQueue().down(2, centreOf(right.gameObject()));
  frame();
  EXPECT_TRUE(left.held());
  EXPECT_TRUE(right.held());
  ui->pointerQueue().up(1, centreOf(left.gameObject()));
  frame();
  EXPECT_FALSE(left.held());
  EXPECT_TRUE(right.held());
  ui->pointerQueue().up(2, centreOf(right.gameObject()));
  frame();
  EXPECT_EQ(leftClicks, 1);
  EXPECT_EQ(rightClicks, 1);
}

TEST_F(UiFixture, SliderKeepsItsValueInRangeAndFollowsThePointer) {
  GameObject& o = widget("Bar", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 40});
  Slider& s = o.addBehaviour<Slider>();
  // The lower end keeps its default, which the -3 below shows to be 0.
  s.maxValue = 100;
  s.setValue(150);
  EXPECT_FLOAT_EQ(s.value, 100);
  s.setValue(-3);
  EXPECT_FLOAT_EQ(s.value, 0);
  ui->layout(*world);
  const ScreenRect r = o.getBehaviour<RectTransform>()->screenRect();
  // A press alone already sets the value: a quarter of the way along a range of 0 to 100 is 25.
  ui->pointerQueue().down(0, {r.x + r.w * 0.25f, r.centre().y});
  frame();
  EXPECT_NEAR(s.value, 25, 1e-3);
  // The finger was never lifted, so the slider still follows it. Twice the width would mean 200,
  // which is held at the maximum.
  ui->pointerQueue().move(0, {r.x + r.w * 2, r.centre().y});  // beyond the end
  frame();
  EXPECT_FLOAT_EQ(s.value, 100);
}

TEST_F(UiFixture, DragsReportDeltasAndScrollViewsMoveTheirContent) {
  ui->setScreenSize({800, 480});
  GameObject& pad = widget("Pad", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 300});
  EventReporter& rep = pad.addBehaviour<EventReporter>();
  glm::vec2 total{0};
  int ends = 0;
  rep.dragListeners.push_back([&](glm::vec2 d) { total += d; });
  rep.endDragListeners.push_back([&] { ++ends; });
  const glm::vec2 c = centreOf(pad);
  // Four events go into one frame and none may be lost. The positions are absolute and the reports
  // relative: (30, 0) and then (20, -10) add up to (50, -10).
  ui->pointerQueue().down(0, c);
  ui->pointerQueue().move(0, c + glm::vec2(30, 0));
  ui->pointerQueue().move(0, c + glm::vec2(50, -10));
  ui->pointerQueue().up(0, c + glm::vec2(50, -10));
  frame();
  EXPECT_EQ(total, glm::vec2(50, -10));
  EXPECT_EQ(ends, 1);

  // A list 1000 wide in a 400-wide view; a drag on one of its buttons scrolls and does not click.
  GameObject& view = widget("View", nullptr, {0, 0}, {0, 0}, {0, 0}, {400, 0}, {400, 200});
  // The anchors run from bottom to top at the left edge, so a height of 0 means as high as the
  // view, while the width stays at 1000.
  GameObject& content = widget("Content", &view, {0, 0}, {0, 1}, {0, 0}, {0, 0}, {1000, 0});
  view.addBehaviour<ScrollView>().content = content.handle();
  int clicks = 0;
  Button& item = button("Item", {150, 100}, &content, &clicks);
  // The view shows 400 of 1000, which leaves 600 to scroll, so a drag of 200 to the left stays
  // within the limits and moves the content by its full length.
  const glm::vec2 start = centreOf(item.gameObject());
  ui->pointerQueue().down(0, start);
  ui->pointerQueue().move(0, start + glm::vec2(-200, 0));
  ui->pointerQueue().up(0, start + glm::vec2(-200, 0));
  frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_NEAR(content.getBehaviour<RectTransform>()->position.x, -200, 1e-3);
  // Dragged far right: the content's left edge stops at the view's.
  ui->pointerQueue().down(0, start);
  ui->pointerQueue().move(0, start + glm::vec2(20, 0));
  ui->pointerQueue().move(0, start + glm::vec2(900, 0));
  ui->pointerQueue().up(0, start);
  frame();
  EXPECT_NEAR(content.getBehaviour<RectTransform>()->position.x, 0, 1e-3);
}

// Asks for its button anew in every gui step and counts the steps that report a press.
struct GuiProbe : Behaviour {
  int presses = 0;
  void onGui() override {
    if (guiButton({10, 10, 200, 100}, "Short Toast")) ++presses;
  }
};

TEST_F(UiFixture, ImmediateButtonsReportAPressOnce) {
  GameObject& o = world->createObject("Gui");
  GuiProbe& probe = o.addBehaviour<GuiProbe>();
  frame();  // start
  // The first tap lies inside the rectangle, which reaches from (10, 10) to (210, 110), and the
  // second lies outside. A tap lasts two frames, yet it may be reported in only one of them.
  tap({50, 50});
  tap({500, 500});
  EXPECT_EQ(probe.presses, 1);
  // Called from the test body and not from onGui, so it must answer false however large the
  // rectangle is.
  EXPECT_FALSE(guiButton({0, 0, 1000, 1000}, "outside the gui step"));
}

}  // namespace

TEST_F(UiFixture, TheScaleFollowsTheScreensDensityButNeverOutgrowsTheFit) {
  struct Case {
    glm::vec2 size;
    float dpi;
    float scale;  // screen pixels per reference pixel
  };
  // With a density given, the expected scale is the smaller of dpi / 160 and the fit. At 400 dpi
  // that is 2.5 against 1080 / 480 = 2.25, so the fit wins; at 132 dpi it is 0.825 against 1.28,
  // so the density wins.
  const Case cases[] = {
      {{800, 480}, 0, 1.0f},       // density unknown: the fit
      {{2400, 1080}, 400, 2.25f},  // a tall phone: the fit is the smaller
      {{1024, 768}, 132, 0.825f},  // a tablet: a thumb's size, not the screen's
      {{1920, 1080}, 192, 1.2f},   // a desktop window (96 dpi seen from twice as far)
      {{1280, 720}, 0, 1.5f},
  };
  // 100 reference pixels wide, so its width on the screen is 100 times the scale.
  GameObject& box = widget("Box", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 40});
  for (const Case& c : cases) {
    ui->setScreenSize(c.size);
    // Set in every round, because the density of the last case would otherwise carry over; 0 in
    // the final row goes back to unknown.
    ui->setScreenDpi(c.dpi);
    ui->layout(*world);
    SCOPED_TRACE(std::to_string(int(c.size.x)) + "x" + std::to_string(int(c.size.y)) + " at " + std::to_string(c.dpi) +
                 " dpi");
    EXPECT_NEAR(box.getBehaviour<RectTransform>()->screenRect().w, 100 * c.scale, 1e-3);
  }
}

TEST_F(UiFixture, ACameraCanvasPlacesItsObjectsWhereTheCameraShowsTheirRectangles) {
  // A HUD camera at (0, -200, 0) looking along +Z; the sprite sits 10 m in front of it.
  GameObject& eye = world->createObject("Hud Camera");
  eye.transform().setLocalPosition({0, -200, 0});
  auto& cam = eye.addBehaviour<render::Camera>();
  cam.orthographic = true;
  GameObject& hud = world->createObject("Buttons", &eye);
  auto& hudCanvas = hud.addBehaviour<Canvas>();
  // With a camera set, a layout works on the scene: it sets the camera's orthographic size and
  // moves the objects to where their rectangles should appear.
  hudCanvas.worldCamera = cam.handle<render::Camera>();
  hudCanvas.pixelsPerUnit = 48;
  hud.addBehaviour<RectTransform>();
  GameObject& pedal = world->createObject("Pedal", &hud);
  pedal.transform().setLocalPosition({0, 0, 10});
  auto& rt = pedal.addBehaviour<RectTransform>();
  // Anchors and pivot all sit in the bottom-right corner, so the position (-16, 16) is the gap
  // between the pedal's corner and the screen's.
  rt.anchorMin = rt.anchorMax = rt.pivot = {1, 0, 0};
  rt.position = {-16, 16, 0};
  rt.size = {110, 140, 0};
  for (glm::vec2 size : {glm::vec2(1024, 768), glm::vec2(2400, 1080), glm::vec2(800, 480)}) {
    SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
    ui->setScreenSize(size);
    ui->layout(*world);
    const float scale = std::min(size.x / 800, size.y / 480);
    // Half the screen height in world units, at 48 reference pixels to a unit. For 800 x 480 it is
    // 480 / 96 = 5, and for 1024 x 768 at scale 1.28 it is 6.25.
    EXPECT_NEAR(cam.orthographicSize, size.y / (2 * scale * 48), 1e-3);
    const glm::vec3 seen = cam.worldToScreenPoint(pedal.transform().position(), size);
    EXPECT_NEAR(seen.x, size.x - (16 + 55) * scale, 0.05);  // its centre, 16 reference px in from the corner
    EXPECT_NEAR(seen.y, size.y - (16 + 70) * scale, 0.05);
    // The layout moves the pedal across the view only; its distance of 10 from the camera has to
    // survive.
    EXPECT_NEAR(seen.z, 10, 1e-3);
  }
}
