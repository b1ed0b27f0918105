#include "app/input_commands.h"

#include "app/script_runner.h"
#include "engine/audio/silent_audio.h"
#include "engine/device/device.h"

namespace app {

namespace {}  // namespace

void addInputCommands(ScriptRunner& runner) {
  runner.addCommand("expect sound", [](ScriptRunner& r, const ScriptLine& l) {
    ScriptRunner::need(l, 3, "expect sound \"CLIP\"");
    auto* audio = r.world().system<engine::SilentAudio>();
    if (!audio) throw ScriptError("this run keeps no record of sounds");
    const std::string& clip = l.tokens[2].text;
    if (audio->timesPlayed(clip) > 0) return r.passed();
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
