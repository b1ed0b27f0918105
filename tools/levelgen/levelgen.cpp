// Writes each level scene (assets/scenes/LevelN.json) and its playthrough (tests/play/levelNN_served.play)
// from the level's description in assets/levels/LevelN.json. See docs/levels.md for the description.
//
//   levelgen ROOT            regenerate every described level under the source tree ROOT
//   levelgen --check ROOT    exit 1, naming the files, if a generated file differs from its description
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <queue>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The grid: even rows and columns carry roads, odd ones blocks. One step of the grid is half a block
// plus half a road, so a block is 42 m across and a road 12 m wide, as in Level1.
constexpr double kStep = 27.0;
constexpr double kRoadHalf = 6.0;
constexpr double kBlockHalf = 21.0;
constexpr double kLaneOffset = 2.8;  // from the road's centre line to the centre of a stop pad
constexpr double kEdgeMargin = 8.0;  // from the outermost piece to the world edge wall
constexpr double kMinFareDistance = 60.0;
constexpr int kVehicles = 8;

struct LevelError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

double round3(double v) { return std::round(v * 1000.0) / 1000.0; }
json vec3(double x, double y, double z) { return json::array({round3(x), round3(y), round3(z)}); }
json refTo(const std::string& path) { return json{{"ref", path}}; }

// N, E, S, W as 0..3; a yaw of k * 90 degrees turns a piece's local direction d into (d + k) % 4.
int dirIndex(const std::string& d, const std::string& where) {
  static const std::map<std::string, int> names{{"N", 0}, {"E", 1}, {"S", 2}, {"W", 3}};
  auto it = names.find(d);
  if (it == names.end()) throw LevelError(where + ": direction must be N, E, S or W, found \"" + d + "\"");
  return it->second;
}
double yawOf(int dir) { return dir * 90.0; }

struct Vec {
  double x = 0, z = 0;
};
Vec forwardOf(double yawDeg) {
  const double a = yawDeg * M_PI / 180.0;
  return {std::sin(a), std::cos(a)};
}
Vec rightOf(double yawDeg) {
  const double a = yawDeg * M_PI / 180.0;
  return {std::cos(a), -std::sin(a)};
}

// Small deterministic numbers, so a description always gives the same scene.
std::uint32_t mix(std::uint32_t a, std::uint32_t b) {
  std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}

class Level {
 public:
  Level(const json& d, std::string file) : d_(d), file_(std::move(file)) {
    number_ = d_.at("level").get<int>();
    map_ = d_.at("map").get<std::vector<std::string>>();
    rows_ = static_cast<int>(map_.size());
    for (const auto& r : map_) cols_ = std::max(cols_, static_cast<int>(r.size()));
    if (rows_ % 2 == 0 || cols_ % 2 == 0) fail("/map", "needs an odd number of rows and columns (roads on even ones)");
  }

  json scene() {
    checkRoads();
    json objects = json::array();
    objects.push_back(sun());
    objects.push_back(frame());
    objects.push_back(town());
    objects.push_back(stops());
    objects.push_back(police());
    objects.push_back(finish());
    objects.push_back(street());
    if (d_.contains("cutscene")) objects.push_back(cutscene());
    if (d_.contains("traffic")) objects.push_back(traffic());
    if (d_.contains("walkers")) objects.push_back(walkers());
    return json{{"objects", objects}};
  }

  std::string playthrough() const;
  int number() const { return number_; }

 private:
  const json& d_;
  std::string file_;
  int number_ = 0;
  std::vector<std::string> map_;
  int rows_ = 0, cols_ = 0;

  [[noreturn]] void fail(const std::string& path, const std::string& what) const {
    throw LevelError(file_ + ": " + path + ": " + what);
  }

  char at(int r, int c) const {
    if (r < 0 || c < 0 || r >= rows_ || c >= static_cast<int>(map_[r].size())) return ' ';
    return map_[r][c];
  }
  double xOf(int c) const { return c * kStep - (cols_ - 1) * kStep / 2.0; }
  double zOf(int r) const { return (rows_ - 1) * kStep / 2.0 - r * kStep; }

  static bool isRoadChar(char ch) { return ch == '-' || ch == '|' || ch == '=' || ch == '+' || ch == 'O'; }
  bool isSegment(int r, int c) const {
    return (r + c) % 2 == 1 && (at(r, c) == '-' || at(r, c) == '|' || at(r, c) == '=');
  }
  bool isJunction(int r, int c) const { return r % 2 == 0 && c % 2 == 0 && (at(r, c) == '+' || at(r, c) == 'O'); }
  static bool isBuilt(char ch) { return std::string("BTSIFP").find(ch) != std::string::npos && ch != '\0'; }

  // Which of N, E, S, W a junction slot has roads toward.
  std::array<bool, 4> openSides(int r, int c) const {
    return {isSegment(r - 1, c), isSegment(r, c + 1), isSegment(r + 1, c), isSegment(r, c - 1)};
  }

  std::pair<int, int> slot(const json& j, const std::string& path) const {
    if (!j.is_array() || j.size() != 2) fail(path, "expected [row, column]");
    return {j[0].get<int>(), j[1].get<int>()};
  }

