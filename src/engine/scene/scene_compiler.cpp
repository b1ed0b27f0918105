#include "engine/scene/scene_compiler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "engine/scene/json_reader.h"

namespace engine {

using nlohmann::json;
namespace fs = std::filesystem;

bool validPrefabName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string_view seg = name.substr(start, end - start);
    if (seg.empty() || seg == "." || seg == "..") return false;
    for (char c : seg) {
      const bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ' || c == '.';
      if (!plain) return false;
    }
    start = end + 1;
  }
  return true;
}

fs::path prefabFile(const fs::path& assetsDir, const std::string& name) {
  return assetsDir / "prefabs" / (name + ".json");
}

namespace {

constexpr int kSceneScope = -1;  // references start at the scene's top objects
constexpr int kOwnScope = -2;    // the object being expanded becomes the scope (a prefab root)

struct Origin {
  std::string file;
  std::string pointer;
  Origin at(const std::string& token) const { return {file, pointerChild(pointer, token)}; }
  Origin at(std::size_t index) const { return {file, pointerChild(pointer, index)}; }
};

struct SettingSource {
  json value;
  int scope = kSceneScope;
  Origin origin;
};

struct ExpComponent {
  const TypeInfo* type = nullptr;
  Origin origin;
  std::vector<std::pair<std::string, SettingSource>> settings;

