// Long on purpose: most of it is the built-in command table, one entry per command of the script
// language, kept in one list so the runner and --help read the same thing.
#include "app/script_runner.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/math.h"
#include "engine/input/input.h"
#include "engine/input/player_controls.h"
#include "engine/prefs/preferences.h"
#include "engine/scene/scene_limits.h"
#include "engine/scene/scene_switcher.h"
#include "engine/scene/value_codec.h"

namespace app {

using engine::GameObject;

// Splits a line into words at white space. A quoted word may hold spaces, and its token remembers
// the quotes, so that callers can tell a keyword from a name spelled the same. For example, place
// "a \"b\"" 1 gives place, a "b" (quoted) and 1.
std::vector<Token> tokenize(const std::string& line) {
  std::vector<Token> out;
  std::size_t i = 0;
  while (i < line.size()) {
    // isspace is undefined for negative values, which a plain char can hold for bytes outside
    // ASCII, hence the cast.
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
    } else if (line[i] == '"') {
      Token t{"", true};
      ++i;
      while (i < line.size() && line[i] != '"') {
        // A backslash makes the next character literal, whatever it is: \" gives a quote and \n
        // gives the letter n, not a line break.
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        t.text += line[i++];
      }
      if (i >= line.size()) throw ScriptError("unterminated string");
      ++i;
      out.push_back(std::move(t));
    } else {
      // An unquoted word runs to the next white space and so is never empty, which lets callers
      // look at its first character. Only a quoted word can be empty.
      Token t;
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) t.text += line[i++];
      out.push_back(std::move(t));
    }
  }
  return out;
}

ScriptRunner::ScriptRunner(engine::World& world, std::function<void()> frame)
    : world_(world), frame_(std::move(frame)) {
  // Plain name equality, used when the world has no scene switcher; otherwise the switcher decides
  // below which names mean the same scene.
  sceneMatches_ = [](const std::string& a, const std::string& b) { return a == b; };
  // The game's own store and catalogue, where the run has them.
  if (auto* p = world_.system<engine::Preferences>()) prefs_ = p;
  if (auto* s = world_.system<engine::SceneSwitcher>())
    sceneMatches_ = [s](const std::string& a, const std::string& b) { return s->sameScene(a, b); };
  // The sink holds this object, so the world must outlive the runner and the destructor has to
  // remove the sink again.
  sink_ = world_.log().addSink([this](std::string_view l) { recordLogLine(l); });
  for (ScriptCommand& c : builtinCommands()) addCommand(std::move(c));
}

ScriptRunner::~ScriptRunner() { world_.log().removeSink(sink_); }

// Keeps each distinct line once, so a message repeated every frame takes one slot and cannot push
// out the others. A thousand lines of "tick" leave one entry while the count rises by a thousand.
void ScriptRunner::recordLogLine(std::string_view line) {
  ++logLineCount_;
  auto [it, added] = distinctLines_.emplace(line);
  if (!added) return;
  logLines_.push_back(*it);
  if (logLines_.size() > kMaxLogLines) {
    // The set entry is erased while the oldest line can still be read from the queue. Afterwards
    // the same text counts as new if it is logged again.
    distinctLines_.erase(logLines_.front());
    logLines_.pop_front();
  }
}

