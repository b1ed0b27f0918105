#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The game's assets folder, found the same way for every kind of asset (scenes, prefabs, data, sounds,
// textures), so the game works from any working directory: $CURBSIDE_ASSETS; else the installed
// share/curbside/assets beside the binary's bin/; else ./assets; else the source tree this build came from.
std::filesystem::path assetsDir();

// A file under the assets folder named by a relative path of plain segments; nothing when the name is
// absolute, empty or climbs out with "..". Whether the file exists is the caller's matter.
std::optional<std::filesystem::path> assetFile(const std::filesystem::path& root, const std::string& name);

// For a field that names a file under the assets folder (a texture): "" when `name` is empty or such a
// file exists, else why not, naming the file looked for.
std::string checkAssetFile(const std::string& name, const std::filesystem::path& root);

}  // namespace engine
