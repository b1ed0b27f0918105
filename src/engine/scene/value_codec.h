#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/event_list.h"
#include "engine/core/type_registry.h"

namespace engine {

// Plain setting values and operation arguments read from JSON, by the one set of rules that scene files
// and playthrough scripts share: an integer is a whole JSON number that fits an int (3, never 3.0 or
// 3.5); a float is any finite number inside the float range; a string is a string, and one of the
// field's choices where it has them.

// A number the game can hold as a float: finite and inside the float range.
std::optional<float> asFloat(const nlohmann::json& v);
// A whole number written without a fraction that fits an int.
std::optional<int> asInt(const nlohmann::json& v);
std::optional<glm::vec3> asVec3(const nlohmann::json& v);
// [r, g, b], [r, g, b, a] or "#RRGGBB" / "#RRGGBBAA".
std::optional<glm::vec4> asColor(const nlohmann::json& v);
// What a value is, for "found ..." in error messages.
std::string describe(const nlohmann::json& v);

// A value of a plain kind (not a reference, a reference list or an event list), or `error` saying what
// was expected and what was found.
struct DecodedValue {
  std::optional<FieldValue> value;
  std::string error;
};
DecodedValue decodeFieldValue(const FieldInfo& field, const nlohmann::json& v);

// An operation argument of every kind but Object (references are resolved by whoever reads them).
struct DecodedArg {
  std::optional<Arg> value;
  std::string error;
};
DecodedArg decodeArg(ArgKind kind, const nlohmann::json& v);

}  // namespace engine
