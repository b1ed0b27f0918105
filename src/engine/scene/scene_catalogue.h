#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scene_switcher.h"

namespace engine {

struct SceneEntry {
  std::string name;  // the file name without ".json": the name the World reports
  std::filesystem::path file;
};

// Every scene under ASSETS/scenes/, found by name.
class SceneCatalogue {
 public:
  explicit SceneCatalogue(std::filesystem::path assetsDir);

  std::optional<SceneEntry> find(const std::string& name) const;
  // A scene file outside the folder (a generated one) joins under its file name, before any scene of
  // that name; its prefabs still come from the assets folder. Returns the name.
  std::string addFile(const std::filesystem::path& file);
  // Scene names compare without spaces and case: "Mainmenu", "MainMenu" and "Main Menu" are one scene.
  bool sameScene(const std::string& a, const std::string& b) const { return normalSceneName(a) == normalSceneName(b); }
  const std::vector<SceneEntry>& entries() const { return entries_; }
  const std::filesystem::path& assetsDir() const { return assetsDir_; }
  // Files whose names normalise alike ("Level1.json" and "level 1.json"): lookups would be ambiguous.
  const std::vector<std::pair<SceneEntry, SceneEntry>>& clashes() const { return clashes_; }

 private:
  std::filesystem::path assetsDir_;
  std::vector<SceneEntry> entries_;
  std::vector<std::pair<SceneEntry, SceneEntry>> clashes_;
};

// The assets folder (engine::assetsDir: one lookup for every kind of asset).
std::filesystem::path findAssetsDir();

}  // namespace engine