// Looks for the text anywhere inside a line, with case mattering. It can find only the lines still
// kept, not those dropped past kMaxLogLines.
bool ScriptRunner::logged(const std::string& text) const {
  return std::any_of(logLines_.begin(), logLines_.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

void ScriptRunner::addCommand(ScriptCommand c) {
  // The name is copied first because the command, its name included, is moved away on the next
  // line. Adding a name that exists replaces the earlier command.
  std::string name = c.name;
  commands_[name] = std::move(c);
}

// The empty form means that runText makes no check of the word count, so such a command has to
// check its own tokens.
void ScriptRunner::addCommand(const std::string& name, Command cmd) { addCommand({name, "", std::move(cmd)}); }

std::size_t ScriptCommand::leastTokens() const {
  // The name's words, then the words of the shortest alternative up to its first optional part.
  std::size_t least = std::string::npos;
  std::size_t from = 0;
  while (from <= form.size()) {
    // Alternatives are split at a bar with spaces around it, so true|false stays one word. Without
    // a further bar the part runs to the end of the form.
    const std::size_t bar = std::min(form.find(" | ", from), form.size());
    std::size_t n = 0;
    // For place, the alternative with X Y Z has four words before its optional part and the one
    // with at has three, so the least is 3 plus 1 for the name, or 4.
    for (const Token& t : tokenize(form.substr(from, bar - from))) {
      if (!t.quoted && t.text[0] == '[') break;
      ++n;
    }
    least = std::min(least, n);
    // Steps over the three characters of the separator. After the last alternative this lands past
    // the end of the form, which stops the loop.
    from = bar + 3;
  }
  return tokenize(name).size() + least;
}

void ScriptRunner::printLanguage(std::ostream& out) const {
  for (const auto& [name, c] : commands_) out << "  " << name << (c.form.empty() ? "" : " ") << c.form << "\n";
}

void ScriptRunner::runFrames(long n) {
  for (long i = 0; i < n; ++i) frame_();
}

bool ScriptRunner::sceneMatches(const std::string& asked) const { return sceneMatches_(world_.sceneName(), asked); }

// Reads the whole word as a finite number or throws. Words such as 12abc, inf and 1e999 all end in
// the same message, whether stod threw, stopped early or gave a value that is not finite.
double ScriptRunner::number(const Token& t) {
  try {
    std::size_t used = 0;
    double v = std::stod(t.text, &used);
    if (used == t.text.size() && std::isfinite(v)) return v;
  } catch (...) {
  }
  throw ScriptError("\"" + t.text + "\" is not a number");
}

long ScriptRunner::wholeNumber(const Token& t, long low, long high) {
  const double v = number(t);
  // The range is tested on the double, before the conversion, since converting a value that long
  // cannot hold is undefined. 3.0 and 1e3 count as whole numbers; 2.5 does not, as its floor is 2.
  if (v != std::floor(v) || v < static_cast<double>(low) || v > static_cast<double>(high))
    throw ScriptError("expected a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                      ", found \"" + t.text + "\"");
  return static_cast<long>(v);
}

// Both ends belong to the range. The message goes through a stream because to_string would print
// each limit with six decimals.
double ScriptRunner::numberWithin(const Token& t, double low, double high) {
  const double v = number(t);
  if (v < low || v > high) {
    std::ostringstream s;
    s << "expected a number from " << low << " to " << high << ", found \"" << t.text << "\"";
    throw ScriptError(s.str());
  }
  return v;
}

float ScriptRunner::floatNumber(const Token& t) {
  // Keeps the conversion to float defined: 1e39 is a fine double but too large for a float, so it
  // is refused here.
  constexpr double top = std::numeric_limits<float>::max();
  return static_cast<float>(numberWithin(t, -top, top));
}

// Counts all words, the command's own included, and checks only the lower bound; words beyond the
// form are not looked at here.
void ScriptRunner::need(const ScriptLine& line, std::size_t tokens, const char* form) {
  if (line.tokens.size() < tokens) throw ScriptError(std::string("expected the form: ") + form);
}

// Commands call this before they read the value, so a mistyped operator is reported ahead of any
// other error in the comparison.
void ScriptRunner::checkOp(const std::string& op) {
  if (op != "==" && op != "!=" && op != "<" && op != "<=" && op != ">" && op != ">=")
    throw ScriptError("\"" + op + "\" is not one of == != < <= > >=");
}

bool ScriptRunner::compare(double found, const std::string& op, double wanted) {
  // The slack applies to ==, !=, <= and >=, while < and > are strict. So 1.00005 passes <= 1 and
  // == 1, and it passes > 1 too.
  constexpr double eps = 1e-4;  // settings are single-precision floats
  if (op == "==") return std::abs(found - wanted) <= eps;
  if (op == "!=") return std::abs(found - wanted) > eps;
  if (op == "<") return found < wanted;
  if (op == "<=") return found <= wanted + eps;
  if (op == ">") return found > wanted;
  if (op == ">=") return found >= wanted - eps;
  throw ScriptError("\"" + op + "\" is not one of == != < <= > >=");
}

// Turns a path word into an object: @TYPE gives the first object carrying that behaviour, #TAG one
// with that tag, and anything else is a path in the scene. It throws instead of returning nothing,
// so callers need no null check.
GameObject& ScriptRunner::resolve(const Token& path) {
  const std::string& p = path.text;
  GameObject* found = nullptr;
  if (!p.empty() && p[0] == '@') {
    const std::string type = p.substr(1);
    // A misspelled type gets its own message here; otherwise it would look as if no object carried
    // it.
    if (!world_.registry().find(type)) throw ScriptError("no behaviour type named \"" + type + "\"");
    world_.visit([&](GameObject& o) {
      if (o.findBehaviour(type)) found = &o;
      // Returning false stops the walk at the first match.
      return found == nullptr;
    });
    if (!found) throw ScriptError("no active object carries " + type);
  } else if (!p.empty() && p[0] == '#') {
    found = world_.findWithTag(p.substr(1));
    if (!found) throw ScriptError("no active object is tagged \"" + p.substr(1) + "\"");
  } else {
    found = world_.findPath(p);
    if (!found) throw ScriptError("no object at \"" + p + "\"");
  }
  return *found;
}

// Tells an unknown type apart from a known type that this object lacks, so the script's author
// sees which of the two words is wrong.
engine::Behaviour& ScriptRunner::behaviourOf(GameObject& obj, const std::string& type) {
  if (!world_.registry().find(type)) throw ScriptError("no behaviour type named \"" + type + "\"");
  engine::Behaviour* b = obj.findBehaviour(type);
  if (!b) throw ScriptError("\"" + obj.path() + "\" carries no " + type);
  return *b;
}

const engine::FieldInfo& ScriptRunner::fieldOf(engine::Behaviour& b, const std::string& field) {
  const engine::FieldInfo* f = b.typeInfo()->field(field);
  if (!f) throw ScriptError(b.typeName() + " has no field \"" + field + "\"");
  return *f;
}

// Stores where everything stands, so expect moved works without an earlier remember. When several
// objects share a path, emplace keeps the first one met.
void ScriptRunner::rememberAll() {
  remembered_.clear();
  world_.visit(
      [&](GameObject& o) {
        remembered_.emplace(o.path(), o.transform().position());
        return true;
      },
      false);
}

int ScriptRunner::runFile(const std::string& path, std::ostream& out) {
  // A folder opens as an empty stream; it must not pass as a script without lines.
  std::error_code ec;
  std::ifstream in(path);
  if (!std::filesystem::is_regular_file(path, ec) || !in) {
    out << "script " << path << ": cannot be read (not a readable file)\n";
    return 1;
  }
  std::stringstream s;
  // The text is read whole before any line runs. An empty file is a valid script and passes with 0
  // expectations.
  s << in.rdbuf();
  return runText(s.str(), path, out);
}

// Runs the lines in order and stops at the first failure, returning 1, or 0 when all passed. Log
// lines, counts and remembered positions start afresh for each script, but the world itself is
// used as it stands.
int ScriptRunner::runText(const std::string& text, const std::string& name, std::ostream& out) {
  logLines_.clear();
  distinctLines_.clear();
  logLineCount_ = 0;
  expectations_ = 0;
  rememberAll();
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    ScriptLine line{name, number, raw, {}};
    try {
      // Inside the try block so that an unterminated string is reported with its line number like
      // any other error.
      line.tokens = tokenize(raw);
      // Skips blank lines and comments. Only an unquoted # at the start of the first word makes a
      // comment; later in the line, as in "#crate", it names a tag.
      if (line.tokens.empty() || (!line.tokens[0].quoted && line.tokens[0].text[0] == '#')) continue;
      std::string key = line.tokens[0].text;
      // The expect commands are stored under two words, such as "expect log". Their arguments
      // therefore begin at token 2, where those of one-word commands begin at token 1.
      if ((key == "expect") && line.tokens.size() > 1) key += " " + line.tokens[1].text;
      auto it = commands_.find(key);
      if (it == commands_.end()) throw ScriptError("unknown command \"" + key + "\"");
      // Makes sure the shortest form is there before the command indexes its tokens. A command
      // whose alternatives differ in length must check the longer ones itself.
      if (!it->second.form.empty())
        need(line, it->second.leastTokens(), (it->second.name + " " + it->second.form).c_str());
      it->second.run(*this, line);
    } catch (const std::exception& e) {
      // Failures from the engine or a library arrive here as well as script errors, as long as
      // they derive from std::exception.
      out << "script " << name << ":" << number << ": " << raw << "\n  " << e.what() << "\n";
      out << "script failed\n";
      return 1;
    }
  }
  out << "script passed: " << expectations_ << " expectations\n";
  return 0;
}

namespace {

// Gives a value as text for failure messages. Kinds not listed print as (value), and an empty
// object reference prints as (none).
std::string describe(const engine::FieldValue& v) {
  std::ostringstream s;
  std::visit(
      [&](auto&& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, bool>)
          s << (x ? "true" : "false");
        else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float>)
          s << x;
        else if constexpr (std::is_same_v<T, std::string>)
          s << '"' << x << '"';
        else if constexpr (std::is_same_v<T, glm::vec3>)
          s << x.x << " " << x.y << " " << x.z;
        else if constexpr (std::is_same_v<T, engine::ObjectRef>)
          s << (x ? x->path() : std::string("(none)"));
        else
          s << "(value)";
      },
      v);
  return s.str();
}

