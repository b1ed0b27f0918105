// Writes the scenes that the frame-cost figures run on: a level with its town (or everything in it)
// repeated side by side, so that a frame's cost can be compared with the original's. The copies are
// generated, never committed, so they follow the level as it changes.
//
//   bench_scenes DESCRIPTION ASSETS OUT    writes OUT/NAME.json for every scene DESCRIPTION lists
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

json readJson(const fs::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  try {
    return json::parse(in);
  } catch (const json::exception& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
}

// The top object's name as references spell it (an unnamed prefab instance is named after its prefab).
std::string topName(const json& o) { return o.contains("name") ? o["name"].get<std::string>() : o.value("prefab", ""); }

// Grid cells round (0, 0), ring after ring, without (0, 0) itself: (1, 0), (1, 1), (0, 1), (-1, 1), ...
std::vector<std::pair<int, int>> spiral(int count) {
  std::vector<std::pair<int, int>> cells;
  for (int ring = 1; static_cast<int>(cells.size()) < count; ++ring)
    for (int z = -ring; z <= ring; ++z)
      for (int x = -ring; x <= ring; ++x)
        if (std::max(std::abs(x), std::abs(z)) == ring) cells.emplace_back(x, z);
  cells.resize(static_cast<std::size_t>(count));
  return cells;
}

// References into a copied top object point into the copy under `parent`; the rest stay.
void retarget(json& j, const std::set<std::string>& copied, const std::string& parent) {
  if (j.is_object()) {
    auto ref = j.find("ref");
    if (ref != j.end() && ref->is_string()) {
      const std::string path = ref->get<std::string>();
      if (copied.count(path.substr(0, path.find('/')))) *ref = parent + "/" + path;
    }
    for (auto& [key, value] : j.items())
      if (key != "ref") retarget(value, copied, parent);
  } else if (j.is_array()) {
    for (auto& e : j) retarget(e, copied, parent);
  }
}

json makeScene(const json& d, const fs::path& assets, double spacing) {
  const std::string name = d.at("name");
  json scene = readJson(assets / "scenes" / (d.at("source").get<std::string>() + ".json"));
  json& objects = scene.at("objects");
  std::set<std::string> copied;
  for (auto& o : objects) {
    const std::string top = topName(o);
    const bool take = d.contains("only")
                          ? d["only"].get<std::set<std::string>>().count(top) > 0
                          : d.value("except", json::array()).get<std::set<std::string>>().count(top) == 0;
    if (take) copied.insert(top);
  }
  if (copied.empty()) throw std::runtime_error(name + ": none of the source's top objects is to be copied");
  const int copies = d.at("copies");
  const auto cells = spiral(copies - 1);
  json added = json::array();
  for (int k = 0; k + 1 < copies; ++k) {
    const std::string parent = "Copy " + std::to_string(k + 2);
    json children = json::array();
    for (const auto& o : objects)
      if (copied.count(topName(o))) children.push_back(o);
    retarget(children, copied, parent);
    const double x = cells[k].first * spacing, z = cells[k].second * spacing;
    added.push_back({{"name", parent}, {"transform", {{"position", {x, 0, z}}}}, {"children", children}});
  }
  for (auto& a : added) objects.push_back(std::move(a));
  return scene;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: bench_scenes DESCRIPTION ASSETS OUT\n";
    return 2;
  }
  try {
    const json description = readJson(argv[1]);
    const fs::path out = argv[3];
    fs::create_directories(out);
    for (const auto& d : description.at("scenes")) {
      const fs::path file = out / (d.at("name").get<std::string>() + ".json");
      std::ofstream(file) << makeScene(d, argv[2], description.at("spacing")).dump(1) << "\n";
      std::cout << "bench_scenes: wrote " << file.string() << "\n";
    }
  } catch (const std::exception& e) {
    std::cerr << "bench_scenes: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
