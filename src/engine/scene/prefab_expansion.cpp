// Objects, prefab instances and their overrides, expanded into the compiler's flat tree.
#include <algorithm>
#include <limits>

#include "engine/scene/scene_compiler.h"
#include "engine/scene/scene_compiler_parts.h"
#include "engine/scene/value_codec.h"

namespace engine {

// Walks the name segment by segment: "ui/button" has size 9, so the segments are [0,2) and [3,9),
// start becomes 10 and the loop ends. An empty segment, as in "a//b", is refused like "." and
// "..", while "a..b" passes because dots within a longer segment are plain characters. A backslash
// or colon fails the character test.
bool validPrefabName(std::string_view name) {
  // The empty test must come first: front() and back() are undefined on an empty view.
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string_view seg = name.substr(start, end - start);
    if (seg.empty() || seg == "." || seg == "..") return false;
    for (char c : seg) {
      // The cast is needed because isalnum is undefined for negative values, which non-ASCII bytes
      // have where char is signed.
      const bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ' || c == '.';
      if (!plain) return false;
    }
    start = end + 1;
  }
  return true;
}

// Appends the extension as text, so a dot in the name survives: "door.v2" gives "door.v2.json".
// The name is not checked here; loadPrefab does that before it touches the disk.
std::filesystem::path prefabFile(const std::filesystem::path& assetsDir, const std::string& name) {
  return assetsDir / "prefabs" / (name + ".json");
}