  // A point in a lane of a road segment: `dir` is the way the traffic in that lane heads, `along` metres
  // from the segment's middle in that direction, `lateral` metres to the right of the centre line.
  struct Place {
    double x, z, yaw;
  };
  Place lanePoint(const json& j, const std::string& path, double defaultLateral = kLaneOffset) const {
    auto [r, c] = slot(j.at("at"), path + "/at");
    if (!isSegment(r, c))
      fail(path + "/at", "[" + std::to_string(r) + ", " + std::to_string(c) + "] is no road segment");
    const int dir = dirIndex(j.value("dir", r % 2 == 1 ? "N" : "E"), file_ + ": " + path + "/dir");
    const bool vertical = r % 2 == 1;
    if (vertical != (dir % 2 == 0)) fail(path + "/dir", "runs across the road at that slot");
    const double yaw = yawOf(dir);
    const double along = j.value("along", 0.0);
    if (std::abs(along) > kBlockHalf - 4.0) fail(path + "/along", "leaves the segment");
    const double lateral = j.value("lateral", defaultLateral);
    const Vec f = forwardOf(yaw), rt = rightOf(yaw);
    return {xOf(c) + f.x * along + rt.x * lateral, zOf(r) + f.z * along + rt.z * lateral, yaw};
  }

  // Every road slot must join the others, so every stop can be reached from the start.
  void checkRoads() const {
    std::set<std::pair<int, int>> seen;
    std::pair<int, int> first{-1, -1};
    int total = 0;
    for (int r = 0; r < rows_; ++r)
      for (int c = 0; c < cols_; ++c)
        if (isJunction(r, c) || isSegment(r, c)) {
          ++total;
          if (first.first < 0) first = {r, c};
        }
    if (total == 0) fail("/map", "has no roads");
    std::queue<std::pair<int, int>> todo;
    todo.push(first);
    seen.insert(first);
    while (!todo.empty()) {
      auto [r, c] = todo.front();
      todo.pop();
      for (auto [dr, dc] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
        const int nr = r + dr, nc = c + dc;
        if (!(isJunction(nr, nc) || isSegment(nr, nc)) || seen.count({nr, nc})) continue;
        // A segment joins only along its own axis.
        if (isSegment(r, c) && ((r % 2 == 1) != (dr != 0))) continue;
        if (isSegment(nr, nc) && ((nr % 2 == 1) != (dr != 0))) continue;
        seen.insert({nr, nc});
        todo.push({nr, nc});
      }
    }
    if (static_cast<int>(seen.size()) != total) {
      for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c)
          if ((isJunction(r, c) || isSegment(r, c)) && !seen.count({r, c}))
            fail("/map", "road at [" + std::to_string(r) + ", " + std::to_string(c) + "] is cut off from the others");
    }
    for (int r = 0; r < rows_; ++r)
      for (int c = 0; c < cols_; ++c) {
        const char ch = at(r, c);
        const bool even = r % 2 == 0 && c % 2 == 0, odd = r % 2 == 1 && c % 2 == 1;
        if (ch == ' ') continue;
        if (even && ch != '+' && ch != 'O')
          fail("/map", "junction slot [" + std::to_string(r) + ", " + std::to_string(c) + "] holds '" + ch + "'");
        if (odd && (isRoadChar(ch) || std::string("BTSIFPWG").find(ch) == std::string::npos))
          fail("/map", "block slot [" + std::to_string(r) + ", " + std::to_string(c) + "] holds '" + ch + "'");
        if (!even && !odd && ch != '-' && ch != '|' && ch != '=')
          fail("/map", "road slot [" + std::to_string(r) + ", " + std::to_string(c) + "] holds '" + ch + "'");
      }
  }

  const json& look() const {
    static const json empty = json::object();
    return d_.contains("look") ? d_.at("look") : empty;
  }
  json lookValue(const char* key, json fallback) const { return look().value(key, fallback); }

  json sun() const {
    json light = lookValue("sun", json::object());
    json settings = json::object();
    for (const char* k : {"color", "intensity", "ambient", "groundAmbient"})
      if (light.contains(k)) settings[k] = light[k];
    // A daylight level that names no ambient of its own gets a hemisphere: sky light from above, light
    // thrown back by the ground from below, so no face in shade goes black. A level that sets its own
    // ambient (night, dusk) keeps it even unless it names a ground colour too.
    if (!light.contains("ambient")) {
      settings["ambient"] = "#9eabc2";
      if (!light.contains("groundAmbient")) settings["groundAmbient"] = "#6b665c";
      if (!light.contains("intensity")) settings["intensity"] = 0.8;
    }
    return {{"name", "Sun"},
            {"transform", {{"rotation", light.value("rotation", json::array({50, 30, 0}))}}},
            {"components", json::array({{{"type", "DirectionalLight"}, {"settings", settings}}})}};
  }

  std::vector<std::string> stopNames() const {
    std::vector<std::string> names;
    for (const auto& s : d_.at("stops")) names.push_back("Stops/Stop " + s.at("name").get<std::string>());
    return names;
  }

  // The level frame: camera, vehicles, level manager, canvas and HUD, with this level's values.
  json frame() const {
    json o = json::object();
    const Place start = lanePoint(d_.at("start"), "/start", d_.at("start").value("lateral", kLaneOffset));
    const Vec f = forwardOf(start.yaw);
    o["Vehicles"] = {{"transform", {{"position", vec3(start.x, 1.5, start.z)}, {"rotation", vec3(0, start.yaw, 0)}}}};
    o["Main Camera"] = {
        {"transform",
         {{"position", vec3(start.x - f.x * 8, 5, start.z - f.z * 8)}, {"rotation", vec3(15, start.yaw, 0)}}},
        {"components",
         {{"Camera",
           {{"backgroundColor", lookValue("sky", "#8cbff2")},
            {"horizonColor", lookValue("horizon", lookValue("fog", "#b3cceb"))},
            {"fogColor", lookValue("fog", "#b3cceb")},
            {"fogStart", lookValue("fogStart", 60)},
            {"fogEnd", lookValue("fogEnd", 260)}}}}}};
    json police = json::array();
    for (std::size_t i = 0; i < d_.at("stops").size(); ++i)
      police.push_back(refTo("Police/Police " + d_.at("stops")[i].at("name").get<std::string>()));
    const bool arrow = d_.value("arrow", false);
    if (arrow && !d_.contains("checkpoints")) fail("/arrow", "points at the checkpoints, and the level has none");
    for (int v = 1; v <= kVehicles; ++v) {
      const std::string vehicle = "Vehicles/Vehicle " + std::to_string(v);
      o[vehicle] = {{"components", {{"DriveScript", {{"policeArray", police}}}, {"GetPoints", streetKit()}}}};
      if (arrow) o[vehicle + "/Arrow"] = {{"active", true}};
    }
    json stopsList = json::array();
    for (const auto& n : stopNames()) stopsList.push_back(refTo(n));
    o["Hud Camera"] = {{"components", {{"HudCameraScript", {{"passengersArray", stopsList}}}}}};
    o["Game Manager"] = {{"components",
                          {{"FreeModeGameManager",
                            {{"totalTime", d_.at("time")}, {"scoress", static_cast<int>(d_.at("stops").size())}}}}}};
    o["Canvas/Objective/Title"] = {
        {"components",
         {{"Text", {{"text", "Level " + std::to_string(number_) + ": " + d_.at("title").get<std::string>()}}}}}};
    const auto lines = d_.at("objective").get<std::vector<std::string>>();
    if (lines.empty() || lines.size() > 4) fail("/objective", "expected one to four lines");
    for (std::size_t i = 0; i < 4; ++i) {
      const std::string path = "Canvas/Objective/Line " + std::to_string(i + 1);
      if (i < lines.size())
        o[path] = {{"components", {{"Text", {{"text", lines[i]}}}}}};
      else
        o[path] = {{"active", false}};
    }
    o["Canvas/Pause Menu/Next"] = {
        {"components",
         {{"Text", {{"text", number_ < 20 ? "Next up: Level " + std::to_string(number_ + 1) : "The last level!"}}}}}};
    return {{"prefab", "levels/level_frame"}, {"name", "Level"}, {"overrides", o}};
  }

  // What each vehicle's pickup and prop handling takes from the street kit.
  static json streetKit() {
    const std::string kit = "Street/Kit/";
    json props = json::array();
    for (const char* t : {"Speed 10 Sign", "Speed 20 Sign", "Striped Barrier", "Small Billboard", "Yellow Folding Sign",
                          "Large Billboard", "Billboard", "Orange Folding Sign", "Cart", "Bench", "Blue Booth",
                          "Red Booth", "Warning Sign", "Detour Sign"})
      props.push_back(refTo(kit + "Templates/" + t + " Down"));
    json dust = json::array();
    for (int i = 0; i < 5; ++i) dust.push_back(refTo(kit + "Effects/Dust " + std::to_string(i)));
    return {{"foot", refTo(kit + "Hud/Goal")},
            {"tri", refTo(kit + "Hud/Bonus")},
            {"prefab", refTo(kit + "Templates/Pickup Glow")},
            {"particles", json::array({refTo(kit + "Effects/Sparkle")})},
            {"itemprops", props},
            {"itemparticles", dust}};
  }

  json piece(const std::string& prefab, const std::string& name, double x, double z, double yaw) const {
    json p = {{"prefab", prefab}, {"name", name}, {"transform", {{"position", vec3(x, 0, z)}}}};
    if (yaw != 0) p["transform"]["rotation"] = vec3(0, yaw, 0);
    return p;
  }

  json junction(int r, int c) const {
    const auto open = openSides(r, c);
    const int n = static_cast<int>(std::count(open.begin(), open.end(), true));
    const std::string name = "Junction " + std::to_string(r) + "-" + std::to_string(c);
    const double x = xOf(c), z = zOf(r);
    if (at(r, c) == 'O') return piece("town/roundabout", name, x, z, 0);
    if (n == 4) return piece("town/crossing", name, x, z, 0);
    if (n == 3) {  // the T's closed side is its local west
      for (int k = 0; k < 4; ++k)
        if (!open[(3 + k) % 4]) return piece("town/junction_t", name, x, z, k * 90.0);
    }
    if (n == 2 && open[0] == open[2]) return piece("town/road_through", name, x, z, open[0] ? 0 : 90);
    if (n == 2) {  // the corner opens to its local south and east
      for (int k = 0; k < 4; ++k)
        if (open[(2 + k) % 4] && open[(1 + k) % 4]) return piece("town/corner", name, x, z, k * 90.0);
    }
    for (int k = 0; k < 4; ++k)  // a dead end opens to its local south
      if (open[(2 + k) % 4]) return piece("town/road_end", name, x, z, k * 90.0);
    return nullptr;
  }

  json blockPiece(int r, int c, const json& palette) const {
    const char ch = at(r, c);
    const std::string name = "Block " + std::to_string(r) + "-" + std::to_string(c);
    const double x = xOf(c), z = zOf(r);
    const std::uint32_t seed = mix(static_cast<std::uint32_t>(number_), static_cast<std::uint32_t>(r * 131 + c));
    const int turn = static_cast<int>(seed % 4) * 90;
    switch (ch) {
      case 'B':
      case 'T': {
        json p = piece("town/block_city", name, x, z, 0);
        const char* corners[] = {"NE", "NW", "SE", "SW"};
        const auto heights =
            lookValue(ch == 'T' ? "towers" : "heights", ch == 'T' ? json::array({28, 60}) : json::array({8, 24}));
        const double lo = heights[0].get<double>(), hi = heights[1].get<double>();
        for (int i = 0; i < 4; ++i) {
          const std::uint32_t h = mix(seed, static_cast<std::uint32_t>(i));
          const double height = std::round(lo + (hi - lo) * (h % 1000) / 999.0);
          const double x2 = (i % 2 == 0 ? 10.5 : -10.5), z2 = (i < 2 ? 10.5 : -10.5);
          p["overrides"][std::string("Building ") + corners[i]] = {
              {"transform", {{"position", vec3(x2, 0.15 + height / 2, z2)}, {"scale", vec3(14, height, 14)}}},
              {"components", {{"MeshRenderer", {{"color", palette[(h >> 10) % palette.size()]}}}}}};
        }
        return p;
      }
      case 'S':
        return piece("town/block_houses", name, x, z, turn);
      case 'I':
        return piece("town/block_industrial", name, x, z, turn);
      case 'P':
        return piece("town/park", name, x, z, turn);
      case 'F':
        return piece("town/plaza", name, x, z, 0);
      case 'G':
        return piece("town/lot", name, x, z, turn);
      case 'W':
        return piece("town/lake", name, x, z, 0);
      default:
        return nullptr;
    }
  }

  // Strips between two blocks where no road runs, so the town has no holes: water between water,
  // pavement between built blocks.
  json filler(int r, int c) const {
    const bool vertical = r % 2 == 1;  // the gap runs along z between blocks to its west and east
    const char a = vertical ? at(r, c - 1) : at(r - 1, c), b = vertical ? at(r, c + 1) : at(r + 1, c);
    const std::string name = "Gap " + std::to_string(r) + "-" + std::to_string(c);
    if (a == 'W' && b == 'W') return piece("town/water_strip", name, xOf(c), zOf(r), vertical ? 0 : 90);
    if (isBuilt(a) && isBuilt(b)) return piece("town/pavement_strip", name, xOf(c), zOf(r), vertical ? 0 : 90);
    return nullptr;
  }

  // A junction slot with no road, surrounded by built blocks and filled gaps: pave it over too.
  json cornerFiller(int r, int c) const {
    if (at(r, c) != ' ') return nullptr;
    for (auto [dr, dc] : {std::pair{-1, -1}, {-1, 1}, {1, -1}, {1, 1}})
      if (!isBuilt(at(r + dr, c + dc))) return nullptr;
    for (auto [dr, dc] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
      if (isSegment(r + dr, c + dc)) return nullptr;
    json p = piece("town/pavement_strip", "Gap " + std::to_string(r) + "-" + std::to_string(c), xOf(c), zOf(r), 0);
    p["overrides"]["Pavement"] = {{"transform", {{"scale", vec3(12, 0.15, 12)}}}};
    return p;
  }

  struct Bounds {
    double minX, maxX, minZ, maxZ;
  };
  Bounds bounds() const {
    Bounds b{1e9, -1e9, 1e9, -1e9};
    for (int r = 0; r < rows_; ++r)
      for (int c = 0; c < cols_; ++c) {
        if (at(r, c) == ' ') continue;
        const double hx = c % 2 == 0 ? kRoadHalf : kBlockHalf, hz = r % 2 == 0 ? kRoadHalf : kBlockHalf;
        b.minX = std::min(b.minX, xOf(c) - hx);
        b.maxX = std::max(b.maxX, xOf(c) + hx);
        b.minZ = std::min(b.minZ, zOf(r) - hz);
        b.maxZ = std::max(b.maxZ, zOf(r) + hz);
      }
    return b;
  }

  json town() const {
    json children = json::array();
    const Bounds b = bounds();
    const double cx = (b.minX + b.maxX) / 2, cz = (b.minZ + b.maxZ) / 2;
    const double w = b.maxX - b.minX + 2 * kEdgeMargin, h = b.maxZ - b.minZ + 2 * kEdgeMargin;
    children.push_back(
        {{"name", "Ground"},
         {"transform", {{"position", vec3(cx, -0.6, cz)}, {"scale", vec3(w + 400, 1, h + 400)}}},
         {"components", json::array({{{"type", "MeshRenderer"},
                                      {"settings", {{"mesh", "box"}, {"color", lookValue("ground", "#5c944d")}}}},
                                     {{"type", "BoxCollider"}, {"settings", json::object()}}})}});
    const json palette = lookValue("buildings", json::array({"#ccb38c", "#a6b8cc", "#c7998a", "#d9d1b3"}));
    for (int r = 0; r < rows_; ++r)
      for (int c = 0; c < cols_; ++c) {
        json p;
        if (r % 2 == 0 && c % 2 == 0 && isJunction(r, c))
          p = junction(r, c);
        else if (isSegment(r, c)) {
          const bool vertical = r % 2 == 1;
          p = piece(at(r, c) == '=' ? "town/bridge" : "town/road_straight",
                    (at(r, c) == '=' ? "Bridge " : "Road ") + std::to_string(r) + "-" + std::to_string(c), xOf(c),
                    zOf(r), vertical ? 0 : 90);
        } else if (r % 2 == 1 && c % 2 == 1)
          p = blockPiece(r, c, palette);
        else if ((r + c) % 2 == 1)
          p = filler(r, c);
        if (!p.is_null()) children.push_back(std::move(p));
      }
    // The world edge: four walls just outside the town, so no vehicle can roll off into the fog.
    const double ex0 = b.minX - kEdgeMargin, ex1 = b.maxX + kEdgeMargin, ez0 = b.minZ - kEdgeMargin,
                 ez1 = b.maxZ + kEdgeMargin;
    auto wall = [&](const char* name, double x, double z, double sx, double sz) {
      json p = {{"prefab", "town/world_edge"},
                {"name", std::string("Edge ") + name},
                {"transform", {{"position", vec3(x, 1.5, z)}, {"scale", vec3(sx, 3, sz)}}}};
      children.push_back(p);
    };
    wall("N", cx, ez1, ex1 - ex0 + 1, 1);
    wall("S", cx, ez0, ex1 - ex0 + 1, 1);
    wall("E", ex1, cz, 1, ez1 - ez0 + 1);
    wall("W", ex0, cz, 1, ez1 - ez0 + 1);
    return {{"name", "Town"}, {"children", children}};
  }

  json stops() const {
    json children = json::array();
    const auto& list = d_.at("stops");
    if (list.size() < 1 || list.size() > 8) fail("/stops", "expected one to eight stops");
    std::set<std::string> names;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string path = "/stops/" + std::to_string(i);
      const auto& s = list[i];
      const std::string name = s.at("name").get<std::string>();
      if (!names.insert(name).second) fail(path + "/name", "another stop is called \"" + name + "\"");
      const Place p = lanePoint(s, path);
      const Place q = lanePoint(s.at("to"), path + "/to");
      if (std::hypot(q.x - p.x, q.z - p.z) < kMinFareDistance)
        fail(path + "/to", "is too close to its stop for a fare");
      // The destination is the stop's child: its place in the stop's own frame.
      const double dx = q.x - p.x, dz = q.z - p.z;
      const Vec rt = rightOf(p.yaw), f = forwardOf(p.yaw);
      const double lx = dx * rt.x + dz * rt.z, lz = dx * f.x + dz * f.z;
      const double ly = std::fmod(q.yaw - p.yaw + 360.0, 360.0);
      children.push_back(
          {{"prefab", "levelplay/passenger_stop"},
           {"name", "Stop " + name},
           {"transform", {{"position", vec3(p.x, 0, p.z)}, {"rotation", vec3(0, p.yaw, 0)}}},
           {"overrides",
            {{"Destination", {{"transform", {{"position", vec3(lx, 0, lz)}, {"rotation", vec3(0, ly, 0)}}}}},
             {"Waiting", {{"transform", {{"position", vec3(4.0, 0.15, 0)}}}}},
             {"Shelter", {{"transform", {{"position", vec3(5.4, 0.15, 0)}}}}}}}});
    }
    return {{"name", "Stops"}, {"children", children}};
  }

  // One police officer beside each stop, who waves while the passengers board.
  json police() const {
    json children = json::array();
    for (std::size_t i = 0; i < d_.at("stops").size(); ++i) {
      const auto& s = d_.at("stops")[i];
      const Place p = lanePoint(s, "/stops/" + std::to_string(i));
      const Vec rt = rightOf(p.yaw), f = forwardOf(p.yaw);
      children.push_back({{"prefab", "levelplay/police_figure"},
                          {"name", "Police " + s.at("name").get<std::string>()},
                          {"transform",
                           {{"position", vec3(p.x + rt.x * 4.6 + f.x * 3.2, 0.15, p.z + rt.z * 4.6 + f.z * 3.2)},
                            {"rotation", vec3(0, std::fmod(p.yaw + 270.0, 360.0), 0)}}}});
    }
    return {{"name", "Police"}, {"children", children}};
  }

  std::string finishPlace() const {
    const json& f = d_.at("finish");
    auto [r, c] = slot(f.at("at"), "/finish/at");
    const bool vertical = r % 2 == 1;
    const double along = f.value("along", 0.0);
    std::ostringstream s;
    s << round3(xOf(c) + (vertical ? 0 : along)) << " 1.6 " << round3(zOf(r) + (vertical ? along : 0)) << " "
      << (vertical ? 0 : 90);
    return s.str();
  }

  json finish() const {
    const json& f = d_.at("finish");
    auto [r, c] = slot(f.at("at"), "/finish/at");
    if (!isSegment(r, c)) fail("/finish/at", "is no road segment");
    const bool vertical = r % 2 == 1;
    const double along = f.value("along", 0.0);
    const double x = xOf(c) + (vertical ? 0 : along), z = zOf(r) + (vertical ? along : 0);
    json stopsList = json::array();
    for (const auto& n : stopNames()) stopsList.push_back(refTo(n));
    json o = {{"components", {{"FinishGate", {{"stops", stopsList}}}}}};
    json overrides = {{".", o}};
    const std::string tag = f.value("tag", "CompletePoint");
    if (tag != "CompletePoint" && tag != "CutSceneLvl7" && tag != "CutSceneLvl10")
      fail("/finish/tag", "expected CompletePoint, CutSceneLvl7 or CutSceneLvl10");
    if (tag != "CompletePoint") overrides["Open"] = {{"tag", tag}};
    json p = {{"prefab", "levelplay/finish_gate"},
              {"name", "Finish"},
              {"transform", {{"position", vec3(x, 0, z)}}},
              {"overrides", overrides}};
    if (!vertical) p["transform"]["rotation"] = vec3(0, 90, 0);
    return p;
  }

  // Anything else the level holds, by prefab, grouped under the top object "Street" (with the street
  // kit the knock-over props need): traffic, props, pickups, push and crash volumes, characters. A
  // placement names a lane point (`at` a segment with `dir`, `along`, `lateral`), a block or junction
  // slot (`cell`), or a world point (`pos`), moved by `offset` [dx, dz]; `repeat` places that many,
  // `step` metres apart down the lane (or along +z).
  json street() const {
    std::map<std::string, json> byGroup;
    std::vector<std::string> order;
    std::map<std::string, int> counts;
    auto groupOf = [&](const std::string& g) -> json& {
      if (!byGroup.count(g)) {
        byGroup[g] = json::array();
        order.push_back(g);
      }
      return byGroup[g];
    };
    const json list = d_.value("objects", json::array());
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string path = "/objects/" + std::to_string(i);
      const auto& e = list[i];
      const std::string group = e.value("group", "Props");
      Place at = where(e, path);
      const Vec step = e.contains("at") ? forwardOf(at.yaw) : Vec{0, 1};
      const int repeat = e.value("repeat", 1);
      const std::string prefab = e.at("prefab").get<std::string>();
      for (int k = 0; k < repeat; ++k) {
        std::string name = e.value("name", "");
        if (name.empty() || repeat > 1) {
          std::string base = name.empty() ? prefab.substr(prefab.rfind('/') + 1) : name;
          std::replace(base.begin(), base.end(), '_', ' ');
          if (!base.empty()) base[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(base[0])));
          name = base + " " + std::to_string(++counts[group + "/" + base]);
        }
        const double d = k * e.value("step", 4.0);
        json p = {{"prefab", prefab},
                  {"name", name},
                  {"transform", {{"position", vec3(at.x + step.x * d, e.value("y", 0.0), at.z + step.z * d)}}}};
        const double yaw = std::fmod(at.yaw + e.value("rot", 0.0) + 360.0, 360.0);
        if (yaw != 0) p["transform"]["rotation"] = vec3(0, yaw, 0);
        if (e.contains("scale")) p["transform"]["scale"] = e.at("scale");
        for (const char* key : {"active", "tag", "overrides", "components", "children"})
          if (e.contains(key)) p[key] = e.at(key);
        groupOf(group).push_back(std::move(p));
      }
    }
    json children = json::array({{{"prefab", "street/street_kit"}, {"name", "Kit"}}});
    for (const auto& g : order) children.push_back({{"name", g}, {"children", byGroup[g]}});
    if (d_.contains("checkpoints")) children.push_back(checkpoints());
    // A crash volume needs the banner that offers Restart and Menu after the crash.
    bool crashVolume = false;
    for (const auto& e : list) crashVolume |= e.value("prefab", "") == "street/crash_volume";
    if (crashVolume)
      children.push_back(
          {{"prefab", "street/crash_banner"},
           {"name", "Crash Banner"},
           {"overrides",
            {{".", {{"components", {{"FinalGameOver", {{"NativeAdCanvas", refTo("Level/Canvas/Native Ad")}}}}}}}}}});
    return {{"name", "Street"}, {"children", children}};
  }

  Place where(const json& e, const std::string& path) const {
    Place p{0, 0, 0};
    if (e.contains("at")) {
      p = lanePoint(e, path, 0.0);
    } else if (e.contains("cell")) {
      auto [r, c] = slot(e.at("cell"), path + "/cell");
      p = {xOf(c), zOf(r), 0};
    } else if (e.contains("pos")) {
      p = {e.at("pos")[0].get<double>(), e.at("pos")[1].get<double>(), 0};
    } else {
      fail(path, "needs `at`, `cell` or `pos`");
    }
    if (e.contains("offset")) {
      p.x += e.at("offset")[0].get<double>();
      p.z += e.at("offset")[1].get<double>();
    }
    return p;
  }

  // A chain of checkpoints across the road: only the first shows; driving through one shows the next.
  json checkpoints() const {
    const auto& list = d_.at("checkpoints");
    json children = json::array();
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Place p = where(list[i], "/checkpoints/" + std::to_string(i));
      const json next =
          i + 1 < list.size() ? refTo("Street/Checkpoints/Checkpoint " + std::to_string(i + 2)) : json(nullptr);
      json c = {{"prefab", "street/checkpoint"},
                {"name", "Checkpoint " + std::to_string(i + 1)},
                {"active", i == 0},
                {"transform", {{"position", vec3(p.x, 0, p.z)}}},
                {"overrides", {{".", {{"components", {{"chkpointsenable", {{"chkpoint", next}}}}}}}}}};
      if (p.yaw != 0) c["transform"]["rotation"] = vec3(0, p.yaw, 0);
      children.push_back(std::move(c));
    }
    return {{"name", "Checkpoints"}, {"tag", "circle"}, {"children", children}};
  }

  // Traffic round a block, clockwise in the lanes next to it: a hatchback on a marker loop, or a truck
  // on a signal route. A traffic car takes any trigger it touches for its next corner, so the four
  // roads round the block must be clear of the level's pickups, checkpoints, volumes and finish.
  json traffic() const {
    json children = json::array();
    const auto& list = d_.at("traffic");
    std::set<std::pair<int, int>> busy;
    const json objs = d_.value("objects", json::array());
    for (const auto& e : objs)
      if (e.contains("at") && e.value("group", "Props") != "Props") busy.insert(slot(e.at("at"), "/objects"));
    for (const auto& e : d_.value("checkpoints", json::array()))
      if (e.contains("at")) busy.insert(slot(e.at("at"), "/checkpoints"));
    busy.insert(slot(d_.at("finish").at("at"), "/finish/at"));
    // Lanes where the player's vehicle stands still (the start, stop pads, destinations): a car on its
    // loop would run into it there.
    std::set<std::pair<std::pair<int, int>, std::string>> standing;
    auto stand = [&](const json& e, const std::string& where) {
      auto [r, c] = slot(e.at("at"), where);
      standing.insert({{r, c}, e.value("dir", r % 2 == 1 ? "N" : "E")});
    };
    stand(d_.at("start"), "/start/at");
    for (const auto& st : d_.at("stops")) {
      stand(st, "/stops");
      stand(st.at("to"), "/stops");
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string path = "/traffic/" + std::to_string(i);
      const auto& t = list[i];
      auto [r, c] = slot(t.at("loop"), path + "/loop");
      if (r % 2 == 0 || c % 2 == 0) fail(path + "/loop", "is no block slot");
      // Clockwise round the block: north on its west side, east on its north side, and so on.
      const std::array<std::tuple<int, int, const char*>, 4> sides{
          {{0, -1, "N"}, {-1, 0, "E"}, {0, 1, "S"}, {1, 0, "W"}}};
      for (auto [dr, dc, dir] : sides) {
        if (!isSegment(r + dr, c + dc)) fail(path + "/loop", "needs a road on every side of the block");
        if (standing.count({{r + dr, c + dc}, dir}))
          fail(path + "/loop", "runs through a stop, destination or the start at [" + std::to_string(r + dr) + ", " +
                                   std::to_string(c + dc) + "]");
        if (busy.count({r + dr, c + dc}))
          fail(path + "/loop", "passes a pickup, checkpoint, volume or the finish at [" + std::to_string(r + dr) +
                                   ", " + std::to_string(c + dc) + "]");
      }
      const double inner = kStep - 3.0;  // the lane centre next to the block
      const double side = 2 * inner;
      const bool truck = t.value("kind", "car") == "truck";
      const std::string name = std::string(truck ? "Truck " : "Car ") + std::to_string(i + 1);
      const std::string points = truck ? "Route/Signal " : "Markers/Marker ";
      json o = {{truck ? "Truck" : "Car",
                 {{"transform", {{"position", vec3(inner, 0, 0)}}},
                  {"components",
                   {{truck ? "WayPointsCSharp" : "waypoints",
                     {{truck ? "speedLimit" : "speed", t.value("speed", truck ? 6.0 : 4.0)}}}}}}},
                {points + "1", {{"transform", {{"position", vec3(0, 0, side)}}}}},
                {points + "2", {{"transform", {{"position", vec3(side, 0, side)}}}}},
                {points + "3", {{"transform", {{"position", vec3(side, 0, 0)}}}}}};
      children.push_back({{"prefab", truck ? "traffic/truck_route" : "traffic/loop_car"},
                          {"name", name},
                          {"transform", {{"position", vec3(xOf(c) - inner, 0, zOf(r) - inner)}}},
                          {"overrides", o}});
    }
    return {{"name", "Traffic"}, {"children", children}};
  }

  // People walking round a block on its outer pavement, from one of its corners (0 south-west, then
  // clockwise).
  json walkers() const {
    static const std::array<std::array<double, 2>, 4> corners{
        {{-19.5, -19.5}, {-19.5, 19.5}, {19.5, 19.5}, {19.5, -19.5}}};
    json children = json::array();
    const auto& list = d_.at("walkers");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string path = "/walkers/" + std::to_string(i);
      const auto& w = list[i];
      auto [r, c] = slot(w.at("cell"), path + "/cell");
      if (r % 2 == 0 || c % 2 == 0) fail(path + "/cell", "is no block slot");
      const int corner = w.value("corner", 0);
      if (corner < 0 || corner > 3) fail(path + "/corner", "expected 0 to 3");
      json o = {
          {"Character",
           {{"transform", {{"position", vec3(corners[corner][0], 0.15, corners[corner][1])}}},
            {"components", {{"ChracterController", {{"index", corner * 4 + 1}, {"speed", w.value("speed", 1.4)}}}}}}}};
      if (w.contains("color")) o["Character/Torso"] = {{"components", {{"MeshRenderer", {{"color", w.at("color")}}}}}};
      children.push_back({{"prefab", "cutscenes/walking_character"},
                          {"name", "Walker " + std::to_string(i + 1)},
                          {"transform", {{"position", vec3(xOf(c), 0, zOf(r))}}},
                          {"overrides", o}});
    }
    return {{"name", "Pedestrians"}, {"children", children}};
  }

  json cutscene() const {
    const json& cs = d_.at("cutscene");
    static const std::map<std::string, std::pair<const char*, std::vector<std::string>>> kinds{
        {"CutScript", {"levels/cutscript", {"MainCamera", "GameCanvous"}}},
        {"CutScript6", {"levels/cutscript6", {"GamePlayCam", "GameCanvous"}}},
        {"CutScript7", {"levels/cutscript7", {"MainCamera", "GameCanvous"}}},
        {"CutScript8", {"levels/cutscript8", {"MainCamera", "GameCanvous"}}},
        {"CutScript10", {"levels/cutscript10", {"GamePlayCam", "GameCanvous"}}}};
    const std::string kind = cs.at("kind").get<std::string>();
    auto it = kinds.find(kind);
    if (it == kinds.end()) fail("/cutscene/kind", "unknown cut-scene \"" + kind + "\"");
    double x = 0, z = 0;
    if (cs.contains("cell")) {
      auto [r, c] = slot(cs.at("cell"), "/cutscene/cell");
      x = xOf(c);
      z = zOf(r);
    }
    if (cs.contains("offset")) {
      x += cs.at("offset")[0].get<double>();
      z += cs.at("offset")[1].get<double>();
    }
    json settings = json::object();
    settings[it->second.second[0]] = refTo("Level/Main Camera");
    settings[it->second.second[1]] = refTo("Level/Canvas");
    return {{"prefab", it->second.first},
            {"name", "Cut Scene"},
            {"transform", {{"position", vec3(x, 0, z)}, {"rotation", vec3(0, cs.value("rot", 0.0), 0)}}},
            {"overrides", {{"CutScene", {{"components", {{kind, settings}}}}}}}};
  }
};