// A position on one axis, as a scene file may hold it.
float coordinate(const Token& t) {
  return static_cast<float>(ScriptRunner::numberWithin(t, -engine::kMaxCoordinate, engine::kMaxCoordinate));
}

bool parseBool(const Token& t) {
  if (t.text == "true") return true;
  if (t.text == "false") return false;
  throw ScriptError("\"" + t.text + "\" is not true or false");
}

// A script word as the JSON value a scene file would hold, so both read values by the same rules: a
// quoted word is a string, true and false are bools, a JSON number is that number, and any other word is
// a string (an unquoted name).
nlohmann::json jsonOf(const Token& t) {
  // Decided before the content is looked at, so "5" and "true" in quotes stay strings.
  if (t.quoted) return t.text;
  if (t.text == "true" || t.text == "false") return t.text == "true";
  const char c = t.text.empty() ? ' ' : t.text[0];
  // A JSON number starts with a minus sign or a digit. Words such as +5 or .5 therefore become
  // strings here, although number() would accept them.
  if (c == '-' || (c >= '0' && c <= '9')) {
    // With exceptions switched off, bad text such as 3d or 01 yields a discarded value, which is
    // not a number and so reaches the error below.
    nlohmann::json n = nlohmann::json::parse(t.text, nullptr, false);
    if (n.is_number()) return n;
    throw ScriptError("\"" + t.text + "\" is not a number");
  }
  return t.text;
}