  void set(const std::string& key, SettingSource s) {
    for (auto& [k, v] : settings)
      if (k == key) {
        v = std::move(s);
        return;
      }
    settings.emplace_back(key, std::move(s));
  }
};

struct ExpNode {
  std::string name;
  std::string tag = "Untagged";
  bool active = true;
  glm::vec3 position{0.0f}, rotation{0.0f}, scale{1.0f};
  int parent = -1;
  std::vector<int> children;
  std::vector<ExpComponent> components;
};

// A JSON number the game can hold as a float: finite and inside the float range (a wider one would
// not convert).
std::optional<float> asFloat(const json& v) {
  if (!v.is_number()) return std::nullopt;
  const double d = v.get<double>();
  if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
  return static_cast<float>(d);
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

// Roughly what a JSON value holds in memory; walked without recursion.
std::size_t jsonBytes(const json& root) {
  std::size_t bytes = 0;
  std::vector<const json*> stack{&root};
  while (!stack.empty()) {
    const json* v = stack.back();
    stack.pop_back();
    bytes += sizeof(json);
    if (v->is_string()) {
      bytes += v->get_ref<const std::string&>().size();
    } else if (v->is_object()) {
      for (const auto& item : v->items()) {
        bytes += item.key().size() + sizeof(std::string);
        stack.push_back(&item.value());
      }
    } else if (v->is_array()) {
      for (const json& e : *v) stack.push_back(&e);
    }
  }
  return bytes;
}

std::string joinNames(const std::vector<std::string>& names) {
  std::string out;
  for (auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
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

std::optional<int> asInt(const json& v) {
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

// Expands a scene (or one prefab) into a flat tree, then checks and converts every setting.
class Compiler {
 public:
  Compiler(const fs::path& assetsDir, const TypeRegistry& registry, const SceneLimits& limits, SceneErrors& errors)
      : assetsDir_(assetsDir), registry_(registry), limits_(limits), errors_(errors) {}

  void expandScene(const json& root, const Origin& at) {
    topFile_ = at.file;
    if (!root.is_object()) return fail(at, "expected a scene: an object with \"objects\", found " + describe(root));
    checkKeys(root, {"objects"}, at);
    auto it = root.find("objects");
    if (it == root.end()) return fail(at, "expected the key \"objects\" (an array of objects)");
    if (!it->is_array()) return fail(at.at("objects"), "expected an array of objects, found " + describe(*it));
    for (std::size_t i = 0; i < it->size(); ++i) {
      const int n = expandObject((*it)[i], -1, kSceneScope, at.at("objects").at(i));
      if (n >= 0) roots_.push_back(n);
    }
  }

  void expandPrefab(const std::string& name, const Origin& at) {
    topFile_ = at.file;
    const json* prefab = loadPrefab(name, at);
    if (!prefab) return;
    prefabStack_.push_back(name);
    const int n = expandObject(*prefab, -1, kOwnScope, {prefabFile(assetsDir_, name).string(), ""});
    prefabStack_.pop_back();
    if (n >= 0) roots_.push_back(n);
  }

  ScenePlan finish();

 private:
  void fail(const Origin& at, std::string message) { errors_.push_back({at.file, at.pointer, std::move(message)}); }

  void checkKeys(const json& obj, std::initializer_list<const char*> allowed, const Origin& at) {
    for (const auto& item : obj.items()) {
      const std::string& k = item.key();
      if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return k == a; })) {
        std::vector<std::string> names(allowed.begin(), allowed.end());
        fail(at.at(k), "unknown key \"" + k + "\" (expected one of: " + joinNames(names) + ")");
      }
    }
  }

  const json* loadPrefab(const std::string& name, const Origin& at) {
    if (!validPrefabName(name)) {
      fail(at, "expected a prefab name (a path under prefabs/ of plain names, no \"..\"), found \"" + name + "\"");
      return nullptr;
    }
    auto it = prefabs_.find(name);
    if (it != prefabs_.end()) {
      if (!it->second && missing_.count(name)) fail(at, missingPrefab(name));
      return it->second.get();
    }
    const fs::path file = prefabFile(assetsDir_, name);
    std::shared_ptr<json> loaded;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
      missing_.insert(name);
      fail(at, missingPrefab(name));
    } else if (auto j = readJsonFile(file, file.string(), limits_, errors_)) {
      loaded = std::make_shared<json>(std::move(*j));
    }
    prefabs_[name] = loaded;
    return loaded.get();
  }
  std::string missingPrefab(const std::string& name) const {
    return "missing prefab \"" + name + "\" (expected the file " + prefabFile(assetsDir_, name).string() + ")";
  }

  // Counts what the expanded scene holds; past the limit the expansion stops with one error.
  bool spend(std::size_t bytes) {
    if (tooMany_) return false;
    built_ += bytes;
    if (built_ <= limits_.maxBuiltBytes) return true;
    tooMany_ = true;
    fail({topFile_, ""}, "the scene builds more than " + std::to_string(limits_.maxBuiltBytes / (1024 * 1024)) +
                             " MB of objects and settings (counting every object and setting of every prefab "
                             "instance); use fewer nested instances");
    return false;
  }

  bool roomForOne() {
    if (tooMany_ || !spend(sizeof(ExpNode))) return false;
    if (nodes_.size() < limits_.maxObjects) return true;
    tooMany_ = true;
    fail({topFile_, ""}, "the scene has more than " + std::to_string(limits_.maxObjects) +
                             " objects (counting every object of every prefab instance)");
    return false;
  }

  int newNode(int parent) {
    nodes_.emplace_back();
    const int n = static_cast<int>(nodes_.size()) - 1;
    nodes_[n].parent = parent;
    if (parent >= 0) nodes_[parent].children.push_back(n);
    return n;
  }

  struct TransformSpec {
    std::optional<glm::vec3> position, rotation, scale;
  };
  TransformSpec parseTransform(const json& t, const Origin& at) {
    TransformSpec out;
    if (!t.is_object()) {
      fail(at, "expected a transform {\"position\", \"rotation\", \"scale\"}, found " + describe(t));
      return out;
    }
    checkKeys(t, {"position", "rotation", "scale"}, at);
    auto read = [&](const char* key, float bound, std::optional<glm::vec3>& dst) {
      auto it = t.find(key);
      if (it == t.end()) return;
      dst = asVec3(*it);
      if (!dst) return fail(at.at(key), std::string("expected an array of 3 numbers, found ") + describe(*it));
      if (std::abs(dst->x) > bound || std::abs(dst->y) > bound || std::abs(dst->z) > bound) {
        fail(at.at(key), std::string("expected a ") + key + " within ±" + std::to_string(static_cast<long>(bound)) +
                             " on each axis, found " + it->dump());
        dst.reset();
      }
    };
    read("position", kMaxCoordinate, out.position);
    read("rotation", kMaxAngle, out.rotation);
    read("scale", kMaxScale, out.scale);
    return out;
  }
  static void applyTransform(ExpNode& n, const TransformSpec& t) {
    if (t.position) n.position = *t.position;
    if (t.rotation) n.rotation = *t.rotation;
    if (t.scale) n.scale = *t.scale;
  }

  // name, tag and active: shared by objects, instances and overrides.
  void applyBasics(ExpNode& n, const json& j, const Origin& at) {
    if (auto it = j.find("name"); it != j.end()) {
      if (it->is_string()) {
        n.name = it->get<std::string>();
      } else {
        fail(at.at("name"), "expected a string, found " + describe(*it));
      }
    }
    if (auto it = j.find("tag"); it != j.end()) {
      if (it->is_string()) {
        n.tag = it->get<std::string>();
      } else {
        fail(at.at("tag"), "expected a string, found " + describe(*it));
      }
    }
    if (auto it = j.find("active"); it != j.end()) {
      if (it->is_boolean()) {
        n.active = it->get<bool>();
      } else {
        fail(at.at("active"), "expected a bool, found " + describe(*it));
      }
    }
    if (auto it = j.find("transform"); it != j.end()) applyTransform(n, parseTransform(*it, at.at("transform")));
  }

  void addComponents(int node, const json& list, int scope, const Origin& at) {
    if (!list.is_array()) return fail(at, "expected an array of components, found " + describe(list));
    for (std::size_t i = 0; i < list.size(); ++i) {
      const json& c = list[i];
      const Origin ca = at.at(i);
      if (!c.is_object()) {
        fail(ca, "expected a component {\"type\", \"settings\"}, found " + describe(c));
        continue;
      }
      checkKeys(c, {"type", "settings"}, ca);
      auto type = c.find("type");
      if (type == c.end() || !type->is_string()) {
        fail(ca, "expected the key \"type\" naming a component type");
        continue;
      }
      const std::string typeName = type->get<std::string>();
      const TypeInfo* info = registry_.find(typeName);
      if (!info) {
        fail(ca.at("type"), "unknown component type \"" + typeName + "\"");
        continue;
      }
      if (!spend(sizeof(ExpComponent))) return;
      ExpComponent comp;
      comp.type = info;
      comp.origin = ca;
      if (auto s = c.find("settings"); s != c.end()) addSettings(comp, *s, scope, ca.at("settings"));
      nodes_[node].components.push_back(std::move(comp));
    }
  }

  void addSettings(ExpComponent& comp, const json& settings, int scope, const Origin& at) {
    if (!settings.is_object()) return fail(at, "expected an object of settings, found " + describe(settings));
    for (const auto& item : settings.items()) {
      if (!spend(sizeof(SettingSource) + item.key().size() + jsonBytes(item.value()))) return;
      comp.set(item.key(), {item.value(), scope, at.at(item.key())});
    }
  }

  void addChildren(int node, const json& list, int scope, const Origin& at) {
    if (!list.is_array()) return fail(at, "expected an array of objects, found " + describe(list));
    for (std::size_t i = 0; i < list.size(); ++i) expandObject(list[i], node, scope, at.at(i));
  }

  int expandObject(const json& j, int parent, int scope, const Origin& at) {
    if (!j.is_object()) {
      fail(at, "expected an object, found " + describe(j));
      return -1;
    }
    if (j.contains("prefab")) return expandInstance(j, parent, scope, at);
    if (!roomForOne()) return -1;
    checkKeys(j, {"name", "tag", "active", "transform", "components", "children"}, at);
    const int n = newNode(parent);
    if (scope == kOwnScope) scope = n;
    if (!j.contains("name")) fail(at, "expected the key \"name\" (a string)");
    applyBasics(nodes_[n], j, at);
    if (auto c = j.find("components"); c != j.end()) addComponents(n, *c, scope, at.at("components"));
    if (auto c = j.find("children"); c != j.end()) addChildren(n, *c, scope, at.at("children"));
    return n;
  }

  int expandInstance(const json& j, int parent, int scope, const Origin& at) {
    checkKeys(j, {"prefab", "name", "tag", "active", "transform", "overrides", "components", "children"}, at);
    const json& p = j["prefab"];
    if (!p.is_string()) {
      fail(at.at("prefab"), "expected a prefab name (a string), found " + describe(p));
      return -1;
    }
    const std::string name = p.get<std::string>();
    if (std::find(prefabStack_.begin(), prefabStack_.end(), name) != prefabStack_.end()) {
      std::string chain;
      for (auto& s : prefabStack_) chain += s + " -> ";
      fail(at.at("prefab"), "prefab \"" + name + "\" includes itself (" + chain + name + ")");
      return -1;
    }
    if (static_cast<int>(prefabStack_.size()) >= limits_.maxPrefabNesting) {
      fail(at.at("prefab"), "prefab instances nested deeper than " + std::to_string(limits_.maxPrefabNesting));
      return -1;
    }
    const json* prefab = loadPrefab(name, at.at("prefab"));
    if (!prefab) return -1;
    prefabStack_.push_back(name);
    const int root = expandObject(*prefab, parent, kOwnScope, {prefabFile(assetsDir_, name).string(), ""});
    prefabStack_.pop_back();
    if (root < 0) return -1;
    if (scope == kOwnScope) scope = root;  // a prefab that is an instance of another prefab
    applyBasics(nodes_[root], j, at);
    if (auto o = j.find("overrides"); o != j.end()) applyOverrides(root, *o, scope, at.at("overrides"), name);
    if (auto c = j.find("components"); c != j.end()) addComponents(root, *c, scope, at.at("components"));
    if (auto c = j.find("children"); c != j.end()) addChildren(root, *c, scope, at.at("children"));
    return root;
  }

  void applyOverrides(int root, const json& overrides, int scope, const Origin& at, const std::string& prefab) {
    if (!overrides.is_object())
      return fail(at, "expected an object of overrides by child path, found " + describe(overrides));
    for (auto& [path, o] : overrides.items()) {
      const Origin oa = at.at(path);
      const int target = resolvePath(path, root);
      if (target < 0) {
        fail(oa, "override names no object \"" + path + "\" inside prefab \"" + prefab + "\"");
        continue;
      }
      if (!o.is_object()) {
        fail(oa, "expected an override object, found " + describe(o));
        continue;
      }
      checkKeys(o, {"name", "tag", "active", "transform", "components", "children"}, oa);
      applyBasics(nodes_[target], o, oa);
      if (auto c = o.find("components"); c != o.end()) overrideComponents(target, *c, scope, oa.at("components"), path);
      if (auto c = o.find("children"); c != o.end()) addChildren(target, *c, scope, oa.at("children"));
    }
  }

  // Keys are "Type" (the first component of that type) or "Type[i]" (the i-th, from 0).
  void overrideComponents(int node, const json& comps, int scope, const Origin& at, const std::string& path) {
    if (!comps.is_object())
      return fail(at, "expected an object of settings by component type, found " + describe(comps));
    for (auto& [key, settings] : comps.items()) {
      std::string type = key;
      std::size_t index = 0;
      if (const auto lb = key.find('['); lb != std::string::npos && key.back() == ']') {
        type = key.substr(0, lb);
        try {
          index = std::stoul(key.substr(lb + 1, key.size() - lb - 2));
        } catch (...) {
          index = std::numeric_limits<std::size_t>::max();
        }
      }
      ExpComponent* found = nullptr;
      std::size_t seen = 0;
      for (auto& c : nodes_[node].components)
        if (c.type->name == type && seen++ == index) {
          found = &c;
          break;
        }
      if (!found) {
        fail(at.at(key), "object \"" + path + "\" of the prefab has no component " + key);
        continue;
      }
      addSettings(*found, settings, scope, at.at(key));
    }
  }

  // A path of names from the scope: the scene's top objects, or below a prefab root ("." is the root).
  int resolvePath(const std::string& path, int scope) const {
    if (scope >= 0 && (path.empty() || path == ".")) return scope;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
      const std::size_t end = path.find('/', start);
      parts.push_back(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    int cur = -1;
    std::size_t i = 0;
    if (scope < 0) {
      for (int r : roots_)
        if (nodes_[r].name == parts[0]) {
          cur = r;
          break;
        }
      if (cur < 0) return -1;
      i = 1;
    } else {
      cur = scope;
    }
    for (; i < parts.size(); ++i) {
      int next = -1;
      for (int c : nodes_[cur].children)
        if (nodes_[c].name == parts[i]) {
          next = c;
          break;
        }
      if (next < 0) return -1;
      cur = next;
    }
    return cur;
  }

  std::string scopeHint(int scope) const {
    return scope < 0 ? " (paths start at the scene's top objects)"
                     : " (in a prefab, paths start below its root; \".\" is the root)";
  }

  // {"ref": PATH} or, for components, {"ref": PATH, "component": TYPE}; null means "not set".
  std::optional<PlannedRef> readRef(const json& v, bool component, int scope, const Origin& at, const FieldInfo* field,
                                    std::vector<ComponentCheck>* checks) {
    const char* form = component ? "a component reference {\"ref\": PATH, \"component\": TYPE}"
                                 : "an object reference {\"ref\": PATH}";
    if (v.is_null()) return PlannedRef{};
    if (!v.is_object() || !v.contains("ref") || !v["ref"].is_string() || v.contains("component") != component) {
      fail(at, std::string("expected ") + form + " or null, found " + describe(v));
      return std::nullopt;
    }
    checkKeys(v, {"ref", "component"}, at);
    const std::string path = v["ref"].get<std::string>();
    const int node = resolvePath(path, scope);
    if (node < 0) {
      fail(at.at("ref"), "reference \"" + path + "\" resolves to nothing" + scopeHint(scope));
      return std::nullopt;
    }
    PlannedRef ref{node, -1};
    if (!component) return ref;
    const json& t = v["component"];
    if (!t.is_string()) {
      fail(at.at("component"), "expected a component type name, found " + describe(t));
      return std::nullopt;
    }
    const std::string type = t.get<std::string>();
    const TypeInfo* info = registry_.find(type);
    if (!info) {
      fail(at.at("component"), "unknown component type \"" + type + "\"");
      return std::nullopt;
    }
    auto& comps = nodes_[node].components;
    for (std::size_t i = 0; i < comps.size(); ++i)
      if (comps[i].type == info) {
        ref.component = static_cast<int>(i);
        break;
      }
    if (ref.component < 0) {
      fail(at.at("ref"), "\"" + path + "\" carries no " + type);
      return std::nullopt;
    }
    if (checks && field) checks->push_back({field, info, {at.file, at.pointer, ""}});
    return ref;
  }

  std::optional<PlannedCall> readCall(const json& c, int scope, const Origin& at) {
    if (!c.is_object()) {
      fail(at, "expected an event {\"target\", \"type\", \"operation\", \"argument\"}, found " + describe(c));
      return std::nullopt;
    }
    checkKeys(c, {"target", "type", "operation", "argument"}, at);
    PlannedCall call;
    bool ok = true;
    auto str = [&](const char* key, std::string& dst) {
      auto it = c.find(key);
      if (it == c.end() || !it->is_string()) {
        fail(at.at(key), std::string("expected the key \"") + key + "\" (a string)");
        ok = false;
      } else {
        dst = it->get<std::string>();
      }
    };
    str("type", call.type);
    str("operation", call.operation);
    auto target = c.find("target");
    if (target == c.end() || target->is_null()) {
      fail(at.at("target"), "expected the key \"target\" (an object reference {\"ref\": PATH})");
      return std::nullopt;
    }
    auto ref = readRef(*target, false, scope, at.at("target"), nullptr, nullptr);
    if (!ref || !ok) return std::nullopt;
    call.target = *ref;
    const json arg = c.value("argument", json());
    const Origin argAt = at.at("argument");
    const TypeInfo* info = registry_.findCallable(call.type);
    if (!info) {
      fail(at.at("type"), "unknown component type \"" + call.type + "\"");
      return std::nullopt;
    }
    const OperationInfo* op = info->operation(call.operation);
    if (!op) {
      std::vector<std::string> names;
      for (auto& o : info->operations) names.push_back(o.name);
      fail(at.at("operation"), call.type + " has no operation \"" + call.operation +
                                   "\" (operations: " + (names.empty() ? std::string("none") : joinNames(names)) + ")");
      return std::nullopt;
    }
    const auto& comps = nodes_[call.target.node].components;
    if (!info->onObject && std::none_of(comps.begin(), comps.end(), [&](auto& k) { return k.type == info; })) {
      fail(at.at("target"), "the target carries no " + call.type);
      return std::nullopt;
    }
    const ArgKind want = op->arg;
    auto wrong = [&] {
      fail(argAt, std::string("expected ") + argKindName(want) + ", found " + describe(arg));
      return std::nullopt;
    };
    switch (want) {
      case ArgKind::None:
        if (!arg.is_null()) return wrong();
        break;
      case ArgKind::Int:
        if (auto i = asInt(arg)) {
          call.arg = *i;
        } else {
          return wrong();
        }
        break;
      case ArgKind::Float:
        if (auto f = asFloat(arg)) {
          call.arg = *f;
        } else {
          return wrong();
        }
        break;
      case ArgKind::String:
        if (!arg.is_string()) return wrong();
        call.arg = arg.get<std::string>();
        break;
      case ArgKind::Bool:
        if (!arg.is_boolean()) return wrong();
        call.arg = arg.get<bool>();
        break;
      case ArgKind::Object: {
        auto r = readRef(arg, false, scope, argAt, nullptr, nullptr);
        if (!r) return std::nullopt;
        call.objectArg = *r;
        call.hasObjectArg = true;
        break;
      }
    }
    return call;
  }

  std::optional<PlannedSetting> convert(const FieldInfo& f, const SettingSource& s,
                                        std::vector<ComponentCheck>& checks) {
    const json& v = s.value;
    PlannedSetting out;
    out.field = &f;
    auto wrong = [&] {
      fail(s.origin, std::string("expected ") + fieldKindName(f.kind) + ", found " + describe(v));
      return std::nullopt;
    };
    if (f.minCount > 0 && v.is_array()) {
      const auto set =
          static_cast<std::size_t>(std::count_if(v.begin(), v.end(), [](const json& e) { return !e.is_null(); }));
      if (set < f.minCount) {
        fail(s.origin, "expected at least " + std::to_string(f.minCount) + " entries that are set (" + f.minCountWhy +
                           "), found " + std::to_string(set));
        return std::nullopt;
      }
    }
    auto listOf = [&](auto&& one) -> bool {
      if (!v.is_array()) return false;
      for (std::size_t i = 0; i < v.size(); ++i)
        if (!one(v[i], i)) return false;
      return true;
    };
    switch (f.kind) {
      case FieldKind::Bool:
        if (!v.is_boolean()) return wrong();
        out.value = v.get<bool>();
        break;
      case FieldKind::Int:
        if (auto i = asInt(v)) {
          out.value = *i;
        } else {
          return wrong();
        }
        break;
      case FieldKind::Float:
        if (auto f = asFloat(v)) {
          out.value = *f;
        } else {
          return wrong();
        }
        break;
      case FieldKind::String:
        if (!v.is_string()) return wrong();
        if (!f.allows(v.get_ref<const std::string&>())) {
          fail(s.origin, "expected " + f.describeChoices() + ", found " + describe(v));
          return std::nullopt;
        }
        if (f.checkAsset) {
          if (const std::string missing = f.checkAsset(v.get_ref<const std::string&>(), assetsDir_); !missing.empty()) {
            fail(s.origin, missing);
            return std::nullopt;
          }
        }
        out.value = v.get<std::string>();
        break;
      case FieldKind::Vec3:
        if (auto p = asVec3(v)) {
          out.value = *p;
        } else {
          return wrong();
        }
        break;
      case FieldKind::Color:
        if (auto c = asColor(v)) {
          out.value = *c;
        } else {
          return wrong();
        }
        break;
      case FieldKind::Json:
        out.value = v;
        break;
      case FieldKind::StringList: {
        std::vector<std::string> list;
        if (!listOf([&](const json& e, std::size_t) {
              return e.is_string() && (list.push_back(e.get<std::string>()), true);
            }))
          return wrong();
        out.value = std::move(list);
        break;
      }
      case FieldKind::FloatList: {
        std::vector<float> list;
        if (!listOf([&](const json& e, std::size_t) {
              auto f = asFloat(e);
              return f && (list.push_back(*f), true);
            }))
          return wrong();
        out.value = std::move(list);
        break;
      }
      case FieldKind::IntList: {
        std::vector<int> list;
        if (!listOf([&](const json& e, std::size_t) {
              auto i = asInt(e);
              return i && (list.push_back(*i), true);
            }))
          return wrong();
        out.value = std::move(list);
        break;
      }
      case FieldKind::Vec3List: {
        std::vector<glm::vec3> list;
        if (!listOf([&](const json& e, std::size_t) {
              auto p = asVec3(e);
              return p && (list.push_back(*p), true);
            }))
          return wrong();
        out.value = std::move(list);
        break;
      }
      case FieldKind::Object:
      case FieldKind::Component: {
        auto r = readRef(v, f.kind == FieldKind::Component, s.scope, s.origin, &f, &checks);
        if (!r) return std::nullopt;
        out.refs.push_back(*r);
        break;
      }
      case FieldKind::ObjectList:
      case FieldKind::ComponentList: {
        if (!v.is_array()) return wrong();
        bool ok = true;
        for (std::size_t i = 0; i < v.size(); ++i) {
          auto r = readRef(v[i], f.kind == FieldKind::ComponentList, s.scope, s.origin.at(i), &f, &checks);
          if (r) {
            out.refs.push_back(*r);
          } else {
            ok = false;
          }
        }
        if (!ok) return std::nullopt;
        break;
      }
      case FieldKind::Events: {
        if (!v.is_array()) return wrong();
        bool ok = true;
        for (std::size_t i = 0; i < v.size(); ++i) {
          auto c = readCall(v[i], s.scope, s.origin.at(i));
          if (c) {
            out.calls.push_back(std::move(*c));
          } else {
            ok = false;
          }
        }
        if (!ok) return std::nullopt;
        break;
      }
    }
    return out;
  }

  const fs::path& assetsDir_;
  const TypeRegistry& registry_;
  const SceneLimits& limits_;
  SceneErrors& errors_;
  std::vector<ExpNode> nodes_;
  std::vector<int> roots_;
  std::map<std::string, std::shared_ptr<json>> prefabs_;
  std::set<std::string> missing_;
  std::vector<std::string> prefabStack_;
  bool tooMany_ = false;
  std::size_t built_ = 0;
  std::string topFile_;
};

ScenePlan Compiler::finish() {
  ScenePlan plan;
  if (tooMany_) return plan;
  // Scene order, depth first, children in order; iterative so depth costs no stack.
  std::vector<int> order;
  std::vector<int> newIndex(nodes_.size(), -1);
  std::vector<int> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    const int n = stack.back();
    stack.pop_back();
    newIndex[n] = static_cast<int>(order.size());
    order.push_back(n);
    const auto& ch = nodes_[n].children;
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
  }
  auto remap = [&](PlannedRef& r) {
    if (r.node >= 0) r.node = newIndex[r.node];
  };
  plan.nodes.reserve(order.size());
  for (int old : order) {
    ExpNode& e = nodes_[old];
    PlannedNode p;
    p.name = e.name;
    p.tag = e.tag;
    p.active = e.active;
    p.position = e.position;
    p.rotation = e.rotation;
    p.scale = e.scale;
    p.parent = e.parent >= 0 ? newIndex[e.parent] : -1;
    for (auto& c : e.components) {
      PlannedComponent pc;
      pc.type = c.type;
      for (auto& [key, src] : c.settings) {
        const FieldInfo* f = c.type->field(key);
        if (!f) {
          std::vector<std::string> names;
          for (auto& fi : c.type->fields) names.push_back(fi.name);
          fail(src.origin,
               "unknown setting \"" + key + "\" of " + c.type->name + " (settings: " + joinNames(names) + ")");
          continue;
        }
        auto s = convert(*f, src, plan.componentChecks);
        if (!s) continue;
        for (auto& r : s->refs) remap(r);
        for (auto& call : s->calls) {
          remap(call.target);
          remap(call.objectArg);
        }
        pc.settings.push_back(std::move(*s));
      }
      p.components.push_back(std::move(pc));
    }
    plan.nodes.push_back(std::move(p));
  }
  return plan;
}

void dedupe(SceneErrors& errors) {
  std::set<std::string> seen;
  SceneErrors out;
  for (auto& e : errors)
    if (seen.insert(e.text()).second) out.push_back(e);
  errors = std::move(out);
}

}  // namespace

