/*
 * Lists the JSON files of the scenes folder once, at construction, sorted by name and checked for
 * names that normalise alike. Lookups then scan that list and return the first match.
 */
#include "engine/scene/scene_catalogue.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/assets.h"

namespace engine {

namespace fs = std::filesystem;

SceneCatalogue::SceneCatalogue(fs::path assetsDir) : assetsDir_(std::move(assetsDir)) {
  // With an error code a missing folder gives an empty catalogue instead of an exception.
  std::error_code ec;
  for (fs::directory_iterator it(assetsDir_ / "scenes", ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
    entries_.push_back({it->path().stem().string(), it->path()});
  }
  std::sort(entries_.begin(), entries_.end(), [](auto& a, auto& b) { return a.name < b.name; });
  // Compares all pairs, since names that normalise alike need not be neighbours after sorting.
  for (std::size_t i = 0; i < entries_.size(); ++i)
    for (std::size_t j = i + 1; j < entries_.size(); ++j)
      if (sameScene(entries_[i].name, entries_[j].name)) clashes_.emplace_back(entries_[i], entries_[j]);
}

std::optional<SceneEntry> SceneCatalogue::find(const std::string& name) const {
  const std::string key = normalSceneName(name);
  if (key.empty()) return std::nullopt;
  for (auto& e : entries_)
    if (normalSceneName(e.name) == key) return e;
  return std::nullopt;
}

std::string SceneCatalogue::addFile(const fs::path& file) {
  SceneEntry entry{file.stem().string(), file};
  // find() returns the first match, so the front position is what gives this file precedence.
  entries_.insert(entries_.begin(), entry);
  return entry.name;
}

fs::path findAssetsDir() { return assetsDir(); }

}  // namespace engine
