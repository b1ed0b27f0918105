// The five level cut-scenes over their step tables, in small code-built level frames: every field of the
// member is an object named after the field, with the component its role needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cutscenes/cut_script10.h"
#include "cutscenes/cut_script7.h"
#include "cutscenes/cutscenes_types.h"
#include "engine/anim/anim_types.h"
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/path_mover.h"
#include "engine/render/camera.h"
#include "engine/render/render_types.h"
#include "levelmanager/free_mode_game_manager.h"
#include "levelmanager/levelmanager_types.h"
#include "support/test_world.h"
#include "traffic/traffic_types.h"

namespace {

using engine::GameObject;
using levelmanager::FreeModeGameManager;

// At time scale 1 a frame adds 1/60 game second, at 0.3 it adds 0.005. A wait ends on a frame, so
// table rows sit a little before or after a step, never right on a later one.
constexpr double kDt = 1.0 / 60.0;

// What a row checks: the object's activity, its camera or animator, the criminals' walk (path mover running
// and every figure's clip on; false: paused and all clips off), or the level clock flag `modcheck`.
enum class Check { Active, Camera, Animator, Walking, Clock };

// One expectation at one moment. Rows of a table may stand in any order, since playTable() sorts
// them by time before it plays them.
struct Row {
  double t;  // game seconds after the sequence began (negative: before a triggered member is called)
  // Names a field of the member, which is also the name of its object. It is nullptr in Clock
  // rows, which read the level manager instead.
  const char* object;
  Check what;
  bool expected;
};

// The scene and timeline of one cut-scene type. CutsceneWorld builds the objects from the type's
// registered fields, so each name below must match a field or an object of the level frame
// exactly, odd spellings included.
struct Member {
  const char* type;
  const char* trigger;  // "" for the opening members, which run when the scene starts
  const char* group;    // the field of the cut-scene criminals
  // Objects switched off before the member joins the scene. An object that is not listed but has a
  // false Active row at 0 was therefore switched off by the member itself.
  std::vector<const char*> startInactive;
  // Switches off the Animator component and leaves the object active. Each name must pass
  // hasAnimator(), or there is no component to switch.
  std::vector<const char*> animatorsOff;
  std::vector<Row> rows;
};

// Matches "Cam" anywhere in the name, so MainCamera, HelicopterCam and CutScenCam1 all get a
// camera.
bool hasCamera(const std::string& field) { return field.find("Cam") != std::string::npos; }
// rfind with position 0 is a prefix test, so DialogueNo1 and Dialogue2 both match. The other two
// are compared whole, which keeps AirplaneCam1 a camera and HelicopterDown a plain object.
bool hasAnimator(const std::string& field) {
  return field.rfind("Dialogue", 0) == 0 || field == "HelicopterAnim" || field == "Airplane1";
}

// A minimal level frame: the level manager with its objective dialog, then the member on "CutScene".
struct CutsceneWorld {
  // The constructor finds the member's type by name in this registry, so the cut-scene types have
  // to be registered here along with the components the frame uses.
  testsupport::TestWorld world{engine::render::registerRenderTypes, engine::registerAnimTypes,
                               traffic::registerTrafficTypes, levelmanager::registerLevelManagerTypes,
                               cutscenes::registerCutsceneTypes};
  // These pointers are borrowed from the world above and are good for as long as it lives.
  FreeModeGameManager* manager = nullptr;
  GameObject* cutscene = nullptr;
  engine::Behaviour* member = nullptr;
  // Held by reference, so the table must outlive the world. The tables below are namespace
  // constants; a temporary Member would dangle.
  const Member& table;

