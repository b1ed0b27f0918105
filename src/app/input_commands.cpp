/*
 * Lets playthrough scripts act on the input system and check sound and quit requests. Each command
 * goes into the runner's table as a name, an argument pattern and a handler, which receives the
 * runner and the split line when the command runs. Handlers look systems up in the runner's world
 * at that moment, so the table can be filled for a world that lacks them. A failed expectation
 * leaves by ScriptError; a check that holds ends in passed().
 */
#include "app/input_commands.h"

#include <cmath>

#include "app/script_runner.h"
#include "engine/audio/silent_audio.h"
#include "engine/device/device.h"
#include "engine/input/input.h"

namespace app {

namespace {}  // namespace

void addInputCommands(ScriptRunner& runner) {
  // The window losing the keyboard, or the app going to the background, and coming back.
  runner.addCommand({"focus", "lost|gained", [](ScriptRunner& r, const ScriptLine& l) {
                       const std::string& how = l.tokens[1].text;
                       // Checked before the system is looked up, so a misspelt word fails even in
                       // a world without Input.
                       if (how != "lost" && how != "gained")
                         throw ScriptError("focus takes lost or gained, not \"" + how + "\"");
                       if (auto* input = r.world().system<engine::Input>()) input->setFocus(how == "gained");
                     }});
  // A device with an accelerometer, held in landscape and turned like a wheel by DEGREES (right positive).
  runner.addCommand({"tilt", "DEGREES", [](ScriptRunner& r, const ScriptLine& l) {
                       const float degrees = static_cast<float>(ScriptRunner::numberWithin(l.tokens[1], -90, 90));
                       constexpr float kGravity = 9.81f;
                       if (auto* input = r.world().system<engine::Input>()) {
                         input->setAccelerometer(true);
                         // Gravity keeps its length and is split between x and y: 0 degrees gives
                         // (9.81, 0), 30 gives about (8.50, 4.91), and a negative angle makes y
                         // negative.
                         input->setAcceleration({kGravity * std::cos(glm::radians(degrees)),
                                                 kGravity * std::sin(glm::radians(degrees)), 0.0f});
                       }
                     }});
  // "expect volume OP VALUE": what is heard over every bus (the listener volume, 0 while sound is
  // suspended); "expect volume effects|music OP VALUE": the player's volume of that bus.
  runner.addCommand({"expect volume", "[effects|music] OP VALUE", [](ScriptRunner& r, const ScriptLine& l) {
                       // Token 2 is either a bus name or already the operator. "expect volume
                       // music < 0.5" has its operator at 3 and needs five tokens; "expect volume
                       // < 0.5" has it at 2 and needs four.
                       const auto bus = l.tokens.size() > 2 ? engine::busNamed(l.tokens[2].text) : std::nullopt;
                       const std::size_t at = bus ? 3 : 2;
                       ScriptRunner::need(l, at + 2, "expect volume [effects|music] OP VALUE");
                       const std::string& op = l.tokens[at].text;
                       ScriptRunner::checkOp(op);
                       auto* audio = r.world().system<engine::AudioSystem>();
                       // Suspension matters only when no bus is named; a named bus is read from
                       // busVolume either way. A world with no audio system reads as 1.0.
                       const double found = !audio               ? 1.0
                                            : bus                ? audio->busVolume(*bus)
                                            : audio->suspended() ? 0.0
                                                                 : audio->listenerVolume();
                       if (!ScriptRunner::compare(found, op, ScriptRunner::number(l.tokens[at + 1])))
                         throw ScriptError("expected the volume " + op + " " + l.tokens[at + 1].text + "; it is " +
                                           std::to_string(found));
                       r.passed();
                     }});
  runner.addCommand({"expect sound", "\"CLIP\" [OP N]", [](ScriptRunner& r, const ScriptLine& l) {
                       // Asks for the concrete SilentAudio, which the game adds only to headless
                       // runs, so with a window this command throws.
                       auto* audio = r.world().system<engine::SilentAudio>();
                       if (!audio) throw ScriptError("this run keeps no record of sounds");
                       const std::string& clip = l.tokens[2].text;
                       const long times = audio->timesPlayed(clip);
                       // Without an operator and a count, one play or more is enough to pass.
                       if (l.tokens.size() < 5) {
                         if (times > 0) return r.passed();
                         throw ScriptError("expected the sound \"" + clip + "\" to have played; it did not");
                       }
                       // How often, since the run began: a cue that must sound once per event.
                       const std::string& op = l.tokens[3].text;
                       ScriptRunner::checkOp(op);
                       if (!ScriptRunner::compare(static_cast<double>(times), op, ScriptRunner::number(l.tokens[4])))
                         throw ScriptError("expected the sound \"" + clip + "\" played " + op + " " + l.tokens[4].text +
                                           " times, found " + std::to_string(times));
                       r.passed();
                     }});
  runner.addCommand({"expect quit", "true|false", [](ScriptRunner& r, const ScriptLine& l) {
                       auto* device = r.world().system<engine::Device>();
                       // A world without a Device counts as not having asked to quit.
                       const bool found = device && device->quitRequested();
                       const bool wanted = l.tokens[2].text == "true";
                       if (found != wanted)
                         throw ScriptError(std::string("expected quit ") + (wanted ? "true" : "false"));
                       r.passed();
                     }});
}

}  // namespace app
