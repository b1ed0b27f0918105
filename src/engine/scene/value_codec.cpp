/*
 * Converts JSON into plain setting and argument values, or into a message saying what was expected
 * and what was found. decodeFieldValue and decodeArg choose by kind and lean on the as...
 * functions, which answer nullopt for a wrong type or a number out of range. Conversion is strict:
 * 1.0 is not an integer and "1" is not a number, though an integer passes as a float. Object
 * references and events get an error here, because they have to be resolved against the expanded
 * tree.
 */
#include "engine/scene/value_codec.h"

#include <cmath>
#include <limits>

namespace engine {

using nlohmann::json;

namespace {

// Kept as a double so that the range is tested before narrowing; casting a double beyond the float
// range is undefined.
constexpr double kFloatTop = static_cast<double>(std::numeric_limits<float>::max());

std::string expected(const std::string& what, const json& found) {
  return "expected " + what + ", found " + describe(found);
}

// Numbers out of range are named with their bounds, so the fix is plain.
std::string wrongNumber(const char* what, const char* range, const json& v) {
  // With 3000000000 for an integer the message ends "from -2147483648 to 2147483647, found
  // 3000000000"; describe() would say only "an integer".
  if (!v.is_number()) return expected(what, v);
  return std::string("expected ") + what + " from " + range + ", found " + v.dump();
}

// Writes why only when it returns nothing. A fraction such as 2.5 is of the wrong kind rather than
// out of range, so its message leaves out the bounds: "expected an integer, found a number".
std::optional<int> intOrWhy(const json& v, std::string& why) {
  if (auto i = asInt(v)) return i;
  if (v.is_number_integer() || v.is_number_unsigned())
    why = wrongNumber("an integer", "-2147483648 to 2147483647", v);
  else
    why = expected("an integer", v);
  return std::nullopt;
}

std::optional<float> floatOrWhy(const json& v, std::string& why) {
  if (auto x = asFloat(v)) return x;
  why = wrongNumber("a number", "-3.40282e+38 to 3.40282e+38", v);
  return std::nullopt;
}

// All or nothing: the first bad element ends the reading. By then out may hold the elements before
// it, so a caller must drop the list on false. An empty array succeeds with an empty list.
template <class T, class F>
bool listOf(const json& v, std::vector<T>& out, F&& one) {
  if (!v.is_array()) return false;
  for (const json& e : v) {
    auto x = one(e);
    if (!x) return false;
    out.push_back(*x);
  }
  return true;
}

}  // namespace

// Takes integers as well. Large ones are rounded to the nearest float, so 16777217 becomes
// 16777216.
std::optional<float> asFloat(const json& v) {
  if (!v.is_number()) return std::nullopt;
  const double d = v.get<double>();
  if (!std::isfinite(d) || std::abs(d) > kFloatTop) return std::nullopt;
  return static_cast<float>(d);
}

std::optional<int> asInt(const json& v) {
  // Unsigned comes first because is_number_integer() is true for unsigned values too. Read as
  // signed, 18446744073709551615 would wrap to -1 and pass the range test below.
  if (v.is_number_unsigned()) {
    const auto u = v.get<json::number_unsigned_t>();
    if (u > static_cast<json::number_unsigned_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(u);
  }
  if (!v.is_number_integer()) return std::nullopt;
  const auto i = v.get<json::number_integer_t>();
  if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(i);
}

std::optional<glm::vec3> asVec3(const json& v) {
  if (!v.is_array() || v.size() != 3) return std::nullopt;
  glm::vec3 out;
  for (int i = 0; i < 3; ++i) {
    auto f = asFloat(v[i]);
    if (!f) return std::nullopt;
    out[i] = *f;
  }
  return out;
}

// Accepts an array of 3 or 4 numbers, or a string "#RRGGBB" or "#RRGGBBAA" in either letter case.
// Alpha is 1 when left out. Array numbers are taken as they are, without clamping to 0..1.
std::optional<glm::vec4> asColor(const json& v) {
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    glm::vec4 c{1.0f};
    for (std::size_t i = 0; i < v.size(); ++i) {
      auto f = asFloat(v[i]);
      if (!f) return std::nullopt;
      c[static_cast<int>(i)] = *f;
    }
    return c;
  }
  if (!v.is_string()) return std::nullopt;
  const std::string s = v.get<std::string>();
  if (s.size() != 7 && s.size() != 9) return std::nullopt;
  if (s[0] != '#') return std::nullopt;
  glm::vec4 c{1.0f};
  // i steps over the pairs of hex digits after the "#", and k is the channel. "#FF8000" gives the
  // bytes 255, 128 and 0, so the colour is 1, about 0.502, 0, with alpha still 1.
  for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
    int byte = 0;
    for (std::size_t j = i; j < i + 2; ++j) {
      const char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(s[j])));
      const int d = (ch >= '0' && ch <= '9') ? ch - '0' : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10 : -1;
      if (d < 0) return std::nullopt;
      byte = byte * 16 + d;
    }
    c[static_cast<int>(k)] = static_cast<float>(byte) / 255.0f;
  }
  return c;
}

