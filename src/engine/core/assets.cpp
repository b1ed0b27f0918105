/*
 * Finds the assets folder and turns relative names into paths inside it. The folder is the first
 * candidate that fits, tried in a fixed order. A name is judged first by its text, then by where
 * its links lead, and only checkAssetFile asks whether a file is there.
 */
#include "engine/core/assets.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

namespace fs = std::filesystem;

namespace {
// The folder an installed binary finds its assets in, from bin/curbside.
fs::path installedAssets() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  // /opt/x/bin/curbside gives /opt/x/share/curbside/assets.
  return exe.parent_path().parent_path() / "share" / "curbside" / "assets";
}
}  // namespace

fs::path assetsDir() {
  if (const char* env = std::getenv("CURBSIDE_ASSETS"); env && *env) return env;
  std::error_code ec;
  if (const fs::path installed = installedAssets(); !installed.empty() && fs::is_directory(installed / "scenes", ec))
    return installed;
  // Made absolute so that a later change of working directory doesn't move it.
  if (fs::is_directory("assets", ec)) return fs::absolute("assets", ec);
  return CURBSIDE_SOURCE_ASSETS_DIR;
}

std::optional<fs::path> assetFile(const fs::path& root, const std::string& name) {
  const fs::path rel(name);
  if (name.empty() || rel.is_absolute() || rel.has_root_name()) return std::nullopt;
  // A trailing slash appears as an empty last part, so "textures/" is refused.
  for (const fs::path& part : rel)
    if (part == ".." || part.empty()) return std::nullopt;
  // A link inside the folder may still point out of it.
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(root, ec);
  const fs::path file = fs::weakly_canonical(root / rel, ec);
  if (ec) return std::nullopt;
  // Compares whole path components, so /a/assets2/x doesn't pass as lying under /a/assets.
  const auto [stop, ignored] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
  if (stop != base.end()) return std::nullopt;
  return root / rel;
}

std::string checkAssetFile(const std::string& name, const fs::path& root) {
  if (name.empty()) return "";
  const auto file = assetFile(root, name);
  if (!file) return "\"" + name + "\" is not a file under the assets folder (a relative path without \"..\")";
  std::error_code ec;
  if (!fs::is_regular_file(*file, ec)) return "missing file \"" + name + "\" (expected " + file->string() + ")";
  return "";
}

}  // namespace engine