  // Builds the level, then the member with its fields and starting states, and attaches it last.
  // Passing false for cutsceneActive holds the member back, so a test can set the time scale
  // before its start runs.
  CutsceneWorld(const Member& m, int figures, bool cutsceneActive = true) : table(m) {
    // Created before the field loop so that a field of this name picks up this canvas through
    // objectFor() and not a second, empty one.
    auto& canvas = world->createObject("GameCanvous");
    auto& level = world->createObject("LevelManager");
    manager = &level.addBehaviour<FreeModeGameManager>();
    manager->objectivedialoge = world->createObject("Objective", &canvas).handle();
    manager->controls = world->createObject("Controls", &canvas).handle();

    // Stays detached until every field is filled and every starting state is set, so the member
    // enters the scene complete.
    auto holder = world->createDetached("CutScene");
    const engine::TypeInfo* type = world.registry.find(m.type);
    member = &holder->addBehaviour(*type);
    // Every object field gets an object with the field's own name, which is what lets a table row
    // address it.
    for (const auto& field : type->fields) {
      if (field.kind == engine::FieldKind::Object) field.set(*member, objectFor(field.name).handle());
    }
    std::vector<engine::ObjectRef> list;
    // The figures become children of the group object, where the Walking check looks for them.
    // With 0 figures the list stays empty and the group has no children.
    for (int i = 0; i < figures; ++i) {
      auto& f = world->createObject("Figure" + std::to_string(i), &objectFor(m.group));
      f.addBehaviour<engine::Animation>();
      list.push_back(f.handle());
    }
    for (const auto& field : type->fields)
      if (field.kind == engine::FieldKind::ObjectList) field.set(*member, list);
    // Uses object() and not objectFor(), so a misspelled name fails the test and does not quietly
    // create a stray object.
    for (const char* name : m.startInactive) object(name).setActive(false);
    for (const char* name : m.animatorsOff) object(name).getBehaviour<engine::Animator>()->setEnabled(false);
    holder->setActive(cutsceneActive);
    cutscene = &world->attach(std::move(holder));
  }

