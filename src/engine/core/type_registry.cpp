/*
 * Stores the behaviour types under their name and their C++ type, and answers lookups of types,
 * fields and operations. insert() files a type with its "enabled" field before the TypeBuilder
 * adds the rest. The "GameObject" pseudo-type is kept outside both maps, so only findCallable()
 * returns it.
 */
#include "engine/core/type_registry.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

const char* fieldKindName(FieldKind k) {
  // Without a default case, a compiler that checks enum switches can point out a kind that has no
  // text. The return below covers values outside the enum.
  switch (k) {
    case FieldKind::Bool:
      return "a bool";
    case FieldKind::Int:
      return "an integer";
    case FieldKind::Float:
      return "a number";
    case FieldKind::String:
      return "a string";
    case FieldKind::Vec3:
      return "an array of 3 numbers";
    case FieldKind::Color:
      return "a colour (array of 3 or 4 numbers, or \"#RRGGBB[AA]\")";
    case FieldKind::Object:
      return "an object reference";
    case FieldKind::Component:
      return "a component reference";
    case FieldKind::ObjectList:
      return "an array of object references";
    case FieldKind::ComponentList:
      return "an array of component references";
    case FieldKind::Events:
      return "an event list";
    case FieldKind::Json:
      return "a JSON value";
    case FieldKind::StringList:
      return "an array of strings";
    case FieldKind::FloatList:
      return "an array of numbers";
    case FieldKind::IntList:
      return "an array of integers";
    case FieldKind::Vec3List:
      return "an array of [x, y, z] points";
  }
  return "a value";
}

const char* argKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None:
      return "no argument";
    case ArgKind::Int:
      return "an integer";
    case ArgKind::Float:
      return "a number";
    case ArgKind::String:
      return "a string";
    case ArgKind::Bool:
      return "a bool";
    case ArgKind::Object:
      return "an object reference";
  }
  return "an argument";
}

const FieldInfo* TypeInfo::field(const std::string& n) const {
  // The first match wins, and "enabled" is filed first, so no later field can take over that name.
  // The pointer leads into the vector: adding further fields may invalidate it.
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::operation(const std::string& n) const {
  for (auto& o : operations)
    if (o.name == n) return &o;
  return nullptr;
}

bool FieldInfo::allows(const std::string& value) const {
  return choices.empty() || std::find(choices.begin(), choices.end(), value) != choices.end();
}

std::string FieldInfo::describeChoices() const {
  std::string out = "one of ";
  // Without choices this would yield just "one of ", so it is meant for values that allows() has
  // refused.
  for (std::size_t i = 0; i < choices.size(); ++i) out += (i ? ", \"" : "\"") + choices[i] + "\"";
  return out;
}

TypeRegistry::TypeRegistry() {
  objectType_.name = "GameObject";
  objectType_.onObject = true;
  OperationInfo setActive;
  setActive.name = "SetActive";
  setActive.arg = ArgKind::Bool;
  // Only invokeOnObject is filled in; `invoke` stays empty, so callers must check onObject first.
  setActive.invokeOnObject = [](GameObject& o, const Arg& a) {
    const bool* on = std::get_if<bool>(&a);
    // An argument that holds no bool counts as false and deactivates the object.
    o.setActive(on && *on);
  };
  objectType_.operations.push_back(std::move(setActive));
}

const TypeInfo* TypeRegistry::findCallable(const std::string& name) const {
  return name == objectType_.name ? &objectType_ : find(name);
}

void TypeRegistry::insert(std::unique_ptr<TypeInfo> info) {
  FieldInfo enabled;
  enabled.name = "enabled";
  enabled.kind = FieldKind::Bool;
  enabled.get = [](const Behaviour& b) -> FieldValue { return b.enabled(); };
  // std::get throws if the value holds anything but a bool, so callers must match the field's
  // kind.
  enabled.set = [](Behaviour& b, FieldValue v) { b.setEnabled(std::get<bool>(v)); };
  info->fields.push_back(std::move(enabled));
  // Taken before the move below empties `info`. The TypeInfo itself stays put on the heap, so this
  // pointer and the builder's reference remain good. Names must be unique, as a second type under
  // one would replace the first.
  byType_[info->type] = info.get();
  byName_[info->name] = std::move(info);
}

const TypeInfo* TypeRegistry::find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
  // Matches the exact type: a class derived from a registered one is not found through its base.
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> out;
  // Comes out sorted by name, whatever the order of registration; the registry still owns the
  // types.
  for (auto& [n, t] : byName_) out.push_back(t.get());
  return out;
}

}  // namespace engine
