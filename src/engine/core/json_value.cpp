/*
 * Boxes a JSON value behind a pointer that stays null until something is stored. Copying clones
 * the boxed value, while moving hands over the pointer and leaves the source reading as null.
 * Const access to an empty box falls back to one shared null, so equality, which reads that way,
 * finds an empty box equal to a stored null.
 */
#include "engine/core/json_value.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {
const nlohmann::json& nullJson() {
  static const nlohmann::json null;
  return null;
}
}  // namespace

JsonValue::JsonValue() noexcept = default;
JsonValue::JsonValue(const nlohmann::json& v) : v_(std::make_unique<nlohmann::json>(v)) {}
JsonValue::JsonValue(nlohmann::json&& v) : v_(std::make_unique<nlohmann::json>(std::move(v))) {}
JsonValue::JsonValue(const JsonValue& o) : v_(o.v_ ? std::make_unique<nlohmann::json>(*o.v_) : nullptr) {}
JsonValue::JsonValue(JsonValue&& o) noexcept = default;
JsonValue& JsonValue::operator=(const JsonValue& o) {
  if (this != &o) v_ = o.v_ ? std::make_unique<nlohmann::json>(*o.v_) : nullptr;
  return *this;
}
JsonValue& JsonValue::operator=(JsonValue&& o) noexcept = default;
JsonValue::~JsonValue() = default;

JsonValue JsonValue::array() { return JsonValue(nlohmann::json::array()); }

JsonValue JsonValue::parse(std::string_view text) { return JsonValue(nlohmann::json::parse(text)); }

const nlohmann::json& JsonValue::operator*() const { return v_ ? *v_ : nullJson(); }

nlohmann::json& JsonValue::operator*() {
  // Even a read through a non-const box allocates here, since the caller may write through the
  // reference.
  if (!v_) v_ = std::make_unique<nlohmann::json>();
  return *v_;
}

bool operator==(const JsonValue& a, const JsonValue& b) { return *a == *b; }

}  // namespace engine
