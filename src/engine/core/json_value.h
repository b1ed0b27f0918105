#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace engine {

// A JSON value held by a behaviour setting (clip lists, state tables), boxed so that the headers every
// file includes need only the JSON library's forward declarations; the files that read the value
// include <nlohmann/json.hpp>. Copies are deep. Empty, it is JSON null and allocates nothing.
class JsonValue {
 public:
  JsonValue() noexcept;
  // Implicit, so that a setting takes a JSON value by plain assignment.
  JsonValue(const nlohmann::json& v);
  JsonValue(nlohmann::json&& v);
  JsonValue(const JsonValue& o);
  JsonValue(JsonValue&& o) noexcept;
  JsonValue& operator=(const JsonValue& o);
  JsonValue& operator=(JsonValue&& o) noexcept;
  ~JsonValue();

  // An empty JSON array, the default of list-like settings.
  static JsonValue array();
  // JSON text read into a value, for code that fills settings without the JSON library; malformed text
  // throws nlohmann::json::parse_error.
  static JsonValue parse(std::string_view text);

  const nlohmann::json& operator*() const;
  nlohmann::json& operator*();
  const nlohmann::json* operator->() const { return &**this; }
  nlohmann::json* operator->() { return &**this; }

  friend bool operator==(const JsonValue& a, const JsonValue& b);
  friend bool operator!=(const JsonValue& a, const JsonValue& b) { return !(a == b); }

 private:
  std::unique_ptr<nlohmann::json> v_;  // null: JSON null
};

}  // namespace engine