engine::FieldValue parseFieldValue(const engine::FieldInfo& f, const Token& t) {
  using K = engine::FieldKind;
  if (f.kind != K::Bool && f.kind != K::Int && f.kind != K::Float && f.kind != K::String)
    throw ScriptError(f.name + " holds " + engine::fieldKindName(f.kind) + "; scripts set numbers, bools and strings");
  // A string setting takes the word as it stands, even one that looks like a number.
  engine::DecodedValue v = engine::decodeFieldValue(f, f.kind == K::String ? nlohmann::json(t.text) : jsonOf(t));
  // The decoder reports a failure by leaving the value empty and filling in the error; the
  // setting's name is put in front so the message says which one was refused.
  if (!v.value) throw ScriptError(f.name + ": " + v.error);
  return std::move(*v.value);
}

// Reads the word at index as the kind of argument the operation declares. An operation without an
// argument does not look at the word at all.
engine::Arg parseArg(engine::ArgKind kind, const ScriptLine& line, std::size_t index, ScriptRunner& r) {
  using K = engine::ArgKind;
  if (kind == K::None) return {};
  // The form of call marks the argument as optional, because only the chosen operation tells
  // whether one is needed. The general word count cannot catch its absence, so it is checked here.
  if (line.tokens.size() <= index) throw ScriptError(std::string("the operation takes ") + engine::argKindName(kind));
  const Token& t = line.tokens[index];
  // An object argument is written as a path, with @TYPE and #TAG allowed too, and is passed on as
  // a handle.
  if (kind == K::Object) return r.resolve(t).handle();
  engine::DecodedArg a = engine::decodeArg(kind, kind == K::String ? nlohmann::json(t.text) : jsonOf(t));
  if (!a.value) throw ScriptError(a.error);
  return std::move(*a.value);
}

}  // namespace