namespace compile {

// Estimates what a copy of a JSON value costs in memory, for the budget in spend(). {"a":"bc"}
// counts two json values, one std::string plus 1 byte for the key, and 2 bytes of text. The
// explicit stack keeps deep nesting off the call stack.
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

// A wrong top-level shape ends the expansion, but a bad entry in the array costs just that entry,
// so one run can report errors from several objects. topFile_ is set first because the budget
// errors name it.
void Compiler::expandScene(const json& root, const Origin& at) {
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

void Compiler::expandPrefab(const std::string& name, const Origin& at) {
  topFile_ = at.file;
  const json* prefab = loadPrefab(name, at);
  if (!prefab) return;
  // Puts the prefab on the stack as expandInstance would, so that a nested instance of the same
  // name is caught as a cycle.
  prefabStack_.push_back(name);
  const int n = expandObject(*prefab, -1, kOwnScope, {prefabFile(assetsDir_, name).string(), ""});
  prefabStack_.pop_back();
  if (n >= 0) roots_.push_back(n);
}

// Loads a prefab once and serves later instances from prefabs_. Returns null after a failure. The
// JSON is held through a shared_ptr, so the pointer stays good while the caller expands it and
// nested prefabs add entries to the cache.
const json* Compiler::loadPrefab(const std::string& name, const Origin& at) {
  if (!validPrefabName(name)) {
    fail(at, "expected a prefab name (a path under prefabs/ of plain names, no \"..\"), found \"" + name + "\"");
    return nullptr;
  }
  auto it = prefabs_.find(name);
  if (it != prefabs_.end()) {
    // A null entry means an earlier failure. A missing file is reported again for this user, at
    // its own origin; a file that failed to parse is not, as its error concerns the file itself.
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

std::string Compiler::missingPrefab(const std::string& name) const {
  return "missing prefab \"" + name + "\" (expected the file " + prefabFile(assetsDir_, name).string() + ")";
}

// Charges bytes to the running total and returns false once the limit is passed; landing exactly
// on it is allowed. tooMany_ latches, so the error is added once and later calls fail quietly
// while the recursion unwinds. finish() then returns an empty plan.
bool Compiler::spend(std::size_t bytes) {
  if (tooMany_) return false;
  built_ += bytes;
  if (built_ <= limits_.maxBuiltBytes) return true;
  tooMany_ = true;
  fail({topFile_, ""}, "the scene builds more than " + std::to_string(limits_.maxBuiltBytes / (1024 * 1024)) +
                           " MB of objects and settings (counting every object and setting of every prefab "
                           "instance); use fewer nested instances");
  return false;
}

// Call before newNode. With maxObjects at 3 the third object passes, as nodes_ holds 2, and the
// fourth fails. It shares the tooMany_ latch with spend(), so a single limit error is reported
// whichever limit is hit first.
bool Compiler::roomForOne() {
  if (tooMany_ || !spend(sizeof(ExpNode))) return false;
  if (nodes_.size() < limits_.maxObjects) return true;
  tooMany_ = true;
  fail({topFile_, ""}, "the scene has more than " + std::to_string(limits_.maxObjects) +
                           " objects (counting every object of every prefab instance)");
  return false;
}

// Links both directions: the node stores its parent and the parent lists it in creation order,
// which finish() keeps as sibling order. A parent of -1 makes a node that the caller must add to
// roots_ itself.
int Compiler::newNode(int parent) {
  nodes_.emplace_back();
  const int n = static_cast<int>(nodes_.size()) - 1;
  nodes_[n].parent = parent;
  if (parent >= 0) nodes_[parent].children.push_back(n);
  return n;
}

Compiler::TransformSpec Compiler::parseTransform(const json& t, const Origin& at) {
  TransformSpec out;
  if (!t.is_object()) {
    fail(at, "expected a transform {\"position\", \"rotation\", \"scale\"}, found " + describe(t));
    return out;
  }
  checkKeys(t, {"position", "rotation", "scale"}, at);
  // An absent key and a rejected value both leave dst empty, so applyTransform keeps what the node
  // had. The bound is inclusive, and one axis out of range discards the whole vector.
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

// Copies just the parts that were given: an instance that sets a position keeps the rotation and
// scale of its prefab.
void Compiler::applyTransform(ExpNode& n, const TransformSpec& t) {
  if (t.position) n.position = *t.position;
  if (t.rotation) n.rotation = *t.rotation;
  if (t.scale) n.scale = *t.scale;
}

// Runs on the same node several times for an instance: with the prefab's own values, then the
// instance's, then any override that targets it. The last valid value wins, and a value of the
// wrong type is reported and leaves the earlier one.
void Compiler::applyBasics(ExpNode& n, const json& j, const Origin& at) {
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

// Appends components and does not merge them, so a node may hold two of one type;
// overrideComponents tells them apart by index. A bad entry is skipped with an error, but an
// exhausted budget ends the loop.
void Compiler::addComponents(int node, const json& list, int scope, const Origin& at) {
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

// Stores raw JSON along with the scope and origin of the text that wrote it, so a reference in an
// override is resolved from where the override stands and not from inside the prefab. Setting
// names and value types are checked later, in finish() and convert().
void Compiler::addSettings(ExpComponent& comp, const json& settings, int scope, const Origin& at) {
  if (!settings.is_object()) return fail(at, "expected an object of settings, found " + describe(settings));
  for (const auto& item : settings.items()) {
    if (!spend(sizeof(SettingSource) + item.key().size() + jsonBytes(item.value()))) return;
    comp.set(item.key(), {item.value(), scope, at.at(item.key())});
  }
}

void Compiler::addChildren(int node, const json& list, int scope, const Origin& at) {
  if (!list.is_array()) return fail(at, "expected an array of objects, found " + describe(list));
  // The returned index can be dropped: newNode has already linked the child to its parent, and
  // failures are already reported.
  for (std::size_t i = 0; i < list.size(); ++i) expandObject(list[i], node, scope, at.at(i));
}

// Expands one object and its subtree, returning its node index, or -1 if nothing was made.
// Components and children inherit the scope, so a whole prefab file shares one.
int Compiler::expandObject(const json& j, int parent, int scope, const Origin& at) {
  if (!j.is_object()) {
    fail(at, "expected an object, found " + describe(j));
    return -1;
  }
  if (j.contains("prefab")) return expandInstance(j, parent, scope, at);
  if (!roomForOne()) return -1;
  checkKeys(j, {"name", "tag", "active", "transform", "components", "children"}, at);
  const int n = newNode(parent);
  // kOwnScope is a placeholder for the root of a prefab file, whose index is unknown until here.
  // From now on the scope is that index.
  if (scope == kOwnScope) scope = n;
  // A missing name is an error but does not stop the expansion, so problems deeper in the object
  // are still found.
  if (!j.contains("name")) fail(at, "expected the key \"name\" (a string)");
  applyBasics(nodes_[n], j, at);
  if (auto c = j.find("components"); c != j.end()) addComponents(n, *c, scope, at.at("components"));
  if (auto c = j.find("children"); c != j.end()) addChildren(n, *c, scope, at.at("children"));
  return n;
}

// Expands the prefab first, then layers the instance's changes on the resulting root; the instance
// gets no node of its own. Overrides run before the instance's own components and children, so
// their paths and component indices refer to the prefab's content, not to these additions.
int Compiler::expandInstance(const json& j, int parent, int scope, const Origin& at) {
  checkKeys(j, {"prefab", "name", "tag", "active", "transform", "overrides", "components", "children"}, at);
  const json& p = j["prefab"];
  if (!p.is_string()) {
    fail(at.at("prefab"), "expected a prefab name (a string), found " + describe(p));
    return -1;
  }
  const std::string name = p.get<std::string>();
  // With "a" and "b" on the stack, an instance of "a" is refused with the chain "a -> b -> a".
  // Without this the recursion would run until the nesting limit.
  if (std::find(prefabStack_.begin(), prefabStack_.end(), name) != prefabStack_.end()) {
    std::string chain;
    for (auto& s : prefabStack_) chain += s + " -> ";
    fail(at.at("prefab"), "prefab \"" + name + "\" includes itself (" + chain + name + ")");
    return -1;
  }
  // The stack holds the prefabs now being expanded, so a limit of 4 allows four open at once and
  // refuses the fifth.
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

// Changes objects inside an expanded prefab, found by path from its root. A path that matches
// nothing is an error, and the remaining overrides still apply.
void Compiler::applyOverrides(int root, const json& overrides, int scope, const Origin& at, const std::string& prefab) {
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

// Finds an existing component by key and layers settings on it; it does not add components. For
// "Lamp[1]" the bracket is at 4 and the size is 7, so substr(5, 1) gives "1" and the second Lamp
// is meant. A key without an index means the first.
void Compiler::overrideComponents(int node, const json& comps, int scope, const Origin& at, const std::string& path) {
  if (!comps.is_object()) return fail(at, "expected an object of settings by component type, found " + describe(comps));
  for (auto& [key, settings] : comps.items()) {
    std::string type = key;
    std::size_t index = 0;
    if (const auto lb = key.find('['); lb != std::string::npos && key.back() == ']') {
      type = key.substr(0, lb);
      try {
        index = std::stoul(key.substr(lb + 1, key.size() - lb - 2));
      } catch (...) {
        // An unreadable index becomes one that no component reaches, so it ends in the ordinary
        // "no component" error below.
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

}  // namespace compile
}  // namespace engine
