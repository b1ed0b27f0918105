/*
 * Turns scene or prefab JSON into a flat plan. The entry points run a Compiler in two stages:
 * expansion builds a node tree with raw settings, then finish() orders the nodes and converts each
 * setting against its declared field. Errors are collected along the way and the work goes on
 * where it can, so a plan is complete only when the error list is empty. Checks that need a live
 * component are put off to runComponentChecks.
 */
#include "engine/scene/scene_compiler.h"

#include <algorithm>
#include <set>

#include "engine/scene/json_reader.h"
#include "engine/scene/scene_compiler_parts.h"
#include "engine/scene/value_codec.h"

namespace engine {

namespace compile {

namespace {

// These kinds name other objects, so they are resolved with a scope against the expanded tree; the
// rest decode from their JSON alone.
bool holdsReferences(FieldKind k) {
  return k == FieldKind::Object || k == FieldKind::Component || k == FieldKind::ObjectList ||
         k == FieldKind::ComponentList || k == FieldKind::Events;
}

}  // namespace

std::string joinNames(const std::vector<std::string>& names) {
  std::string out;
  for (auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// Reports each unknown key and returns nothing, so callers carry on with the keys they know.
void Compiler::checkKeys(const json& obj, std::initializer_list<const char*> allowed, const Origin& at) {
  for (const auto& item : obj.items()) {
    const std::string& k = item.key();
    if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return k == a; })) {
      std::vector<std::string> names(allowed.begin(), allowed.end());
      fail(at.at(k), "unknown key \"" + k + "\" (expected one of: " + joinNames(names) + ")");
    }
  }
}

// Checks one raw setting and converts it. An empty result means an error has been added and the
// setting is to be left out. References still hold indices into nodes_, which finish() renumbers
// afterwards.
std::optional<PlannedSetting> Compiler::convert(const FieldInfo& f, const SettingSource& s,
                                                std::vector<ComponentCheck>& checks) {
  const json& v = s.value;
  PlannedSetting out;
  out.field = &f;
  auto wrong = [&] {
    fail(s.origin, std::string("expected ") + fieldKindName(f.kind) + ", found " + describe(v));
    return std::nullopt;
  };
  // Null entries do not count: [null, "x"] has one entry set and fails a minimum of 2. A value
  // that is not an array passes by here and gets its type error below.
  if (f.minCount > 0 && v.is_array()) {
    const auto set =
        static_cast<std::size_t>(std::count_if(v.begin(), v.end(), [](const json& e) { return !e.is_null(); }));
    if (set < f.minCount) {
      fail(s.origin, "expected at least " + std::to_string(f.minCount) + " entries that are set (" + f.minCountWhy +
                         "), found " + std::to_string(set));
      return std::nullopt;
    }
  }
  if (!holdsReferences(f.kind)) {
    DecodedValue decoded = decodeFieldValue(f, v);
    if (!decoded.value) {
      fail(s.origin, decoded.error);
      return std::nullopt;
    }
    // Asset checks get the decoded string and return an error text, empty when the asset is
    // accepted.
    if (f.checkAsset && f.kind == FieldKind::String) {
      const std::string missing = f.checkAsset(std::get<std::string>(*decoded.value), assetsDir_);
      if (!missing.empty()) {
        fail(s.origin, missing);
        return std::nullopt;
      }
    }
    out.value = std::move(*decoded.value);
    return out;
  }
  switch (f.kind) {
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
      // A bad entry does not end the loop, so all bad entries of the list are reported, but one is
      // enough to drop the setting.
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
    default:
      break;  // plain kinds, decoded above
  }
  return out;
}

// Must run after expansion, since references may point at nodes that are added late. Orders the
// nodes, then converts their settings.
ScenePlan Compiler::finish() {
  ScenePlan plan;
  // Expansion was cut short, so checking the partial tree would report references to objects that
  // were not built.
  if (tooMany_) return plan;
  // Scene order, depth first, children in order; iterative so depth costs no stack.
  std::vector<int> order;
  std::vector<int> newIndex(nodes_.size(), -1);
  // Roots and children are pushed in reverse so that they pop in order: root A with children B and
  // C gives A, B, C. A parent thus comes before its children, as SceneBuilder needs. The numbers
  // can differ from those in nodes_, because an override may add a child to an object after its
  // later siblings were made.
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
    // A negative node means no target and stays as it is.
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
    // The order is complete by now, so the parent has its new index; -1 marks a root.
    p.parent = e.parent >= 0 ? newIndex[e.parent] : -1;
    for (auto& c : e.components) {
      PlannedComponent pc;
      pc.type = c.type;
      for (auto& [key, src] : c.settings) {
        const FieldInfo* f = c.type->field(key);
        // Expansion accepted any setting name; this is where it is matched against the fields of
        // the type.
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

}  // namespace compile

namespace {

using compile::Compiler;
using nlohmann::json;
namespace fs = std::filesystem;

// Keeps the first of each error text and the order of discovery. A prefab used ten times is
// expanded ten times, so one mistake in its file would otherwise be listed ten times.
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
  // Runs after finish(), which adds errors of its own.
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
  // Errors found before the file is open, such as a bad name, are placed at the prefab's own path,
  // as no scene refers to it here.
  c.expandPrefab(name, {prefabFile(assetsDir, name).string(), ""});
  r.plan = c.finish();
  dedupe(r.errors);
  return r;
}

// Completes the checks that convert() left in the plan. Whether a field accepts a type is asked of
// an actual behaviour, so one prototype per target type is created on first use and shared by the
// later checks. A field without an accepts function takes any component.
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