// Each entry is a name, a form and the code to run. The form is more than help text: leastTokens
// counts its words to decide how many tokens the code may index, so the two must be changed
// together. A check that holds ends in passed(), which feeds the total that runText prints.
std::vector<ScriptCommand> ScriptRunner::builtinCommands() {
  return {
      {"frames", "N",
       [](ScriptRunner& r, const ScriptLine& l) { r.runFrames(wholeNumber(l.tokens[1], 0, kMaxFrames)); }},
      {"seconds", "S",
       [](ScriptRunner& r, const ScriptLine& l) {
         // The end is fixed once, from the real time at the start, and frames run until it is
         // reached. The small slack in the loop keeps rounding in the summed frame times from
         // causing one frame too many. With 0 seconds no frame runs.
         const double until = r.world().time().realTime + numberWithin(l.tokens[1], 0.0, kMaxSeconds);
         while (r.world().time().realTime < until - 1e-9) r.frame();
       }},
      {"until", "scene \"NAME\" [within S]",
       [](ScriptRunner& r, const ScriptLine& l) {
         if (l.tokens[1].text != "scene") throw ScriptError("until takes: scene \"NAME\" [within S]");
         // The limit in seconds when the line gives none. In until scene "Dock" within 5, the word
         // within is token 3 and the 5 is token 4.
         double limit = 60.0;
         if (l.tokens.size() >= 5 && l.tokens[3].text == "within") limit = numberWithin(l.tokens[4], 0.0, kMaxSeconds);
         const double until = r.world().time().realTime + limit;
         // The scene is tested before the time, so one that is already active passes without
         // running a frame, and a limit of 0 tests just the present moment.
         while (!r.sceneMatches(l.tokens[2].text)) {
           if (r.world().time().realTime >= until - 1e-9) {
             std::ostringstream s;
             s << "scene \"" << l.tokens[2].text << "\" not active within " << limit << " s; found \""
               << r.world().sceneName() << "\"";
             throw ScriptError(s.str());
           }
           r.frame();
         }
       }},
      {"call", "\"PATH\" TYPE OPERATION [ARG]",
       [](ScriptRunner& r, const ScriptLine& l) {
         GameObject& o = r.resolve(l.tokens[1]);
         const std::string& type = l.tokens[2].text;
         const std::string& op = l.tokens[3].text;
         // Some callable types act on the object itself. They are tried first, since the object
         // carries no behaviour of that type to look up.
         if (const engine::TypeInfo* t = r.world().registry().findCallable(type); t && t->onObject) {
           const engine::OperationInfo* info = t->operation(op);
           if (!info) throw ScriptError(type + " has no operation \"" + op + "\"");
           info->invokeOnObject(o, parseArg(info->arg, l, 4, r));
           return;
         }
         engine::Behaviour& b = r.behaviourOf(o, type);
         const engine::OperationInfo* info = b.typeInfo()->operation(op);
         if (!info) throw ScriptError(type + " has no operation \"" + op + "\"");
         // Read before the guarded call, so a bad argument is reported as an error of the script
         // and the operation never starts.
         const engine::Arg arg = parseArg(info->arg, l, 4, r);
         r.world().guard(b, op.c_str(), [&] { info->invoke(b, arg); });
       }},
      {"key", "NAME down|up",
       [](ScriptRunner& r, const ScriptLine& l) {
         auto* input = r.world().system<engine::Input>();
         if (!input) throw ScriptError("this run has no input");
         const std::string& state = l.tokens[2].text;
         if (state != "down" && state != "up") throw ScriptError("key state is down or up");
         // The key stays down over the following frames until another key line lifts it.
         input->setKey(l.tokens[1].text, state == "down");
       }},
      {"drive", "THROTTLE STEER",
       [](ScriptRunner& r, const ScriptLine& l) {
         auto* controls = r.world().system<engine::PlayerControls>();
         if (!controls) throw ScriptError("this run has no player controls");
         // Values outside -1 to 1 are pulled to the nearest end instead of being refused: drive 2
         // -0.5 gives full throttle and a steer of -0.5, with the brake at 0.
         auto clamp = [](double v) { return static_cast<float>(std::clamp(v, -1.0, 1.0)); };
         // Held until the next drive command, as a player holding the buttons would.
         controls->set({clamp(number(l.tokens[1])), 0.0f, clamp(number(l.tokens[2]))});
       }},
      {"place", "\"PATH\" X Y Z [YAW] | \"PATH\" at \"PATH2\" [HEIGHT]",
       [](ScriptRunner& r, const ScriptLine& l) {
         GameObject& o = r.resolve(l.tokens[1]);
         // Only an unquoted at selects the second form, which stands the object above another one.
         if (l.tokens[2].text == "at" && !l.tokens[2].quoted) {
           need(l, 4, "place \"PATH\" at \"PATH2\" [HEIGHT]");
           GameObject& target = r.resolve(l.tokens[3]);
           // Without a height the object is put 0.5 units above the target's position, measured
           // along the world's Y axis.
           const float height = l.tokens.size() > 4 ? coordinate(l.tokens[4]) : 0.5f;
           o.transform().setPosition(target.transform().position() + glm::vec3(0, height, 0));
           return;
         }
         // The general check passes with four tokens, enough for the at form; this form reads up
         // to token 4 and so needs five.
         need(l, 5, "place \"PATH\" X Y Z [YAW]");
         o.transform().setPosition({coordinate(l.tokens[2]), coordinate(l.tokens[3]), coordinate(l.tokens[4])});
         if (l.tokens.size() > 5) {
           const auto yaw = static_cast<float>(numberWithin(l.tokens[5], -engine::kMaxAngle, engine::kMaxAngle));
           // Giving a yaw also sets the other two angles to zero. Without one the object keeps the
           // rotation it has.
           o.transform().setEulerAngles({0.0f, yaw, 0.0f});
         }
       }},
      {"set", "\"PATH\" TYPE FIELD VALUE",
       [](ScriptRunner& r, const ScriptLine& l) {
         engine::Behaviour& b = r.behaviourOf(r.resolve(l.tokens[1]), l.tokens[2].text);
         const engine::FieldInfo& f = r.fieldOf(b, l.tokens[3].text);
         // The value is parsed in full before the setter is called, so a refused word leaves the
         // field as it was.
         f.set(b, parseFieldValue(f, l.tokens[4]));
       }},
      {"remember", "\"PATH\"",
       [](ScriptRunner& r, const ScriptLine& l) {
         GameObject& o = r.resolve(l.tokens[1]);
         // Stored under the path as it was typed. expect moved looks for that same text first, so
         // #TAG or @TYPE works as long as both lines spell it alike.
         r.remembered_[l.tokens[1].text] = o.transform().position();
       }},
      {"pref", "int KEY VALUE | string KEY \"VALUE\"",
       [](ScriptRunner& r, const ScriptLine& l) {
         if (l.tokens[1].text == "int") {
           // The limits are those of int, so the conversion from long cannot lose anything.
           r.prefs().setInt(l.tokens[2].text, static_cast<int>(wholeNumber(l.tokens[3], INT_MIN, INT_MAX)));
         } else if (l.tokens[1].text == "string") {
           r.prefs().setString(l.tokens[2].text, l.tokens[3].text);
         } else {
           throw ScriptError("pref takes int or string");
         }
       }},

      {"expect pref", "int KEY OP VALUE | string KEY \"VALUE\"",
       [](ScriptRunner& r, const ScriptLine& l) {
         const std::string& kind = l.tokens[2].text;
         const std::string& key = l.tokens[3].text;
         if (kind == "int") {
           // The string form has five tokens and is the shortest, so the general check does not
           // cover the sixth one that the int form reads.
           need(l, 6, "expect pref int KEY OP VALUE");
           checkOp(l.tokens[4].text);
           const int found = r.prefs().getInt(key);
           if (!compare(found, l.tokens[4].text, number(l.tokens[5])))
             throw ScriptError("expected " + key + " " + l.tokens[4].text + " " + l.tokens[5].text + ", found " +
                               std::to_string(found));
         } else if (kind == "string") {
           const std::string found = r.prefs().getString(key);
           if (found != l.tokens[4].text)
             throw ScriptError("expected " + key + " = \"" + l.tokens[4].text + "\", found \"" + found + "\"");
         } else {
           throw ScriptError("expect pref takes int or string");
         }
         r.passed();
       }},
      {"expect scene", "\"NAME\"",
       [](ScriptRunner& r, const ScriptLine& l) {
         if (!r.sceneMatches(l.tokens[2].text))
           throw ScriptError("expected scene \"" + l.tokens[2].text + "\", found \"" + r.world().sceneName() + "\"");
         r.passed();
       }},
      {"expect active", "\"PATH\" true|false",
       [](ScriptRunner& r, const ScriptLine& l) {
         GameObject& o = r.resolve(l.tokens[2]);
         const bool want = parseBool(l.tokens[3]);
         if (o.activeInHierarchy() != want)
           throw ScriptError(std::string("expected \"") + o.path() + "\" to be " + (want ? "active" : "inactive") +
                             ", found " + (o.activeInHierarchy() ? "active" : "inactive"));
         r.passed();
       }},
      {"expect log", "\"TEXT\"",
       [](ScriptRunner& r, const ScriptLine& l) {
         // Searches the lines logged since this script began, as runText clears them at the start.
         // The count in the message below includes repeated lines.
         if (r.logged(l.tokens[2].text)) return r.passed();
         throw ScriptError("expected a log line containing \"" + l.tokens[2].text + "\", found none in " +
                           std::to_string(r.logLineCount()) + " lines");
       }},
      {"expect timescale", "OP VALUE",
       [](ScriptRunner& r, const ScriptLine& l) {
         checkOp(l.tokens[2].text);
         const double found = r.world().time().timeScale;
         if (!compare(found, l.tokens[2].text, number(l.tokens[3])))
           throw ScriptError("expected time scale " + l.tokens[2].text + " " + l.tokens[3].text + ", found " +
                             std::to_string(found));
         r.passed();
       }},
      {"expect position", "\"PATH\" X Y Z [TOLERANCE]",
       [](ScriptRunner& r, const ScriptLine& l) {
         GameObject& o = r.resolve(l.tokens[2]);
         const glm::vec3 want(floatNumber(l.tokens[3]), floatNumber(l.tokens[4]), floatNumber(l.tokens[5]));
         // The tolerance is a straight-line distance, not a limit per axis. With 0.1 allowed, an
         // object off by 0.08 on both X and Y is about 0.113 away and fails.
         const double tol = l.tokens.size() > 6 ? floatNumber(l.tokens[6]) : 1e-4;
         const glm::vec3 p = o.transform().position();
         if (glm::distance(p, want) > tol) {
           std::ostringstream s;
           s << "expected \"" << o.path() << "\" at " << want.x << " " << want.y << " " << want.z << " (within " << tol
             << "), found " << p.x << " " << p.y << " " << p.z;
           throw ScriptError(s.str());
         }
         r.passed();
       }},
      {"expect moved", "\"PATH\" OP DISTANCE",
       [](ScriptRunner& r, const ScriptLine& l) {
         GameObject& o = r.resolve(l.tokens[2]);
         checkOp(l.tokens[3].text);
         auto it = r.remembered_.find(l.tokens[2].text);
         // When the typed text was not remembered, the object's full path is tried, which finds
         // the position stored at the start of the script.
         if (it == r.remembered_.end()) it = r.remembered_.find(o.path());
         if (it == r.remembered_.end()) throw ScriptError("no remembered position for \"" + l.tokens[2].text + "\"");
         // Measures from the remembered point to the present one, not the way travelled; an object
         // that went round and came back has moved 0.
         const double d = glm::distance(o.transform().position(), it->second);
         if (!compare(d, l.tokens[3].text, number(l.tokens[4])))
           throw ScriptError("expected \"" + o.path() + "\" to have moved " + l.tokens[3].text + " " +
                             l.tokens[4].text + ", found " + std::to_string(d));
         r.passed();
       }},
      {"expect field", "\"PATH\" TYPE FIELD OP VALUE",
       [](ScriptRunner& r, const ScriptLine& l) {
         engine::Behaviour& b = r.behaviourOf(r.resolve(l.tokens[2]), l.tokens[3].text);
         const engine::FieldInfo& f = r.fieldOf(b, l.tokens[4].text);
         const std::string& op = l.tokens[5].text;
         checkOp(op);
         const engine::FieldValue v = f.get(b);
         bool ok = false;
         // The stored type decides how the expected word is read. Bools compare as 1 and 0, so a
         // word other than true or false is an error.
         if (auto* i = std::get_if<int>(&v))
           ok = compare(*i, op, number(l.tokens[6]));
         else if (auto* x = std::get_if<float>(&v))
           ok = compare(*x, op, number(l.tokens[6]));
         else if (auto* bo = std::get_if<bool>(&v))
           ok = compare(*bo ? 1 : 0, op, parseBool(l.tokens[6]) ? 1 : 0);
         else if (auto* s = std::get_if<std::string>(&v)) {
           if (op != "==" && op != "!=") throw ScriptError("strings compare with == or !=");
           // True when equality is what the operator asked for: for != with different strings both
           // sides are false, so the check passes.
           ok = (*s == l.tokens[6].text) == (op == "==");
         } else {
           throw ScriptError(f.name + " holds " + engine::fieldKindName(f.kind) +
                             "; expect field reads numbers, bools, strings");
         }
         if (!ok)
           throw ScriptError("expected " + b.typeName() + "." + f.name + " " + op + " " + l.tokens[6].text +
                             ", found " + describe(v));
         r.passed();
       }},
      {"expect count", "\"@TYPE\" OP N | \"#TAG\" OP N",
       [](ScriptRunner& r, const ScriptLine& l) {
         const std::string& what = l.tokens[2].text;
         const std::string& op = l.tokens[3].text;
         checkOp(op);
         int n = 0;
         if (!what.empty() && what[0] == '@') {
           // Without this a misspelled type would count 0 objects, and a check such as == 0 would
           // pass for the wrong reason.
           if (!r.world().registry().find(what.substr(1)))
             throw ScriptError("no behaviour type named \"" + what.substr(1) + "\"");
           r.world().visit([&](GameObject& o) {
             // Counts objects, not behaviours, so one that carries the type twice adds 1.
             // Returning true keeps the walk going through the rest.
             if (o.findBehaviour(what.substr(1))) ++n;
             return true;
           });
         } else if (!what.empty() && what[0] == '#') {
           n = static_cast<int>(r.world().findAllWithTag(what.substr(1)).size());
         } else {
           throw ScriptError("expect count takes \"@TYPE\" or \"#TAG\"");
         }
         if (!compare(n, op, number(l.tokens[4])))
           throw ScriptError("expected " + op + " " + l.tokens[4].text + " of " + what + ", found " +
                             std::to_string(n));
         r.passed();
       }},
  };
}

}  // namespace app