std::string Level::playthrough() const {
  const std::string scene = "Level" + std::to_string(number_);
  const bool cut = d_.at("finish").value("tag", "CompletePoint") != "CompletePoint";
  std::ostringstream s;
  s << "# Generated by levelgen from assets/levels/" << scene << ".json; do not edit.\n"
    << "# " << scene << " opened from the level selection, then served and finished with each of the eight\n"
    << "# vehicles in turn (the result screen's Restart brings the level back with the next one).\n"
    << "until scene \"Mainmenu\" within 6\n"
    << "pref int UnlockedLevel 20\npref int Vehicle 1\n"
    << "tap \"Canvas/Tap To Play Panel/Tap To Play Button\"\nseconds 3.2\n"
    << "tap \"Canvas/Main Menu Panel/Play Button\"\nseconds 3.2\n"
    << "tap \"Canvas/Vehicle Selection Panel/Next Button\"\nseconds 2.2\n"
    << "expect active \"Canvas/Level Selection Panel\" true\n"
    << "call \"Level Selection Script\" Levelselection LoadLevel \"" << number_ << "\"\n"
    << "until scene \"" << scene << "\" within 10\n";
  const std::string kind = d_.contains("cutscene") ? d_.at("cutscene").at("kind").get<std::string>() : "";
  // An opening cut-scene plays in slow motion before the briefing comes back.
  const bool opening = kind == "CutScript" || kind == "CutScript6" || kind == "CutScript8";
  for (int v = 1; v <= kVehicles; ++v) {
    s << "# vehicle " << v << "\nframes 2\n";
    if (opening) s << "seconds 60\n";
    s << "expect timescale " << (opening ? "> 0" : "== 0") << "\nexpect active \"Level/Canvas/Objective\" true\n"
      << "expect active \"Finish/Open\" false\n"
      << "tap \"Level/Canvas/Objective/OK Button\"\nframes 2\nexpect timescale > 0\n"
      << "expect active \"Level/Vehicles/Vehicle " << v << "\" true\n";
    for (std::size_t i = 0; i < d_.at("stops").size(); ++i) {
      const auto& stop = d_.at("stops")[i];
      const std::string n = "Stops/Stop " + stop.at("name").get<std::string>();
      // Placed along the lane as a driver would arrive: a long vehicle standing across the road would
      // run into the waiting passengers.
      const Place p = lanePoint(stop, "/stops/" + std::to_string(i));
      const Place q = lanePoint(stop.at("to"), "/stops/" + std::to_string(i) + "/to");
      s << "place \"@DriveScript\" " << round3(p.x) << " 1.6 " << round3(p.z) << " " << p.yaw << "\nseconds 3.6\n"
        << "expect active \"" << n << "/Destination\" true\n"
        << "place \"@DriveScript\" " << round3(q.x) << " 1.6 " << round3(q.z) << " " << q.yaw << "\nseconds 2.4\n";
    }
    s << "expect pref int Passenger == " << d_.at("stops").size() << "\nframes 2\n"
      << "expect active \"Finish/Open\" true\nexpect active \"Finish/Closed\" false\n"
      << "place \"@DriveScript\" " << finishPlace() << "\n"
      << "until scene \"Game Over\" within " << (cut ? 20 : 6) << "\n"
      << "expect pref string GameOver \"LevelComplete\"\n";
    if (v < kVehicles)
      s << "pref int Vehicle " << v + 1 << "\ncall \"Result Screen\" FinalGameOver Restart\n"
        << "until scene \"" << scene << "\" within 10\n";
  }
  return s.str();
}