std::string describe(const json& v) {
  switch (v.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a bool";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
      return "an integer";
    case json::value_t::number_float:
      return asFloat(v) ? "a number" : "a number outside the float range";
    case json::value_t::string: {
      std::string s = v.get<std::string>();
      // Quotes at most the first 40 bytes, which keeps a long string from filling the error line.
      if (s.size() > 40) s = s.substr(0, 40) + "...";
      return "the string \"" + s + "\"";
    }
    case json::value_t::array:
      return "an array";
    case json::value_t::object:
      return "an object";
    default:
      return "an unusual value";
  }
}

// Sets out.value on success and out.error on failure, never both, so a caller can tell the outcome
// from either.
DecodedValue decodeFieldValue(const FieldInfo& f, const json& v) {
  DecodedValue out;
  auto wrong = [&] {
    out.error = expected(fieldKindName(f.kind), v);
    return out;
  };
  switch (f.kind) {
    case FieldKind::Bool:
      if (!v.is_boolean()) return wrong();
      out.value = v.get<bool>();
      return out;
    case FieldKind::Int:
      if (auto i = intOrWhy(v, out.error)) out.value = *i;
      return out;
    case FieldKind::Float:
      if (auto x = floatOrWhy(v, out.error)) out.value = *x;
      return out;
    case FieldKind::String:
      if (!v.is_string()) return wrong();
      // get_ref reads the string without a copy but throws on any other type, so the is_string()
      // test has to come first.
      if (!f.allows(v.get_ref<const std::string&>())) {
        out.error = expected(f.describeChoices(), v);
        return out;
      }
      out.value = v.get<std::string>();
      return out;
    case FieldKind::Vec3:
      if (auto p = asVec3(v))
        out.value = *p;
      else
        return wrong();
      return out;
    case FieldKind::Color:
      if (auto c = asColor(v))
        out.value = *c;
      else
        return wrong();
      return out;
    case FieldKind::Json:
      // Any JSON is valid for this kind, null included.
      out.value = JsonValue(v);
      return out;
    case FieldKind::StringList: {
      std::vector<std::string> list;
      // One element that is not a string refuses the whole list. The message describes the list,
      // not the element: "found an array".
      if (!listOf(v, list, [](const json& e) {
            return e.is_string() ? std::optional<std::string>(e.get<std::string>()) : std::nullopt;
          }))
        return wrong();
      out.value = std::move(list);
      return out;
    }
    case FieldKind::FloatList: {
      std::vector<float> list;
      if (!listOf(v, list, [](const json& e) { return asFloat(e); })) return wrong();
      out.value = std::move(list);
      return out;
    }
    case FieldKind::IntList: {
      std::vector<int> list;
      if (!listOf(v, list, [](const json& e) { return asInt(e); })) return wrong();
      out.value = std::move(list);
      return out;
    }
    case FieldKind::Vec3List: {
      std::vector<glm::vec3> list;
      if (!listOf(v, list, [](const json& e) { return asVec3(e); })) return wrong();
      out.value = std::move(list);
      return out;
    }
    // Named one by one instead of under a default, so that a compiler can warn when a new kind has
    // no case.
    case FieldKind::Object:
    case FieldKind::Component:
    case FieldKind::ObjectList:
    case FieldKind::ComponentList:
    case FieldKind::Events:
      break;
  }
  out.error = std::string("expected ") + fieldKindName(f.kind) + " (not a plain value)";
  return out;
}

DecodedArg decodeArg(ArgKind kind, const json& v) {
  DecodedArg out;
  auto wrong = [&] {
    out.error = expected(argKindName(kind), v);
    return out;
  };
  switch (kind) {
    case ArgKind::None:
      // Null is also what readCall passes when the event has no "argument" key. The default Arg
      // marks success, as an empty value would read as a failure.
      if (!v.is_null()) return wrong();
      out.value = Arg{};
      return out;
    case ArgKind::Int:
      if (auto i = intOrWhy(v, out.error)) out.value = *i;
      return out;
    case ArgKind::Float:
      if (auto x = floatOrWhy(v, out.error)) out.value = *x;
      return out;
    case ArgKind::String:
      if (!v.is_string()) return wrong();
      out.value = v.get<std::string>();
      return out;
    case ArgKind::Bool:
      if (!v.is_boolean()) return wrong();
      out.value = v.get<bool>();
      return out;
    // readCall resolves object arguments itself before it gets here, so this kind ends in the
    // error below.
    case ArgKind::Object:
      break;
  }
  out.error = "expected an object reference";
  return out;
}

}  // namespace engine
