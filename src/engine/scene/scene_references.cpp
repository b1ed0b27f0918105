// Object paths, references and event calls, resolved against the compiler's expanded tree.
#include <algorithm>

#include "engine/scene/scene_compiler.h"
#include "engine/scene/scene_compiler_parts.h"
#include "engine/scene/value_codec.h"

namespace engine::compile {

// Splits the path at each slash and walks down one name per level; -1 means that some name was not
// found. In the scene scope "Town/House/Door" picks the top object Town, then its child House,
// then Door. Where siblings share a name, the first in order wins.
int Compiler::resolvePath(const std::string& path, int scope) const {
  // Only a prefab scope has this short form; in the scene scope "." is looked up as an ordinary
  // object name.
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
    // The first name was used up on the top object. In a prefab scope the walk starts at name 0,
    // since the root's own name is not part of the path.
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

std::string Compiler::scopeHint(int scope) const {
  return scope < 0 ? " (paths start at the scene's top objects)"
                   : " (in a prefab, paths start below its root; \".\" is the root)";
}

// Gives three different answers: nullopt for a fault already reported, a PlannedRef with node -1
// for null ("not set"), and otherwise a resolved node. The tree must hold the target by then, as
// the path is looked up in nodes_.
std::optional<PlannedRef> Compiler::readRef(const json& v, bool component, int scope, const Origin& at,
                                            const FieldInfo* field, std::vector<ComponentCheck>* checks) {
  const char* form =
      component ? "a component reference {\"ref\": PATH, \"component\": TYPE}" : "an object reference {\"ref\": PATH}";
  if (v.is_null()) return PlannedRef{};
  // The key is tested before v["ref"] is read, because operator[] on a const json requires it to
  // exist. The last test works both ways: "component" must be present for a component reference
  // and absent for an object reference.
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
  // Takes the first component with this very TypeInfo, so a second one of the same type on the
  // object cannot be reached by a reference.
  for (std::size_t i = 0; i < comps.size(); ++i)
    if (comps[i].type == info) {
      ref.component = static_cast<int>(i);
      break;
    }
  if (ref.component < 0) {
    fail(at.at("ref"), "\"" + path + "\" carries no " + type);
    return std::nullopt;
  }
  // The origin is stored with an empty message, so that the later check can still name the place
  // in the file.
  if (checks && field) checks->push_back({field, info, {at.file, at.pointer, ""}});
  return ref;
}

std::optional<PlannedCall> Compiler::readCall(const json& c, int scope, const Origin& at) {
  if (!c.is_object()) {
    fail(at, "expected an event {\"target\", \"type\", \"operation\", \"argument\"}, found " + describe(c));
    return std::nullopt;
  }
  checkKeys(c, {"target", "type", "operation", "argument"}, at);
  PlannedCall call;
  bool ok = true;
  // A missing key only clears ok, so that faults in type, operation and target are reported
  // together; ok is tested once the target has been read.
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
  // Null is refused here because readRef would accept it as "not set", and node -1 would then be
  // used as an index into nodes_.
  if (target == c.end() || target->is_null()) {
    fail(at.at("target"), "expected the key \"target\" (an object reference {\"ref\": PATH})");
    return std::nullopt;
  }
  auto ref = readRef(*target, false, scope, at.at("target"), nullptr, nullptr);
  if (!ref || !ok) return std::nullopt;
  call.target = *ref;
  // A missing argument is treated as null: fine for an operation without one, "not set" for an
  // object argument, and an error from decodeArg for the other kinds.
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
  // Types with onObject set can be called on a target that has no such component; for the others
  // the target must carry one.
  if (!info->onObject && std::none_of(comps.begin(), comps.end(), [&](auto& k) { return k.type == info; })) {
    fail(at.at("target"), "the target carries no " + call.type);
    return std::nullopt;
  }
  const ArgKind want = op->arg;
  // An object argument becomes a plan index through readRef, since decodeArg handles plain values
  // only.
  if (want == ArgKind::Object) {
    auto r = readRef(arg, false, scope, argAt, nullptr, nullptr);
    if (!r) return std::nullopt;
    call.objectArg = *r;
    call.hasObjectArg = true;
    return call;
  }
  DecodedArg decoded = decodeArg(want, arg);
  if (!decoded.value) {
    fail(argAt, decoded.error);
    return std::nullopt;
  }
  call.arg = std::move(*decoded.value);
  return call;
}

}  // namespace engine::compile