  // Finds or creates. Components are added only on creation, so an object the constructor made
  // earlier, such as the canvas, is returned as it is.
  GameObject& objectFor(const std::string& field) {
    if (auto* o = world->findPath(field)) return *o;
    auto& o = world->createObject(field);
    if (hasCamera(field)) o.addBehaviour<engine::render::Camera>();
    if (hasAnimator(field)) o.addBehaviour<engine::Animator>();
    // The criminals' group carries the path mover whose paused state the Walking check reads.
    if (field == table.group) o.addBehaviour<engine::PathMover>().points = {{0, 0, 10}, {0, 0, 20}};
    return o;
  }
  GameObject& object(const std::string& name) {
    auto* o = world->findPath(name);
    // EXPECT and not ASSERT, because the fatal form needs a function that returns void.
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  void frame() { world->step(kDt); }
  double gameTime() const { return world->time().gameTime; }
  // Counts game time, so a lower time scale takes more frames: one game second is about 60 frames
  // at scale 1 and about 200 at 0.3. At scale 0 the loop would not end. It stops on the first
  // frame at or past the target.
  void runGameSeconds(double s) {
    const double until = gameTime() + s;
    while (gameTime() < until) frame();
  }
  // Calls the operation by its registered name with an empty argument. It applies to members with
  // a non-empty trigger.
  void trigger() { world.registry.find(table.type)->operation(table.trigger)->invoke(*member, engine::Arg{}); }

  // Reads the present value of what the row checks; the caller compares it with the expected one.
  // Camera, Animator and Walking rows need an object that has that component.
  bool state(const Row& r) {
    // A Clock row has a null name, which must not be turned into a std::string, so the lookup is
    // skipped.
    GameObject* o = r.what == Check::Clock ? nullptr : &object(r.object);
    switch (r.what) {
      case Check::Active:
        return o->activeSelf();
      case Check::Camera:
        return o->getBehaviour<engine::render::Camera>()->enabled();
      case Check::Animator:
        return o->getBehaviour<engine::Animator>()->enabled();
      case Check::Walking: {
        const bool moving = !o->getBehaviour<engine::PathMover>()->paused();
        // Both start true and stay true when there are no children, so with 0 figures the path
        // mover alone decides the result.
        bool clipsOn = true, clipsOff = true;
        for (std::size_t i = 0; i < o->childCount(); ++i) {
          const bool on = o->child(i)->getBehaviour<engine::Animation>()->enabled();
          clipsOn = clipsOn && on;
          clipsOff = clipsOff && !on;
        }
        // Mover and clips have to agree. With two figures, one clip on and one off clears both
        // flags, so neither return is taken and the mix is reported below.
        if (moving && clipsOn) return true;
        if (!moving && clipsOff) return false;
        ADD_FAILURE() << "criminals half stopped: mover " << (moving ? "running" : "paused");
        // Returns the opposite of what the row wants, so the caller's comparison fails too and its
        // message names the member and the time.
        return !r.expected;
      }
      case Check::Clock:
        return manager->modcheck;
    }
    return false;
  }

  // Plays the member and checks each row at its game time.
  void playTable() {
    frame();  // the scene's first frame: every start runs
    // An empty trigger marks an opening member, whose sequence has already begun in the frame
    // above.
    const bool triggered = *table.trigger != '\0';
    if (triggered) manager->objectiveok();  // the player is driving when the trigger fires
    std::vector<Row> rows = table.rows;
    // The loop below can only move forward in time, so rows must ascend. The stable sort keeps
    // rows of equal time in table order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.t < b.t; });
    double t0 = gameTime();
    bool called = !triggered;
    for (const Row& r : rows) {
      // The first row at 0 or later fires the trigger, after one more game second. No frame runs
      // between the call and the rows at 0, so those check what the call does at once.
      if (!called && r.t >= 0) {
        runGameSeconds(1.0);
        trigger();
        t0 = gameTime();
        called = true;
      }
      while (gameTime() - t0 < r.t) frame();
      // The check is printed as its position in the enum: 0 is Active, 3 is Walking, 4 is Clock.
      // The name is tested for null because Clock rows have none.
      EXPECT_EQ(state(r), r.expected) << table.type << " at " << r.t << " s: " << (r.object ? r.object : "modcheck")
                                      << " check " << static_cast<int>(r.what);
    }
  }
  // Collects the log lines that begin with "error in", leaving other log output aside.
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (const auto& l : world.logLines())
      if (l.rfind("error in", 0) == 0) out.push_back(l);
    return out;
  }
};

using C = Check;
constexpr bool T = true;
constexpr bool F = false;

// Pairs of rows bracket a step: fade is off at 3.9 and on at 4.2, and the main camera is off at
// 13.4 and on at 13.6. MainCamera loses its Camera component while the object stays active. The
// clock is still stopped at the end.
const Member kCutScript{"CutScript",
                        "",
                        "Criminals",
                        {"fade", "HelicopterDown", "LevelAudio"},
                        {"DialogueNo2"},
                        {{0, "HelicopAudio", C::Active, T},     {0, "Criminals", C::Walking, F},
                         {0, "DustParticle", C::Active, T},     {0, "GameCanvous", C::Active, F},
                         {0, "LevelCriminals", C::Active, F},   {0, "CutScenCam", C::Active, F},
                         {0, "MainCamera", C::Camera, F},       {0, "MainCamera", C::Active, T},
                         {0, "DialogueNo1", C::Animator, T},    {0, "Criminals", C::Active, F},
                         {0, "HelicopterAnim", C::Active, T},   {0, "HelicopterCam", C::Active, T},
                         {0, "DialogueNo2", C::Animator, F},    {0, nullptr, C::Clock, F},
                         {3.9, "fade", C::Active, F},           {4.2, "fade", C::Active, T},
                         {4.2, "HelicopterAnim", C::Active, F}, {4.2, "DialogueNo1", C::Active, F},
                         {4.2, "HelicopterCam", C::Active, T},  {4.7, "DialogueNo2", C::Animator, T},
                         {4.7, "HelicopterCam", C::Active, F},  {4.7, "CutScenCam", C::Active, T},
                         {4.7, "HelicopterDown", C::Active, T}, {4.7, "fade", C::Active, F},
                         {4.7, "Criminals", C::Active, F},      {7.7, "Criminals", C::Active, T},
                         {7.7, "Criminals", C::Walking, T},     {13.4, "MainCamera", C::Camera, F},
                         {13.6, "Criminals", C::Walking, F},    {13.6, "HelicopAudio", C::Active, F},
                         {13.6, "LevelAudio", C::Active, T},    {13.6, "LevelCriminals", C::Active, T},
                         {13.6, "GameCanvous", C::Active, T},   {13.6, "Criminals", C::Active, F},
                         {13.6, "DustParticle", C::Active, F},  {13.6, "CutScenCam", C::Active, F},
                         {13.6, "DialogueNo2", C::Active, F},   {13.6, "MainCamera", C::Camera, T},
                         {13.6, nullptr, C::Clock, F}}};

// Follows the same course as CutScript with the fade about 3 s later, at 7.2 instead of 4.2. No
// animator is switched off beforehand, so the Dialogue2 row at 0 shows that the member does it.
const Member kCutScript8{"CutScript8",
                         "",
                         "Criminals",
                         {"fade", "HelicopterDown", "LevelAudio"},
                         {},
                         {{0, "Criminals", C::Walking, F},       {0, "DustParticle", C::Active, T},
                          {0, "GameCanvous", C::Active, F},      {0, "LevelCriminals", C::Active, F},
                          {0, "CutScenCam", C::Active, F},       {0, "MainCamera", C::Camera, F},
                          {0, "Criminals", C::Active, F},        {0, "Dialogue2", C::Animator, F},
                          {0, "Dialogue1", C::Animator, T},      {0, "CutSceneAudio", C::Active, T},
                          {0, "HelicopterCam", C::Active, T},    {0, nullptr, C::Clock, F},
                          {6.9, "Dialogue1", C::Active, T},      {6.9, "fade", C::Active, F},
                          {7.2, "fade", C::Active, T},           {7.2, "Dialogue1", C::Active, F},
                          {7.2, "HelicopterAnim", C::Active, F}, {7.7, "Dialogue2", C::Animator, T},
                          {7.7, "HelicopterCam", C::Active, F},  {7.7, "CutScenCam", C::Active, T},
                          {7.7, "HelicopterDown", C::Active, T}, {7.7, "fade", C::Active, F},
                          {10.7, "Criminals", C::Active, T},     {10.7, "Criminals", C::Walking, T},
                          {16.4, "CutSceneAudio", C::Active, T}, {16.7, "CutSceneAudio", C::Active, F},
                          {16.7, "LevelAudio", C::Active, T},    {16.7, "Dialogue2", C::Active, F},
                          {16.7, "Criminals", C::Walking, F},    {16.7, "LevelCriminals", C::Active, T},
                          {16.7, "GameCanvous", C::Active, T},   {16.7, "Criminals", C::Active, F},
                          {16.7, "DustParticle", C::Active, F},  {16.7, "CutScenCam", C::Active, F},
                          {16.7, "MainCamera", C::Camera, T}}};

// The view passes from CutScenCam1 to AirplaneCam by 3.2, to CutScenCam2 by 7.2 and to GamePlayCam
// by 14.2. Only LevelAudio starts inactive, so the other objects that are off at 0 were hidden by
// the member.
const Member kCutScript6{"CutScript6",
                         "",
                         "CutSceneCriminals",
                         {"LevelAudio"},
                         {},
                         {{0, "CutSceneCriminals", C::Walking, F},
                          {0, "MiniMap", C::Active, F},
                          {0, "Airplane1", C::Active, F},
                          {0, "CutScenCam1", C::Active, T},
                          {0, "AirplaneCam", C::Active, F},
                          {0, "CutScenCam2", C::Active, F},
                          {0, "GameCanvous", C::Active, F},
                          {0, "Dialogue2", C::Animator, F},
                          {0, "CutSceneCriminals", C::Active, F},
                          {0, "LevelCriminals", C::Active, F},
                          {0, "GamePlayCam", C::Camera, F},
                          {0, "Dialogue1", C::Active, T},
                          {0, "CutSceneAudio", C::Active, T},
                          {0, nullptr, C::Clock, F},
                          {3.2, "Dialogue1", C::Active, F},
                          {3.2, "Dialogue2", C::Animator, T},
                          {3.2, "AirplaneCam", C::Active, T},
                          {3.2, "CutScenCam1", C::Active, F},
                          {7.2, "CutScenCam2", C::Active, T},
                          {7.2, "AirplaneCam", C::Active, F},
                          {9.2, "CutSceneCriminals", C::Active, T},
                          {9.2, "CutSceneCriminals", C::Walking, T},
                          {13.9, "MiniMap", C::Active, F},
                          {14.2, "CutSceneAudio", C::Active, F},
                          {14.2, "LevelAudio", C::Active, T},
                          {14.2, "Dialogue2", C::Active, F},
                          {14.2, "CutSceneCriminals", C::Walking, F},
                          {14.2, "MiniMap", C::Active, T},
                          {14.2, "CutScenCam2", C::Active, F},
                          {14.2, "CutSceneCriminals", C::Active, F},
                          {14.2, "GamePlayCam", C::Camera, T},
                          {14.2, "LevelCriminals", C::Active, T},
                          {14.2, "GameCanvous", C::Active, T},
                          {14.2, "Airplane1", C::Active, F}}};

// The rows at -1 show that the gameplay view is untouched before the call, while the helicopter's
// animator is already off. Unlike in the other tables the clock keeps running, and the last rows
// still have the main camera and canvas off.
const Member kCutScript7{"CutScript7",
                         "RunCSLvl7",
                         "Criminals",
                         {"HelicopterCam", "CutScenCam", "CutSceneAudio", "Criminals"},
                         {"Dialogue2"},
                         {{-1, "Criminals", C::Walking, F},       {-1, "HelicopterAnim", C::Animator, F},
                          {-1, "LevelAudio", C::Active, T},       {-1, "MainCamera", C::Camera, T},
                          {-1, "GameCanvous", C::Active, T},      {0, "CutSceneAudio", C::Active, T},
                          {0, "LevelAudio", C::Active, F},        {0, "Criminals", C::Active, T},
                          {0, "GameCanvous", C::Active, F},       {0, "LevelCriminals", C::Active, F},
                          {0, "MainCamera", C::Camera, F},        {0, "CutScenCam", C::Active, T},
                          {0, "Criminals", C::Walking, T},        {0, nullptr, C::Clock, T},
                          {7.9, "Criminals", C::Walking, T},      {7.9, "Dialogue2", C::Animator, F},
                          {8.1, "Dialogue2", C::Animator, T},     {8.1, "Criminals", C::Active, F},
                          {8.1, "Criminals", C::Walking, F},      {8.1, "HelicopterAnim", C::Animator, T},
                          {11.95, "HelicopterCam", C::Active, F}, {12.05, "HelicopterCam", C::Active, T},
                          {12.05, "CutScenCam", C::Active, T},    {12.05, "MainCamera", C::Camera, F},
                          {12.05, "GameCanvous", C::Active, F}}};

// Dialogue1 gets its animator at 0 while its object is inactive, and the object follows by 7.1.
// Airplane1 is the reverse: its animator waits until 9.1. The last rows bracket the change from
// AirplaneCam to AirplaneCam1 near 13.
const Member kCutScript10{
    "CutScript10",
    "RunLvl10",
    "CutSceneCriminals",
    {"CutScenCam1", "CutScenCam2", "AirplaneCam", "AirplaneCam1", "CutSceneCriminals", "CutSceneAudio", "Dialogue1"},
    {"Dialogue1", "Dialogue2", "Airplane1"},
    {{-1, "CutSceneCriminals", C::Walking, F},
     {-1, "GamePlayCam", C::Camera, T},
     {-1, "MiniMap", C::Active, T},
     {0, "LevelAudio", C::Active, F},
     {0, "CutSceneAudio", C::Active, T},
     {0, "LevelCriminals", C::Active, F},
     {0, "GamePlayCam", C::Camera, F},
     {0, "GameCanvous", C::Active, F},
     {0, "MiniMap", C::Active, F},
     {0, "CutSceneCriminals", C::Active, T},
     {0, "CutScenCam1", C::Active, T},
     {0, "CutSceneCriminals", C::Walking, T},
     {0, "Dialogue1", C::Animator, T},
     {0, "Dialogue1", C::Active, F},
     {0, nullptr, C::Clock, F},
     {3.1, "CutScenCam1", C::Active, F},
     {3.1, "CutScenCam2", C::Active, T},
     {7.1, "Dialogue1", C::Active, T},
     {7.1, "Dialogue2", C::Animator, T},
     {7.1, "CutSceneCriminals", C::Walking, F},
     {7.1, "CutScenCam2", C::Active, F},
     {7.1, "AirplaneCam", C::Active, T},
     {7.1, "CutSceneCriminals", C::Active, F},
     {7.1, "Airplane1", C::Animator, F},
     {9.1, "Airplane1", C::Animator, T},
     {12.95, "AirplaneCam", C::Active, T},
     {12.95, "AirplaneCam1", C::Active, F},
     {13.05, "AirplaneCam", C::Active, F},
     {13.05, "AirplaneCam1", C::Active, T}}};

const Member* const kMembers[] = {&kCutScript, &kCutScript6, &kCutScript7, &kCutScript8, &kCutScript10};
// The members with an empty trigger, which need no call to start. A new opening member belongs in
// both lists.
const Member* const kOpeners[] = {&kCutScript, &kCutScript6, &kCutScript8};

struct StepTable : ::testing::TestWithParam<std::tuple<const Member*, int>> {};

TEST_P(StepTable, ObjectsCamerasAndAnimatorsFollowTheSteps) {
  const auto& [member, figures] = GetParam();
  CutsceneWorld w(*member, figures);
  w.playTable();
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

// Five members times two figure counts give ten tests. The count of 0 shows that a member copes
// with an empty criminals list.
INSTANTIATE_TEST_SUITE_P(Members, StepTable, ::testing::Combine(::testing::ValuesIn(kMembers), ::testing::Values(2, 0)),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, giving for
                           // example CutScript7_2figures.
                           return std::string(std::get<0>(info.param)->type) + "_" +
                                  std::to_string(std::get<1>(info.param)) + "figures";
                         });

// An opening member started while the level runs at full speed: the scale ramps down, the clock stops.
struct SlowTimeCase {
  double startScale;
  double dt;
  double rampSeconds;  // real seconds until the scale reads 0.3
  double physicsStep;  // where the step length ends; 0.017 (the value set before) when untouched
};

TEST(SlowTime, RampsToExactlyPointThreeLeavingThePhysicsStepAtTheLastRampValue) {
  // Each ramp step takes half the frame's real time off the scale and sets the physics step to
  // 0.02 times the result. At 1/60 that is 1/120 a step, so the physics step ends at 0.2917 * 0.02
  // although the scale is then set to 0.3. A start at or below 0.3 has no ramp and leaves the
  // physics step alone.
  const SlowTimeCase cases[] = {
      // 84 steps of 1/120 leave the sum a hair above 0.3, so an 85th step takes it to 0.2917.
      {1.0, kDt, 85 * kDt, (1 - 85.0 / 120) * 0.02},
      {1.0, 0.03, 1.41, 0.295 * 0.02},  // 47 steps of 0.015: the ramp overshoots to 0.295
      {0.0, kDt, 0.0, 0.017},           // as the level manager leaves it when the scene starts
      {0.2, kDt, 0.0, 0.017},
      // One frame longer than the whole ramp lands on 0.3 instead of a scale below 0 that stops physics.
      {1.0, 3.0, 0.0, 0.3 * 0.02},
  };
  for (const Member* m : kOpeners) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(m->type) + " from " + std::to_string(c.startScale) + " at dt " + std::to_string(c.dt));
      // Built inactive, so the level manager gets its first frame and objectiveok() before the
      // scale under test is set.
      CutsceneWorld w(*m, 2, false);
      w.world->step(c.dt);
      w.manager->objectiveok();
      w.world->time().timeScale = c.startScale;
      // A marker that no ramp result in the cases equals, so an untouched physics step can be told
      // from a written one.
      w.world->time().physicsStep = 0.017;
      // Real time, because the ramp changes the rate of game time while it is being measured.
      const double begin = w.world->time().realTime;
      w.cutscene->setActive(true);
      w.world->step(c.dt);  // the member's start runs the ramp's first step
      EXPECT_FALSE(w.manager->modcheck);
      while (w.world->time().timeScale != 0.3 && w.world->time().realTime - begin < 5) w.world->step(c.dt);
      // An exact comparison is right here: the final scale is assigned, not left at the ramp's
      // 0.2917 or 0.295. The 5 s limit above keeps a ramp that never gets there from hanging the
      // test.
      EXPECT_EQ(w.world->time().timeScale, 0.3);
      // The frame that started the member is taken off. The tolerance is one frame either way,
      // with a little extra for rounding.
      EXPECT_NEAR(w.world->time().realTime - begin - c.dt, c.rampSeconds, c.dt * 1.01);
      EXPECT_NEAR(w.world->time().physicsStep, c.physicsStep, 1e-9);
      // Three game seconds at scale 0.3 are about ten real seconds, ample time for a late change
      // to show.
      w.runGameSeconds(3);
      EXPECT_EQ(w.world->time().timeScale, 0.3) << "nothing in the cut-scene raises it again";
      EXPECT_NEAR(w.world->time().physicsStep, c.physicsStep, 1e-9);
    }
  }
}

