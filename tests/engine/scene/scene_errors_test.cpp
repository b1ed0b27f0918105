/*
 * Feeds faulty scenes to the compiler, the folder checker and the loader, and verifies that a
 * fault comes back as an error with a file, a JSON pointer path and a message. The table-driven
 * suite reads one fixture per fault, while the limit tests write their own files into a temporary
 * folder laid out like an asset folder, with scenes and prefabs below it. The last test goes
 * through a running world instead and looks at the log and at the scene that must survive.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/scene/check_scenes.h"
#include "engine/scene/scene_compiler.h"
#include "engine/scene/scene_loader.h"
#include "probe_types.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

using namespace engine;
using namespace scene_test;
namespace fs = std::filesystem;

namespace {

// Everything a load checks before building, as the loader runs it.
SceneErrors check(const fs::path& assets, const fs::path& file, const TypeRegistry& registry) {
  CompileResult r = compileSceneFile(file, assets, registry);
  // The component checks see the plan only after a clean compile, so a compile fault is reported
  // alone and the tests can insist on exactly one error.
  if (r.ok()) runComponentChecks(r.plan, r.errors);
  return r.errors;
}

// One fixture and the single error it must give. The path is compared in full, while the message
// only has to occur somewhere in the error's message. The file can differ from the scene, because
// a fault may sit in a prefab that the scene pulls in.
struct BrokenCase {
  const char* scene;
  const char* file;  // the file the error names, relative to the fixture folder
  const char* path;
  const char* message;
};

class BrokenSceneTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenSceneTest, GivesOneErrorNamingFilePathAndExpectation) {
  TypeRegistry registry;
  registerProbeTypes(registry);
  const BrokenCase& c = GetParam();
  const fs::path assets = fixtures() / "broken";
  // The asset root is passed beside the scene file because prefab names are resolved from it, not
  // from the scenes folder.
  const SceneErrors errors = check(assets, assets / "scenes" / (std::string(c.scene) + ".json"), registry);
  // Has to be an ASSERT: with an empty list the lines below would read errors[0] out of range.
  // More than one error fails too, since one fault must not set off others.
  ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "no error" : errors[0].text() + " ... " + errors.back().text());
  EXPECT_EQ(errors[0].file, (assets / c.file).string());
  EXPECT_EQ(errors[0].path, c.path);
  EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].text();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenSceneTest,
    ::testing::Values(
        BrokenCase{"malformed", "scenes/malformed.json", "/objects/0/name",
                   "malformed JSON: parse error at line 3, column 20"},
        BrokenCase{"unknown_type", "scenes/unknown_type.json", "/objects/0/components/0/type",
                   "unknown component type \"Nope\""},
        BrokenCase{"unknown_setting", "scenes/unknown_setting.json", "/objects/0/components/0/settings/valu",
                   "unknown setting \"valu\" of Marker (settings: enabled, value)"},
        BrokenCase{"wrong_type", "scenes/wrong_type.json", "/objects/0/components/0/settings/value",
                   "expected an integer, found the string \"three\""},
        BrokenCase{"dangling_ref", "scenes/dangling_ref.json", "/objects/0/components/0/settings/target/ref",
                   "reference \"A/Nowhere\" resolves to nothing"},
        BrokenCase{"missing_prefab", "scenes/missing_prefab.json", "/objects/1/prefab",
                   "missing prefab \"nowhere/thing\""},
        BrokenCase{"self_prefab", "prefabs/loop/b.json", "/children/0/prefab",
                   "prefab \"loop/a\" includes itself (loop/a -> loop/b -> loop/a)"},
        BrokenCase{"too_many_objects", "scenes/too_many_objects.json", "", "the scene has more than 100000 objects"},
        BrokenCase{"escaping_prefab", "scenes/escaping_prefab.json", "/objects/0/prefab", "expected a prefab name"},
        BrokenCase{"unknown_operation", "scenes/unknown_operation.json",
                   "/objects/0/components/1/settings/onHit/0/operation",
                   "Marker has no operation \"explode\" (operations: bump, setValue)"},
        BrokenCase{"object_operation", "scenes/object_operation.json",
                   "/objects/0/components/0/settings/onHit/0/operation",
                   "GameObject has no operation \"Destroy\" (operations: SetActive)"},
        BrokenCase{"misspelt_choice", "scenes/misspelt_choice.json", "/objects/0/components/0/settings/side",
                   "expected one of \"\", \"left\", \"right\", found the string \"rihgt\""},
        BrokenCase{"wrong_component_type", "scenes/wrong_component_type.json",
                   "/objects/0/components/1/settings/marker", "takes a different component type than Other"},
        // A null entry is no entry: the behaviour would index it all the same.
        BrokenCase{"short_list", "scenes/short_list.json", "/objects/0/components/0/settings/route",
                   "expected at least 2 entries that are set (the start and the end), found 1"}),
    [](const auto& info) { return std::string(info.param.scene); });

struct LimitsTest : ::testing::Test {
  LimitsTest() {
    registerProbeTypes(registry);
    fs::create_directories(dir / "scenes");
  }
  TypeRegistry registry;
  testsupport::TempDir temp{"limits"};
  // Taken from temp, so temp must stay declared above it. The constructor body runs after all
  // members are initialised and can therefore use dir already.
  const fs::path& dir = temp.path();
};

TEST_F(LimitsTest, DeeplyNestedFileIsRefusedWithoutRecursing) {
  const fs::path file = dir / "scenes" / "deep.json";
  {
    // The inner block closes the stream, so the whole text is on disk before check() opens the
    // file.
    std::ofstream out(file);
    // A parser that called itself for each bracket would go 200,000 calls deep here and could
    // overflow the stack; the limit has to stop it after 128.
    out << "{\"objects\": " << std::string(200000, '[') << std::string(200000, ']') << "}";
  }
  const SceneErrors errors = check(dir, file, registry);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].message.find("nested deeper than 128 levels"), std::string::npos) << errors[0].text();
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // rest of the path depends on the depth at which parsing stopped.
  EXPECT_EQ(errors[0].path.rfind("/objects/0/0/0", 0), 0u);
}

TEST_F(LimitsTest, OversizedFileIsRefusedBeforeReading) {
  const fs::path file = dir / "scenes" / "big.json";
  // The unnamed stream is destroyed at the end of the statement, which closes the file before it
  // is resized.
  std::ofstream(file) << "{\"objects\": []}";
  // Growing the file pads it with zero bytes, one byte past the limit. Those bytes are not valid
  // JSON, so getting the size message instead of a parse error shows that the size is checked
  // first.
  fs::resize_file(file, kMaxSceneFileBytes + 1);
  const SceneErrors errors = check(dir, file, registry);
  ASSERT_EQ(errors.size(), 1u);
  // The fault concerns the file as a whole, so there is no place inside it to point at.
  EXPECT_EQ(errors[0].path, "");
  EXPECT_NE(errors[0].message.find("more than the limit of 16777216"), std::string::npos) << errors[0].text();
}

// A few bytes of scene that nest instances of instances are refused for what they would build, not
// for their size on disk; check-scenes reports the same error.
TEST_F(LimitsTest, PrefabFanOutIsBoundedByWhatItWouldBuild) {
  fs::create_directories(dir / "prefabs" / "fan");
  std::ofstream(dir / "prefabs" / "fan" / "leaf.json")
      << R"({"name": "Leaf", "components": [{"type": "Probe", "settings": {"label": ")" << std::string(2000, 'x')
      << R"("}}]})";
  // "ten" holds ten leaves and "hundred" holds ten instances of "ten", so the scene's single
  // reference builds 10 x 10 = 100 leaves. Their labels alone take 100 x 2,000 = 200,000 bytes.
  for (const char* level : {"ten", "hundred"}) {
    const std::string child = std::string(level) == "ten" ? "fan/leaf" : "fan/ten";
    std::ofstream out(dir / "prefabs" / "fan" / (std::string(level) + ".json"));
    out << R"({"name": "N", "children": [)";
    for (int i = 0; i < 10; ++i) out << (i ? "," : "") << R"({"prefab": ")" << child << R"("})";
    out << "]}";
  }
  const fs::path file = dir / "scenes" / "fan.json";
  std::ofstream(file) << R"({"objects": [{"prefab": "fan/hundred"}]})";
  SceneLimits limits;
  // 102,400 bytes, about half of what the labels need, so the compile must be refused.
  limits.maxBuiltBytes = 100 * 1024;
  CompileResult r = compileSceneFile(file, dir, registry, limits);
  ASSERT_EQ(r.errors.size(), 1u);
  // The scene is blamed rather than a prefab, since the total belongs to the scene that asks for
  // it.
  EXPECT_EQ(r.errors[0].file, file.string());
  EXPECT_NE(r.errors[0].message.find("builds more than"), std::string::npos) << r.errors[0].text();
  // A refused compile must not leave a half-filled plan behind.
  EXPECT_TRUE(r.plan.nodes.empty());
  limits.maxBuiltBytes = 1024 * 1024;  // ten times less is fine
  EXPECT_TRUE(compileSceneFile(file, dir, registry, limits).ok());
}

// Numbers a float cannot hold, and transforms no scene means, are refused where they stand.
TEST_F(LimitsTest, NonFiniteAndAbsurdNumbersAreRefused) {
  // The largest float is about 3.4e38, so 1e39, -4e38 and 1e300 do not fit. 1e7 and -1e5 do fit,
  // but lie outside what a position and a scale may be. Each path ends at the setting itself, not
  // at the element of the array that is wrong.
  const struct {
    const char* object;
    const char* path;
  } cases[] = {
      {R"({"name": "A", "transform": {"position": [0, 1e7, 0]}})", "/objects/0/transform/position"},
      {R"({"name": "A", "transform": {"rotation": [0, 1e300, 0]}})", "/objects/0/transform/rotation"},
      {R"({"name": "A", "transform": {"scale": [1, -1e5, 1]}})", "/objects/0/transform/scale"},
      {R"({"name": "A", "components": [{"type": "Probe", "settings": {"speed": 1e39}}]})",
       "/objects/0/components/0/settings/speed"},
      {R"({"name": "A", "components": [{"type": "Probe", "settings": {"offset": [0, 0, -4e38]}}]})",
       "/objects/0/components/0/settings/offset"},
      {R"({"name": "A", "components": [{"type": "Probe", "settings": {"times": [1, 1e300]}}]})",
       "/objects/0/components/0/settings/times"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.object);
    const fs::path file = dir / "scenes" / "numbers.json";
    // Opening the stream truncates the file, so each pass replaces the scene of the one before.
    std::ofstream(file) << R"({"objects": [)" << c.object << "]}";
    const SceneErrors errors = check(dir, file, registry);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].path, c.path) << errors[0].text();
  }
  // The other side of the bounds: a position just under a million, negative coordinates and a
  // scale of zero are accepted.
  std::ofstream(dir / "scenes" / "numbers.json")
      << R"({"objects": [{"name": "A", "transform": {"position": [999999, -5, 0.5], "scale": [0, 2, 1]}}]})";
  EXPECT_TRUE(check(dir, dir / "scenes" / "numbers.json", registry).empty());
}

TEST(CheckScenes, ReportsEveryBrokenFileOfAFolder) {
  TypeRegistry registry;
  registerProbeTypes(registry);
  const SceneErrors errors = checkScenes(fixtures() / "broken", registry);
  std::set<std::string> files;
  // A set, because one file may turn up in several errors. Only the listed names are looked for,
  // so further broken fixtures do not fail the test.
  for (auto& e : errors) files.insert(fs::path(e.file).filename().string());
  for (const char* f : {"malformed.json", "unknown_type.json", "wrong_type.json", "missing_prefab.json", "a.json",
                        "b.json", "escaping_prefab.json", "wrong_component_type.json"})
    EXPECT_TRUE(files.count(f)) << f;
}

TEST(SceneLoaderFaults, ABrokenSceneLeavesTheCurrentSceneRunning) {
  testsupport::TestWorld world{registerProbeTypes};
  auto& loader = world->addSystem<SceneLoader>(*world, SceneCatalogue(fixtures() / "broken"));
  // Makes the loader wait for its file reads, so a single frame is enough for the background load
  // to fail.
  loader.setWaitForReads(true);
  world->setSceneName("Current");
  world->createObject("Survivor").addBehaviour<Marker>().value = 5;

  EXPECT_FALSE(loader.loadNow("wrong_type"));
  auto bg = loader.loadInBackground("dangling_ref");
  world.frames(1);
  EXPECT_TRUE(bg->failed);
  // Switches take effect at the end of a frame, so one more frame gives a wrongly queued switch
  // the chance to show before the scene is inspected.
  world.frames(1);

  EXPECT_EQ(world->sceneName(), "Current");
  ASSERT_NE(world->find("Survivor"), nullptr);
  EXPECT_EQ(world->find("Survivor")->getBehaviour<Marker>()->value, 5);
  EXPECT_TRUE(world.logged("scene \"wrong_type\" not loaded (1 errors); the current scene stays"));
  EXPECT_TRUE(world.logged("wrong_type.json: /objects/0/components/0/settings/value: expected an integer"));
  EXPECT_TRUE(world.logged("dangling_ref.json: /objects/0/components/0/settings/target/ref: reference"));
}

}  // namespace
