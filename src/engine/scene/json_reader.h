#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/scene/scene_error.h"
#include "engine/scene/scene_limits.h"

namespace engine {

// Parses JSON text within our limits (size, nesting depth) without recursion, so a hostile file cannot
// overflow the stack. On failure adds one error naming `file`, the JSON path and line/column.
std::optional<nlohmann::json> parseJsonText(const std::string& text, const std::string& file, const SceneLimits& limits,
                                            SceneErrors& errors);
std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& path, const std::string& file,
                                           const SceneLimits& limits, SceneErrors& errors);

// Appends a JSON pointer token, escaped as RFC 6901 asks.
std::string pointerChild(const std::string& pointer, const std::string& token);
std::string pointerChild(const std::string& pointer, std::size_t index);

}  // namespace engine