// After an opening cut-scene the clock stands until the level manager sets it going again.
TEST(LevelClock, StaysStoppedAfterAnOpeningCutSceneUntilObjectiveOkOrResume) {
  for (const Member* m : kOpeners) {
    // Either call must restart the clock by itself, so each gets a fresh world.
    for (auto go : {&FreeModeGameManager::objectiveok, &FreeModeGameManager::resumeFunction}) {
      SCOPED_TRACE(m->type);
      CutsceneWorld w(*m, 2);
      w.frame();
      // Longer than the longest opening table, whose last rows are at 16.7.
      w.runGameSeconds(20);
      EXPECT_TRUE(w.object("GameCanvous").activeSelf()) << "the cut-scene is over";
      EXPECT_FALSE(w.manager->modcheck);
      // The remaining time still equals the total, so nothing was counted off during the
      // cut-scene.
      EXPECT_FLOAT_EQ(w.manager->mytime, w.manager->totalTime);
      (w.manager->*go)();
      EXPECT_EQ(w.world->time().timeScale, 1.0);
      w.runGameSeconds(1);
      // One game second now takes one second off. The tolerance of 0.05 is three frames.
      EXPECT_NEAR(w.manager->mytime, w.manager->totalTime - 1, 0.05);
    }
  }
}

