#pragma once
#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/world.h"
#include "engine/prefs/preferences.h"

namespace app {

// The longest stretch one script line (or --frames) may run: frames, and real seconds.
inline constexpr long kMaxFrames = 10'000'000;
inline constexpr double kMaxSeconds = 3600.0;

struct Token {
  std::string text;
  bool quoted = false;
};

struct ScriptLine {
  std::string file;
  int number = 0;
  std::string text;
  std::vector<Token> tokens;
};

// A failed command or expectation: the runner prints it with its line and exits 1.
class ScriptError : public std::runtime_error {
 public:
  explicit ScriptError(const std::string& what) : std::runtime_error(what) {}
};

std::vector<Token> tokenize(const std::string& line);

class ScriptRunner;

// One command of the script language: its name (the first word, or "expect WORD"), the form of what
// follows it as --help prints it (alternatives split by " | ", optional parts in [brackets]), and what
// runs it. The runner refuses a line shorter than the form before the handler sees it.
struct ScriptCommand {
  using Handler = std::function<void(ScriptRunner&, const ScriptLine&)>;
  std::string name;
  std::string form;
  Handler run;

  // How many words a line needs: the name's and those of the shortest alternative's required part.
  std::size_t leastTokens() const;
};

// Runs a playthrough script against a running World: each command either drives the game as a player
// would or checks what happened. Subsystems add their own commands with addCommand.
class ScriptRunner {
 public:
  using Command = ScriptCommand::Handler;

  ScriptRunner(engine::World& world, std::function<void()> frame);
  ~ScriptRunner();

  void addCommand(ScriptCommand c);
  // A command without a form: --help cannot show it, and the handler checks its own words.
  void addCommand(const std::string& name, Command cmd);
  // The commands every run has, in the order --help lists them.
  static std::vector<ScriptCommand> builtinCommands();
  // One line per command this runner has: name and form, by name.
  void printLanguage(std::ostream& out) const;
  // Scene names compare through this (the catalogue's lookup once scenes exist).
  void setSceneMatcher(std::function<bool(const std::string& active, const std::string& asked)> m) {
    sceneMatches_ = std::move(m);
  }

  // Returns the process exit code: 0 when every line ran and every expectation held.
  int runFile(const std::string& path, std::ostream& out);
  int runText(const std::string& text, const std::string& name, std::ostream& out);

  // --- for commands ---
  engine::World& world() { return world_; }
  void runFrames(long n);
  void frame() { frame_(); }
  // PATH in one of its three forms: "Root/Child", "@TYPE", "#TAG".
  engine::GameObject& resolve(const Token& path);
  engine::Behaviour& behaviourOf(engine::GameObject& obj, const std::string& type);
  const engine::FieldInfo& fieldOf(engine::Behaviour& b, const std::string& field);
  void passed() { ++expectations_; }
  bool sceneMatches(const std::string& asked) const;
  // The game's store, or one that lives as long as the script when the run has none.
  engine::Preferences& prefs() { return *prefs_; }
  // Whether a log line containing `text` was written since the script began.
  bool logged(const std::string& text) const;
  std::size_t logLineCount() const { return logLineCount_; }
  static double number(const Token& t);
  // Numbers checked before they become an int or a float, so a typing error is a failed line, not
  // undefined behaviour: a whole number within [low, high]; a number within [low, high]; a float.
  static long wholeNumber(const Token& t, long low, long high);
  static double numberWithin(const Token& t, double low, double high);
  static float floatNumber(const Token& t);
  static void need(const ScriptLine& line, std::size_t tokens, const char* form);
  static bool compare(double found, const std::string& op, double wanted);
  static void checkOp(const std::string& op);

 private:
  void rememberAll();

  engine::World& world_;
  std::function<void()> frame_;
  std::map<std::string, ScriptCommand> commands_;
  engine::MemoryPreferences ownPrefs_;
  engine::Preferences* prefs_ = &ownPrefs_;
  std::function<bool(const std::string&, const std::string&)> sceneMatches_;
  // Each distinct log line once, oldest first; past kMaxLogLines the oldest are forgotten, so a long
  // run's memory stays bounded (a loop writes the same lines again and again).
  static constexpr std::size_t kMaxLogLines = 20000;
  void recordLogLine(std::string_view line);
  std::deque<std::string> logLines_;
  std::unordered_set<std::string> distinctLines_;
  std::size_t logLineCount_ = 0;
  engine::Log::SinkId sink_ = 0;
  std::map<std::string, glm::vec3> remembered_;
  int expectations_ = 0;
};

}  // namespace app
