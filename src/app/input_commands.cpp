#include "app/input_commands.h"

#include "app/script_runner.h"
#include "engine/audio/silent_audio.h"
#include "engine/device/device.h"
#include "engine/input/input.h"

namespace app {

namespace {

engine::Input& inputOf(ScriptRunner& r) {
  auto* input = r.world().system<engine::Input>();
  if (!input) throw ScriptError("this run has no input");
  return *input;
}

const std::string& state(const ScriptLine& l, std::size_t i) {
  const std::string& s = l.tokens[i].text;
  if (s != "down" && s != "move" && s != "up") throw ScriptError("pointer state is down, move or up");
  return s;
}

}  // namespace

void addInputCommands(ScriptRunner& runner) {
  runner.addCommand("pointer", [](ScriptRunner& r, const ScriptLine& l) {
    ScriptRunner::need(l, 4, "pointer X Y down|move|up");
    engine::Input& in = inputOf(r);
    const auto x = static_cast<float>(ScriptRunner::number(l.tokens[1]));
    const auto y = static_cast<float>(ScriptRunner::number(l.tokens[2]));
    const std::string& s = state(l, 3);
    if (s == "move") {
      in.movePointer(x, y);
    } else {
      in.setPointer(x, y, s == "down");
    }
  });
  runner.addCommand("touch", [](ScriptRunner& r, const ScriptLine& l) {
    ScriptRunner::need(l, 5, "touch ID X Y down|move|up");
    engine::Input& in = inputOf(r);
    const auto id = static_cast<std::int64_t>(ScriptRunner::number(l.tokens[1]));
    const glm::vec2 p{ScriptRunner::number(l.tokens[2]), ScriptRunner::number(l.tokens[3])};
    const std::string& s = state(l, 4);
    if (s == "down") in.touchBegin(id, p);
    if (s == "move") in.touchMove(id, p);
    if (s == "up") in.touchEnd(id, p);
  });
  runner.addCommand("expect sound", [](ScriptRunner& r, const ScriptLine& l) {
    ScriptRunner::need(l, 3, "expect sound \"CLIP\"");
    auto* audio = r.world().system<engine::SilentAudio>();
    if (!audio) throw ScriptError("this run keeps no record of sounds");
    const std::string& clip = l.tokens[2].text;
    for (auto& p : audio->played())
      if (p.clip == clip) return r.passed();
    throw ScriptError("expected the sound \"" + clip + "\" to have played; it did not");
  });
  runner.addCommand("expect quit", [](ScriptRunner& r, const ScriptLine& l) {
    ScriptRunner::need(l, 3, "expect quit true|false");
    auto* device = r.world().system<engine::Device>();
    const bool found = device && device->quitRequested();
    const bool wanted = l.tokens[2].text == "true";
    if (found != wanted) throw ScriptError(std::string("expected quit ") + (wanted ? "true" : "false"));
    r.passed();
  });
}

}  // namespace app