// The triggered members: reachable through their instance, and a second call plays a second sequence.
struct Triggered {
  const Member* member;
  // The object that the sequence's last step switches on, lastStep game seconds after the call.
  const char* lastCamera;
  double lastStep;
};

// For CutScript7 the calls come at 0 and 5 s. The first sequence ends at 12, checked at 12.05; the
// camera is then switched off by hand, is still off at 16.85 and is on again by 17.05, which only
// the second sequence's end at 17 explains.
TEST(TriggeredCutScene, ASecondCallRunsASecondSequenceBesideTheFirst) {
  const Triggered cases[] = {{&kCutScript7, "HelicopterCam", 12}, {&kCutScript10, "AirplaneCam1", 13}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member->type);
    CutsceneWorld w(*c.member, 2);
    EXPECT_TRUE(cutscenes::CutScript7::instance == w.member || cutscenes::CutScript10::instance == w.member);
    w.frame();
    w.manager->objectiveok();
    w.trigger();
    w.runGameSeconds(5);
    w.trigger();
    w.runGameSeconds(c.lastStep - 5 + 0.05);
    GameObject& last = w.object(c.lastCamera);
    EXPECT_TRUE(last.activeSelf()) << "the first sequence's last step";
    // Without this the camera would simply stay on, and the second sequence's last step could not
    // be seen.
    last.setActive(false);
    w.runGameSeconds(4.8);
    EXPECT_FALSE(last.activeSelf());
    w.runGameSeconds(0.2);
    EXPECT_TRUE(last.activeSelf()) << "the second sequence's last step, 5 s after the first";
    EXPECT_TRUE(w.errors().empty());
  }
  // Each world is destroyed at the end of its loop pass, so by now both instances must have been
  // reset.
  EXPECT_EQ(cutscenes::CutScript7::instance, nullptr) << "cleared with its scene";
  EXPECT_EQ(cutscenes::CutScript10::instance, nullptr);
}

TEST(CutSceneData, AMissingComponentIsLoggedNamingTheMemberAndTheObject) {
  CutsceneWorld w(kCutScript, 2);
  auto& plain = w.world->createObject("Plain");
  // Replaces the camera object the constructor supplied with one that has no components, before
  // the first frame runs the member's start.
  w.world.registry.find("CutScript")->field("MainCamera")->set(*w.member, plain.handle());
  w.frame();
  // ASSERT, because the checks below index the first entry. Exactly one error is expected for the
  // one bad field.
  ASSERT_EQ(w.errors().size(), 1u);
  EXPECT_NE(w.errors()[0].find("CutScript"), std::string::npos) << w.errors()[0];
  EXPECT_NE(w.errors()[0].find("\"Plain\" has no Camera"), std::string::npos) << w.errors()[0];
}

}  // namespace
