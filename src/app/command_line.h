#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The flags of `curbside`; their spelling is a contract with scripts and CI.
struct Options {
  bool help = false;
  bool headless = false;
  bool checkScenes = false;
  std::string checkDir;
  std::string scene;
  std::string script;
  std::optional<long> frames;
  double dt = 1.0 / 60.0;
  std::string prefs;
  std::optional<std::uint32_t> seed;
  std::string logFile;
  std::string screenshot;
  bool autopilot = false;
  std::optional<double> levelTime;  // the level clock starts here instead of at the level's own time
  int vehicle = 0;                  // 1..8: the stored vehicle for this run; 0 keeps the store's
  bool debugDraw = false;
  bool stats = false;
  std::string record;
  std::string replay;
  bool fullscreen = false;
  int width = 1280;
  int height = 720;
  float dpi = 0.0f;  // pixels per inch the controls are sized for; 0: what the display reports, if anything
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was understood
};

// The real frame time a headless run may use: from 1000 frames a second to one.
inline constexpr double kMinDt = 0.001;
inline constexpr double kMaxDt = 1.0;

ParseResult parseCommandLine(const std::vector<std::string>& args);
// The files the flags name, checked before anything opens them: "" when all can be used, else the error.
std::string checkFiles(const Options& options);
std::string usage();

}  // namespace app