CompileResult compileSceneJson(const json& scene, const std::string& file, const fs::path& assetsDir,
                               const TypeRegistry& registry, const SceneLimits& limits) {
  CompileResult r;
  Compiler c(assetsDir, registry, limits, r.errors);
  c.expandScene(scene, {file, ""});
  r.plan = c.finish();
  dedupe(r.errors);
  return r;
}

CompileResult compileSceneFile(const fs::path& file, const fs::path& assetsDir, const TypeRegistry& registry,
                               const SceneLimits& limits) {
  CompileResult r;
  auto j = readJsonFile(file, file.string(), limits, r.errors);
  if (!j) return r;
  return compileSceneJson(*j, file.string(), assetsDir, registry, limits);
}

CompileResult compilePrefab(const std::string& name, const fs::path& assetsDir, const TypeRegistry& registry,
                            const SceneLimits& limits) {
  CompileResult r;
  Compiler c(assetsDir, registry, limits, r.errors);
  c.expandPrefab(name, {prefabFile(assetsDir, name).string(), ""});
  r.plan = c.finish();
  dedupe(r.errors);
  return r;
}

void runComponentChecks(const ScenePlan& plan, SceneErrors& errors) {
  std::map<const TypeInfo*, std::unique_ptr<Behaviour>> prototypes;
  for (auto& check : plan.componentChecks) {
    auto& proto = prototypes[check.target];
    if (!proto) proto = check.target->create();
    if (!check.field->accepts || check.field->accepts(*proto)) continue;
    SceneError e = check.where;
    e.message = "setting \"" + check.field->name + "\" takes a different component type than " + check.target->name;
    errors.push_back(std::move(e));
  }
}

}  // namespace engine
