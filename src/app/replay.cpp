/*
 * Saves a run's input as JSON, plays it back through the game and checks that it ends in the same
 * state. InputRecorder adds one frame in onInput and completes it in onFrameEnd with the widget
 * taps, which are taken only while drawing. Recording::save writes frames as differences from the
 * one before and load rebuilds them in full, so the order of the lines matters. InputReplayer
 * hands out one frame per onInput, and runReplay steps a Game until none are left, then compares
 * the end that the Game noted with the recorded one.
 */
#include "app/replay.h"

#include <SDL.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "app/game.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/player_controls.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/prefs/preferences.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "flow/pref_keys.h"

namespace app {

namespace {
using nlohmann::json;

// The end state must match within this (world units).
constexpr float kSamePlace = 0.01f;
// How often the recorder looks for the player's vehicle when it has lost it (frames).
constexpr int kLookFrames = 30;

// These names are the file format: phaseOf reads back the same three words, so the two must change
// together.
const char* phaseName(engine::ui::PointerPhase p) {
  switch (p) {
    case engine::ui::PointerPhase::Down:
      return "down";
    case engine::ui::PointerPhase::Move:
      return "move";
    default:
      return "up";
  }
}

// The text comes from a file, so an unknown word throws; Recording::load turns that into its error
// message.
engine::ui::PointerPhase phaseOf(const std::string& s) {
  if (s == "down") return engine::ui::PointerPhase::Down;
  if (s == "move") return engine::ui::PointerPhase::Move;
  if (s == "up") return engine::ui::PointerPhase::Up;
  throw std::runtime_error("unknown pointer phase \"" + s + "\"");
}

// The shortest text that reads back as the same float.
// (Fewest digits first; nine always do. The browser build's library has no floating-point to_chars.)
std::string num(float v) {
  // JSON has no spelling for infinity or not-a-number, so such a value is written as 0 to keep the
  // file readable.
  if (!std::isfinite(v)) return "0";
  char buf[32];
  // Tries one digit more each time until the text reads back equal. For 0.1f one digit is enough
  // ("0.1"), while a third needs eight ("0.33333334").
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  return buf;
}

// One frame as a line, holding only what changed since the frame before (taps are never carried over).
std::string frameLine(const FrameInput& f, const FrameInput* before, std::size_t repeat) {
  // Each part is a finished key and value, so the commas can be put in at the end without knowing
  // which parts are present. With no frame before it, everything but the taps and a repeat of 1 is
  // written.
  std::vector<std::string> parts;
  if (repeat > 1) parts.push_back("\"repeat\":" + std::to_string(repeat));
  // The frame time is a double, so it goes through the JSON library; num keeps only float
  // precision, and a rounded step would make the replay drift from the recorded run.
  if (!before || f.dt != before->dt) parts.push_back("\"dt\":" + json(f.dt).dump());
  if (!before || !(f.controls == before->controls))
    parts.push_back("\"controls\":[" + num(f.controls.throttle) + "," + num(f.controls.brake) + "," +
                    num(f.controls.steer) + "]");
  if (!before || f.keys != before->keys) parts.push_back("\"keys\":" + json(f.keys).dump());
  if (!before || f.pointer != before->pointer || f.pointerHeld != before->pointerHeld)
    parts.push_back("\"pointer\":[" + num(f.pointer.x) + "," + num(f.pointer.y) + "," +
                    (f.pointerHeld ? "true" : "false") + "]");
  // The whole list is written when any finger changed, and an empty list is written as [] when the
  // last one lifts. Leaving it out would mean "same as before" to frameOf.
  if (!before || f.touches != before->touches) {
    std::string t = "\"touches\":[";
    for (std::size_t i = 0; i < f.touches.size(); ++i)
      t += (i ? ",[" : "[") + std::to_string(f.touches[i].first) + "," + num(f.touches[i].second.x) + "," +
           num(f.touches[i].second.y) + "]";
    parts.push_back(t + "]");
  }
  // Taps are events rather than a held state, so they are written whenever there are some, without
  // looking at the frame before.
  if (!f.taps.empty()) {
    std::string t = "\"taps\":[";
    for (std::size_t i = 0; i < f.taps.size(); ++i)
      t += std::string(i ? "," : "") + "[" + std::to_string(f.taps[i].id) + ",\"" + phaseName(f.taps[i].phase) + "\"," +
           num(f.taps[i].position.x) + "," + num(f.taps[i].position.y) + "]";
    parts.push_back(t + "]");
  }
  std::string line = "{";
  for (std::size_t i = 0; i < parts.size(); ++i) line += (i ? "," : "") + parts[i];
  return line + "}";
}

// A line read over the frame before it.
FrameInput frameOf(const json& j, FrameInput f) {
  // The frame handed in is a copy of the previous one; its taps must go first, or one tap would be
  // repeated on each later line that has none of its own.
  f.taps.clear();
  if (j.contains("dt")) f.dt = j["dt"].get<double>();
  // Checked even when the line carries no dt. Written as a negated test so that not-a-number,
  // which fails each comparison, is refused as well.
  if (!(f.dt > 0.0) || f.dt > 1.0) throw std::runtime_error("a frame time must be in (0, 1] seconds");
  if (j.contains("controls")) {
    // at() throws when an element is missing, which load reports, whereas operator[] on constant
    // JSON does not check. That is why each key is tested with contains() before it is read with
    // brackets.
    const auto& c = j["controls"];
    f.controls = {c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>()};
  }
  if (j.contains("keys")) f.keys = j["keys"].get<std::vector<std::string>>();
  if (j.contains("pointer")) {
    const auto& p = j["pointer"];
    f.pointer = {p.at(0).get<float>(), p.at(1).get<float>()};
    f.pointerHeld = p.at(2).get<bool>();
  }
  if (j.contains("touches")) {
    f.touches.clear();
    for (auto& t : j["touches"])
      f.touches.push_back({t.at(0).get<std::int64_t>(), {t.at(1).get<float>(), t.at(2).get<float>()}});
  }
  if (j.contains("taps"))
    for (auto& t : j["taps"])
      f.taps.push_back(
          {t.at(0).get<int>(), phaseOf(t.at(1).get<std::string>()), {t.at(2).get<float>(), t.at(3).get<float>()}});
  return f;
}

// Three decimals are one more than kSamePlace needs, so a difference large enough to fail the
// replay shows in the printed positions.
std::string vec(const glm::vec3& p) {
  std::ostringstream s;
  s << std::fixed << std::setprecision(3) << "(" << p.x << ", " << p.y << ", " << p.z << ")";
  return s.str();
}
}  // namespace

// Tells save which neighbouring frames may share one line. The comparison is exact, because a run
// is replayed from its first frame alone. A frame with taps matches nothing, not even an equal
// frame, so a tap is never folded into a repeat count.
bool FrameInput::sameInput(const FrameInput& o) const {
  auto sameTouches = [&] {
    if (touches.size() != o.touches.size()) return false;
    for (std::size_t i = 0; i < touches.size(); ++i)
      if (touches[i].first != o.touches[i].first || touches[i].second != o.touches[i].second) return false;
    return true;
  };
  return dt == o.dt && controls == o.controls && keys == o.keys && pointer == o.pointer &&
         pointerHeld == o.pointerHeld && sameTouches() && taps.empty() && o.taps.empty();
}

bool Recording::save(const std::filesystem::path& path, std::string& error) const {
  json j;
  j["seed"] = seed;
  j["scene"] = scene;
  // Both objects are created even when there are no preferences, because load insists on finding
  // them.
  j["prefs"]["int"] = json::object();
  j["prefs"]["string"] = json::object();
  for (auto& [k, v] : ints) j["prefs"]["int"][k] = v;
  for (auto& [k, v] : strings) j["prefs"]["string"][k] = v;
  j["end"]["scene"] = endScene;
  j["end"]["outcome"] = outcome;
  // The vehicle is the one optional part of the end state; load leaves it unset when the key is
  // missing.
  if (vehicle) j["end"]["vehicle"] = {vehicle->x, vehicle->y, vehicle->z};
  std::ofstream out(path);
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  out << "{\n  \"seed\": " << j["seed"].dump() << ",\n  \"scene\": " << j["scene"].dump()
      << ",\n  \"prefs\": " << j["prefs"].dump() << ",\n  \"end\": " << j["end"].dump() << ",\n  \"frames\": [\n";
  // A frame a line, only what changed, and runs of the same input once with a count.
  const FrameInput* before = nullptr;
  for (std::size_t i = 0; i < frames.size();) {
    // Counts how many frames from i on have the same input. Frames A A A B give one line for A
    // with a repeat of 3 and then one for B, holding only what differs from A.
    std::size_t n = 1;
    while (i + n < frames.size() && frames[i].sameInput(frames[i + n])) ++n;
    out << "    " << frameLine(frames[i], before, n) << (i + n < frames.size() ? ",\n" : "\n");
    // The first frame of the run stands for all of it, since the others are equal. The pointer
    // stays valid because frames is not changed while saving.
    before = &frames[i];
    i += n;
  }
  out << "  ]\n}\n";
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

std::optional<Recording> Recording::load(const std::filesystem::path& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path.string();
    return std::nullopt;
  }
  try {
    const json j = json::parse(in);
    Recording r;
    r.seed = j.at("seed").get<std::uint32_t>();
    r.scene = j.at("scene").get<std::string>();
    for (auto& [k, v] : j.at("prefs").at("int").items()) r.ints.push_back({k, v.get<int>()});
    for (auto& [k, v] : j.at("prefs").at("string").items()) r.strings.push_back({k, v.get<std::string>()});
    // Carries the full state from line to line. It starts from the FrameInput defaults, so a first
    // line without a dt runs at 1/60 s.
    FrameInput frame;
    for (auto& f : j.at("frames")) {
      frame = frameOf(f, frame);
      const long repeat = f.contains("repeat") ? f["repeat"].get<long>() : 1;
      // Bounds the count before the loop below copies the frame that many times.
      if (repeat < 1 || repeat > 10'000'000) throw std::runtime_error("a repeat count must be 1 to 10000000");
      for (long n = 0; n < repeat; ++n) r.frames.push_back(frame);
    }
    const auto& end = j.at("end");
    r.endScene = end.at("scene").get<std::string>();
    r.outcome = end.at("outcome").get<std::string>();
    if (end.contains("vehicle")) {
      const auto& v = end["vehicle"];
      r.vehicle = glm::vec3(v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>());
    }
    return r;
  } catch (const std::exception& e) {
    // Broken JSON, missing keys, wrong types and the range errors thrown above all end here, so a
    // caller gets either a whole recording or a message naming the file.
    error = path.string() + ": " + e.what();
    return std::nullopt;
  }
}

std::vector<engine::ui::PointerEvent> RecordingPointerSource::takeEvents() {
  if (!inner_) return {};
  auto events = inner_->takeEvents();
  // Copies the events on their way through, so the widgets still receive them. They pile up until
  // takeNoted empties the list, which the recorder does once a frame.
  noted_.insert(noted_.end(), events.begin(), events.end());
  return events;
}

std::vector<engine::ui::PointerEvent> RecordingPointerSource::takeNoted() {
  std::vector<engine::ui::PointerEvent> out;
  out.swap(noted_);
  return out;
}

engine::VehicleController* findPlayerVehicle(engine::World& world) {
  engine::VehicleController* found = nullptr;
  // Returning false ends the walk, so the first enabled vehicle marked as the player's wins. The
  // result is null when there is none.
  world.visit([&](engine::GameObject& o) {
    if (auto* v = o.getBehaviour<engine::VehicleController>(); v && v->player && v->enabled()) found = v;
    return found == nullptr;
  });
  return found;
}

void InputRecorder::onInput(engine::World& world) {
  FrameInput f;
  // The real time step is noted because the replay hands it back to the game as the length of the
  // frame.
  f.dt = world.time().realDelta;
  if (auto* controls = world.system<engine::PlayerControls>()) f.controls = controls->held();
  if (auto* in = world.system<engine::Input>()) {
    f.keys.assign(in->heldKeys().begin(), in->heldKeys().end());
    f.pointer = in->pointerPosition();
    f.pointerHeld = in->pointerHeld();
    // Ended touches are left out, so a finger's last frame here is the one before it lifted. The
    // replayer sees the id vanish and sends the touch end itself.
    for (auto& t : in->touches())
      if (t.phase != engine::TouchPhase::Ended) f.touches.push_back({t.fingerId, t.position});
  }
  recording_.frames.push_back(std::move(f));
}

void InputRecorder::onFrameEnd(engine::World& world) {
  // The widgets took this frame's pointer events while drawing.
  if (!recording_.frames.empty()) recording_.frames.back().taps = taps_.takeNoted();
  // The countdown starts at 0, so the first frame looks at once; after that a search runs every
  // kLookFrames frames while no vehicle is held.
  if (!car_ && --lookCountdown_ <= 0) {
    lookCountdown_ = kLookFrames;
    if (auto* car = findPlayerVehicle(world)) car_ = car->handle<engine::VehicleController>();
  }
  // Overwritten on each frame the vehicle is active. When it is gone or switched off, the last
  // position stays and becomes the recorded end.
  if (car_ && car_->isActiveAndEnabled()) recording_.vehicle = car_->transform().position();
}

// Sends only the changes between the last applied frame and this one, so the input system sees
// presses, moves and releases as it would from real devices. It takes one frame per call, so it
// must run exactly once per game frame.
void InputReplayer::onInput(engine::World& world) {
  if (done()) {
    current_ = nullptr;
    return;
  }
  // Moves on before the frame is played, so done() is already true while the last frame runs, and
  // nextDt must be asked before the game steps.
  current_ = &recording_.frames[next_++];
  const FrameInput& f = *current_;
  if (auto* in = world.system<engine::Input>()) {
    for (auto& k : applied_.keys)
      if (std::find(f.keys.begin(), f.keys.end(), k) == f.keys.end()) in->setKey(k, false);
    for (auto& k : f.keys)
      if (std::find(applied_.keys.begin(), applied_.keys.end(), k) == applied_.keys.end()) in->setKey(k, true);
    if (f.pointerHeld != applied_.pointerHeld)
      in->setPointer(f.pointer.x, f.pointer.y, f.pointerHeld);
    else if (f.pointer != applied_.pointer)
      in->movePointer(f.pointer.x, f.pointer.y);
    // Plain names, not structured bindings: clang 14 cannot capture those in the lambdas.
    for (auto& touch : applied_.touches) {
      const auto id = touch.first;
      auto now = std::find_if(f.touches.begin(), f.touches.end(), [&](auto& t) { return t.first == id; });
      // The new frame has no position for a finger that is gone, so the touch ends where it last
      // was.
      if (now == f.touches.end()) in->touchEnd(id, touch.second);
    }
    for (auto& touch : f.touches) {
      const auto id = touch.first;
      auto before =
          std::find_if(applied_.touches.begin(), applied_.touches.end(), [&](auto& t) { return t.first == id; });
      if (before == applied_.touches.end())
        in->touchBegin(id, touch.second);
      else if (before->second != touch.second)
        in->touchMove(id, touch.second);
    }
  }
  // Set on each frame, changed or not, so the recorded controls replace whatever else wrote to
  // them earlier in the frame.
  if (auto* controls = world.system<engine::PlayerControls>()) controls->set(f.controls);
  applied_ = f;
}

std::vector<engine::ui::PointerEvent> InputReplayer::takeEvents() {
  if (!current_) return {};
  auto taps = current_->taps;
  current_ = nullptr;  // each frame's taps once
  return taps;
}

int runReplay(const Options& options, std::ostream& out, engine::render::Window* window) {
  std::string error;
  auto recording = Recording::load(options.replay, error);
  if (!recording) {
    out << "curbside: " << error << "\n";
    return 1;
  }
  // A store of its own, holding exactly what the recorded run started with; the player's is not touched.
  const std::filesystem::path store =
      std::filesystem::temp_directory_path() / ("curbside-replay-" + std::to_string(::getpid()) + ".db");
  auto removeStore = [&] {
    // The error code overload keeps a missing file from throwing. The two suffixes are the side
    // files a database in write-ahead mode keeps next to it.
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(store.string() + suffix, ec);
  };
  // Clears what an earlier process with the same id may have left, so the run starts from an empty
  // store.
  removeStore();
  // The caller's options are kept apart from what would steer the run: scene and seed come from
  // the recording, and the autopilot is off because its driving is already in the recorded
  // controls.
  Options o = options;
  o.prefs = store.string();
  o.scene = recording->scene;
  o.seed = recording->seed;
  o.autopilot = false;
  o.vehicle = 0;
  o.record.clear();
  int code = 0;
  {
    // The game lives in this inner block so that it is destroyed before the store's files are
    // removed at the end.
    Game game(o, window == nullptr, window, &*recording);
    auto* prefs = game.world().system<engine::Preferences>();
    // The preferences go in before the start scene loads, so that whatever reads them while
    // loading sees the recorded values.
    for (auto& [k, v] : recording->ints) prefs->setInt(k, v);
    for (auto& [k, v] : recording->strings) prefs->setString(k, v);
    if (!game.loadStartScene(error)) {
      out << "curbside: " << error << "\n";
      removeStore();
      return 1;
    }
    auto* replayer = game.world().system<InputReplayer>();
    long frames = 0;
    while (!replayer->done()) {
      // The step length belongs to the frame about to be taken; it is read here, before onInput
      // moves on to the next one.
      game.frame(replayer->nextDt());
      ++frames;
      if (window) {
        // Events are read so the window stays alive; the recording, not the mouse, drives.
        window->pollEvents([](const SDL_Event&) {});
        auto& renderer = *game.world().system<engine::render::Renderer>();
        // done() turning true here means the last frame has just been drawn, which is the one the
        // screenshot is taken of.
        if (!replayer->done() || options.screenshot.empty())
          renderer.present();
        else if (!renderer.presentAndSave(options.screenshot))
          out << "curbside: cannot write " << options.screenshot << "\n";
      }
    }
    // The replay notes its own run the way the recording was made, and the two ends are compared.
    const Recording& again = *game.finishRecording();
    const std::optional<glm::vec3> vehicle = again.vehicle;
    const std::string scene = again.endScene;
    const std::string outcome = again.outcome;
    out << "replay: " << frames << " frames of \"" << recording->scene << "\", ended in \"" << scene << "\" with \""
        << outcome << "\"";
    if (vehicle) out << ", vehicle at " << vec(*vehicle);
    out << "\n";
    if (scene != recording->endScene || outcome != recording->outcome) {
      out << "replay: differs: the recording ended in \"" << recording->endScene << "\" with \"" << recording->outcome
          << "\"\n";
      code = 1;
    }
    // Checked only if the recording holds a vehicle; a replay that has none then counts as
    // different. An end 0.005 units away passes and one 0.02 away fails.
    if (recording->vehicle && (!vehicle || glm::distance(*vehicle, *recording->vehicle) > kSamePlace)) {
      out << "replay: differs: the recorded vehicle ended at " << vec(*recording->vehicle) << "\n";
      code = 1;
    }
    if (code == 0) out << "replay: same end state\n";
  }
  removeStore();
  return code;
}

}  // namespace app
