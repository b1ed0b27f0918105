/*
 * Adds script commands that drive the widgets and the input layer as a finger would, and others
 * that check a label's text and the text size. The input commands turn their words into a screen
 * position and a phase, hand both to press, then run a frame so the game reacts before the next
 * line. The handlers keep a reference to the UiSystem, so it must outlive every run of them.
 */
#include "app/ui_commands.h"

#include <climits>

#include "app/script_runner.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace app {

namespace {

// Scripts drive one pointer, like a single finger or the mouse.
constexpr int kScriptPointer = 0;

// Where a tap on `obj` lands: the centre of its widget rectangle, or of its sprite or mesh bounds as
// seen by the camera that draws it last.
glm::vec2 tapPoint(engine::World& world, engine::ui::UiSystem& ui, engine::GameObject& obj, const ScriptLine& line) {
  using namespace engine;
  // A widget rectangle wins over a sprite or mesh on the same object. Layout runs before the
  // rectangle is read, so a change made since the last frame is taken into account.
  if (auto* rt = obj.getBehaviour<ui::RectTransform>()) {
    ui.layout(world);
    if (!obj.activeInHierarchy()) throw ScriptError("\"" + obj.path() + "\" is not active");
    return rt->screenRect().centre();
  }
  glm::vec3 min, max;
  int layer = 0;
  if (auto* s = obj.getBehaviour<render::SpriteRenderer>()) {
    s->worldBounds(min, max);
    layer = s->layer;
  } else if (auto* m = obj.getBehaviour<render::MeshRenderer>()) {
    m->worldBounds(min, max);
    layer = m->layer;
  } else {
    throw ScriptError("\"" + obj.path() + "\" is neither a widget, a sprite nor a mesh: " + line.text);
  }
  render::Camera* cam = render::topCameraFor(world, layer);
  if (!cam) throw ScriptError("no enabled camera sees \"" + obj.path() + "\"");
  // The midpoint of the bounds is projected: corners (1, 2, 0) and (3, 4, 0) give (2, 3, 0). The x
  // and y are used only when z is positive, that is, in front of the camera.
  const glm::vec3 p = cam->worldToScreenPoint((min + max) * 0.5f, ui.screenSize());
  if (p.z <= 0) throw ScriptError("\"" + obj.path() + "\" is behind its camera");
  return {p.x, p.y};
}

// Scripts press the same pointer for the widgets and for behaviours that read the input layer.
void press(engine::World& world, engine::ui::UiSystem& ui, int id, glm::vec2 p, engine::ui::PointerPhase phase) {
  // The widgets get the event even in a world without an Input system; only the second half is
  // skipped then.
  ui.pointerQueue().push({id, phase, p});
  auto* input = world.system<engine::Input>();
  if (!input) return;
  // Pointer 0 takes the mouse-like calls, where a move passes no button state and so cannot press
  // or release; other ids go through the touch calls.
  if (id == kScriptPointer) {
    if (phase == engine::ui::PointerPhase::Move)
      input->movePointer(p.x, p.y);
    else
      input->setPointer(p.x, p.y, phase == engine::ui::PointerPhase::Down);
  } else if (phase == engine::ui::PointerPhase::Down) {
    input->touchBegin(id, p);
  } else if (phase == engine::ui::PointerPhase::Move) {
    input->touchMove(id, p);
  } else {
    input->touchEnd(id, p);
  }
}

// Matches the exact lower-case word, so "Down" fails the line.
engine::ui::PointerPhase phaseOf(const Token& t) {
  if (t.text == "down") return engine::ui::PointerPhase::Down;
  if (t.text == "move") return engine::ui::PointerPhase::Move;
  if (t.text == "up") return engine::ui::PointerPhase::Up;
  throw ScriptError("pointer phase must be down, move or up, not \"" + t.text + "\"");
}

}  // namespace

void addUiCommands(ScriptRunner& runner, engine::ui::UiSystem& ui) {
  runner.addCommand(
      {"pointer", "X Y down|move|up", [&ui](ScriptRunner& r, const ScriptLine& line) {
         const glm::vec2 p{ScriptRunner::floatNumber(line.tokens[1]), ScriptRunner::floatNumber(line.tokens[2])};
         // The phase is parsed before press is entered, so a bad word fails the line with no event
         // queued.
         press(r.world(), ui, kScriptPointer, p, phaseOf(line.tokens[3]));
         r.runFrames(1);
       }});
  // A second finger (ids from 1): "touch ID X Y down|move|up".
  runner.addCommand(
      {"touch", "ID X Y down|move|up", [&ui](ScriptRunner& r, const ScriptLine& line) {
         // ID 0 is accepted and is the same pointer that the pointer and tap commands drive.
         const int id = static_cast<int>(ScriptRunner::wholeNumber(line.tokens[1], 0, INT_MAX));
         const glm::vec2 p{ScriptRunner::floatNumber(line.tokens[2]), ScriptRunner::floatNumber(line.tokens[3])};
         press(r.world(), ui, id, p, phaseOf(line.tokens[4]));
         r.runFrames(1);
       }});
  runner.addCommand({"tap", "\"PATH\"", [&ui](ScriptRunner& r, const ScriptLine& line) {
                       engine::GameObject& obj = r.resolve(line.tokens[1]);
                       // The point is worked out once, so the release lands where the press did
                       // even if the object moves in between. The object is not touched again
                       // after the first frame, which may destroy it.
                       const glm::vec2 p = tapPoint(r.world(), ui, obj, line);
                       press(r.world(), ui, kScriptPointer, p, engine::ui::PointerPhase::Down);
                       // Without this frame the press and the release would both arrive in the
                       // same one.
                       r.runFrames(1);
                       press(r.world(), ui, kScriptPointer, p, engine::ui::PointerPhase::Up);
                       r.runFrames(1);
                     }});
  runner.addCommand({"expect text", "\"PATH\" \"TEXT\"", [](ScriptRunner& r, const ScriptLine& line) {
                       // The command's name takes two words here, so its arguments start at token
                       // 2.
                       engine::GameObject& obj = r.resolve(line.tokens[2]);
                       auto* text = obj.getBehaviour<engine::ui::Text>();
                       if (!text) throw ScriptError("\"" + obj.path() + "\" has no Text");
                       if (text->text != line.tokens[3].text)
                         throw ScriptError("expected text \"" + line.tokens[3].text + "\", found \"" + text->text +
                                           "\"");
                       r.passed();
                     }});
  // The size every label is drawn at, in percent of its designed size (the player's text size).
  runner.addCommand({"expect textsize", "OP PERCENT", [&ui](ScriptRunner& r, const ScriptLine& line) {
                       ScriptRunner::checkOp(line.tokens[2].text);
                       // A scale of 1.25 is compared as 125.
                       const double found = ui.textScale() * 100.0;
                       if (!ScriptRunner::compare(found, line.tokens[2].text, ScriptRunner::number(line.tokens[3])))
                         throw ScriptError("expected the text size " + line.tokens[2].text + " " + line.tokens[3].text +
                                           "; it is " + std::to_string(found));
                       r.passed();
                     }});
}

}  // namespace app