// The scenes' layout: short arrays and objects on one line, the rest one entry a line.
void write(std::ostream& out, const json& j, int indent) {
  const std::string flat = j.dump();
  if ((!j.is_structured() || flat.size() + indent <= 110) && flat.find("\"children\"") == std::string::npos) {
    out << flat;
    return;
  }
  const std::string pad(indent + 2, ' ');
  if (j.is_array()) {
    out << "[\n";
    for (std::size_t i = 0; i < j.size(); ++i) {
      out << pad;
      write(out, j[i], indent + 2);
      out << (i + 1 < j.size() ? ",\n" : "\n");
    }
    out << std::string(indent, ' ') << "]";
    return;
  }
  out << "{\n";
  std::size_t i = 0;
  for (auto it = j.begin(); it != j.end(); ++it, ++i) {
    out << pad << json(it.key()).dump() << ": ";
    write(out, it.value(), indent + 2);
    out << (i + 1 < j.size() ? ",\n" : "\n");
  }
  out << std::string(indent, ' ') << "}";
}

std::string render(const json& j) {
  std::ostringstream out;
  write(out, j, 0);
  out << "\n";
  return out.str();
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

int main(int argc, char** argv) {
  bool check = false;
  std::string root;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--check")
      check = true;
    else
      root = a;
  }
  if (root.empty()) {
    std::cerr << "usage: levelgen [--check] SOURCE_ROOT\n";
    return 2;
  }
  const fs::path levels = fs::path(root) / "assets/levels";
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(levels))
    if (e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  int stale = 0, broken = 0;
  for (const auto& file : files) {
    const std::string shown = "assets/levels/" + file.filename().string();
    try {
      const json d = json::parse(readFile(file));
      Level level(d, shown);
      const std::string scene = "Level" + std::to_string(level.number());
      if (file.stem() != scene) throw LevelError(shown + ": /level: the file must be named " + scene + ".json");
      char play[32];
      std::snprintf(play, sizeof play, "level%02d_served.play", level.number());
      const std::pair<fs::path, std::string> outputs[] = {
          {fs::path(root) / "assets/scenes" / (scene + ".json"), render(level.scene())},
          {fs::path(root) / "tests/play" / play, level.playthrough()}};
      for (const auto& [path, text] : outputs) {
        if (fs::exists(path) && readFile(path) == text) continue;
        if (check) {
          std::cerr << fs::relative(path, root).string() << " is out of date with " << shown
                    << ": run `cmake --build build --target levels`\n";
          ++stale;
        } else {
          std::ofstream(path, std::ios::binary) << text;
          std::cout << "wrote " << fs::relative(path, root).string() << "\n";
        }
      }
    } catch (const LevelError& e) {
      std::cerr << e.what() << "\n";
      ++broken;
    } catch (const json::exception& e) {
      std::cerr << shown << ": " << e.what() << "\n";
      ++broken;
    }
  }
  return stale + broken > 0 ? 1 : 0;
}
