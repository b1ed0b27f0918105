#pragma once
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event_list.h"
#include "engine/core/handle.h"
#include "engine/core/json_value.h"
#include "engine/core/routine.h"
#include "engine/core/setting.h"

namespace engine {

using BehaviourRef = Handle<Behaviour>;

// The kinds of settings scene data can fill. The order matches FieldValue's alternatives.
enum class FieldKind {
  Bool,
  Int,
  Float,
  String,
  Vec3,
  Color,
  Object,
  Component,
  ObjectList,
  ComponentList,
  Events,
  Json,
  StringList,
  FloatList,
  IntList,
  Vec3List
};
using FieldValue = std::variant<bool, int, float, std::string, glm::vec3, glm::vec4, ObjectRef, BehaviourRef,
                                std::vector<ObjectRef>, std::vector<BehaviourRef>, EventList, JsonValue,
                                std::vector<std::string>, std::vector<float>, std::vector<int>, std::vector<glm::vec3>>;
const char* fieldKindName(FieldKind k);

// Marks a glm::vec4 field as a colour (the only vec4 settings the game has).
using Color = glm::vec4;

struct FieldInfo {
  std::string name;
  FieldKind kind;
  // For Component and ComponentList fields: whether a behaviour fits the declared type.
  std::function<bool(const Behaviour&)> accepts;
  std::string refTypeName;
  std::function<FieldValue(const Behaviour&)> get;
  std::function<void(Behaviour&, FieldValue)> set;
  // Lists: the fewest set entries scene data may give (the behaviour indexes that far), and why.
  std::size_t minCount = 0;
  std::string minCountWhy;
  // String fields that name an asset (a texture, a sound, a mesh): what is wrong with a value given the
  // assets folder, or "" when it is there. check-scenes and every load run it.
  std::function<std::string(const std::string& value, const std::filesystem::path& assets)> checkAsset;
  // String fields that take one of a few values: those values (empty: any string).
  std::vector<std::string> choices;

  // Whether `value` fits `choices`.
  bool allows(const std::string& value) const;
  // "one of \"a\", \"b\"", for error messages.
  std::string describeChoices() const;
};

enum class ArgKind { None, Int, Float, String, Bool, Object };
const char* argKindName(ArgKind k);

struct OperationInfo {
  std::string name;
  ArgKind arg;
  std::function<void(Behaviour&, const Arg&)> invoke;
  // Operations of the "GameObject" type act on the target object itself instead.
  std::function<void(GameObject&, const Arg&)> invokeOnObject;
};

// What the engine knows of one behaviour type: its name, how to make one, its fields and operations.
struct TypeInfo {
  std::string name;
  std::type_index type{typeid(void)};
  std::function<std::unique_ptr<Behaviour>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  // The "GameObject" type: no component has it, and its operations act on the target object.
  bool onObject = false;

  const FieldInfo* field(const std::string& n) const;
  const OperationInfo* operation(const std::string& n) const;
};

namespace detail {
template <class M>
struct FieldTraits;
template <>
struct FieldTraits<bool> {
  static constexpr FieldKind kind = FieldKind::Bool;
};
template <>
struct FieldTraits<int> {
  static constexpr FieldKind kind = FieldKind::Int;
};
template <>
struct FieldTraits<float> {
  static constexpr FieldKind kind = FieldKind::Float;
};
template <>
struct FieldTraits<std::string> {
  static constexpr FieldKind kind = FieldKind::String;
};
template <>
struct FieldTraits<glm::vec3> {
  static constexpr FieldKind kind = FieldKind::Vec3;
};
template <>
struct FieldTraits<glm::vec4> {
  static constexpr FieldKind kind = FieldKind::Color;
};
template <>
struct FieldTraits<ObjectRef> {
  static constexpr FieldKind kind = FieldKind::Object;
};
template <>
struct FieldTraits<std::vector<ObjectRef>> {
  static constexpr FieldKind kind = FieldKind::ObjectList;
};
template <>
struct FieldTraits<EventList> {
  static constexpr FieldKind kind = FieldKind::Events;
};
template <>
struct FieldTraits<JsonValue> {
  static constexpr FieldKind kind = FieldKind::Json;
};
template <>
struct FieldTraits<std::vector<std::string>> {
  static constexpr FieldKind kind = FieldKind::StringList;
};
template <>
struct FieldTraits<std::vector<float>> {
  static constexpr FieldKind kind = FieldKind::FloatList;
};
template <>
struct FieldTraits<std::vector<int>> {
  static constexpr FieldKind kind = FieldKind::IntList;
};
template <>
struct FieldTraits<std::vector<glm::vec3>> {
  static constexpr FieldKind kind = FieldKind::Vec3List;
};

template <class T>
struct IsSetting : std::false_type {};
template <class V>
struct IsSetting<Setting<V>> : std::true_type {};

template <class T>
struct IsBehaviourHandle : std::false_type {};
template <class U>
struct IsBehaviourHandle<Handle<U>> : std::bool_constant<std::is_base_of_v<Behaviour, U>> {
  using Target = U;
};
template <class T>
struct IsBehaviourHandleList : std::false_type {};
template <class U>
struct IsBehaviourHandleList<std::vector<Handle<U>>> : std::bool_constant<std::is_base_of_v<Behaviour, U>> {
  using Target = U;
};

template <class A>
constexpr ArgKind argKindOf() {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, int>)
    return ArgKind::Int;
  else if constexpr (std::is_same_v<D, float>)
    return ArgKind::Float;
  else if constexpr (std::is_same_v<D, std::string>)
    return ArgKind::String;
  else if constexpr (std::is_same_v<D, bool>)
    return ArgKind::Bool;
  else if constexpr (std::is_same_v<D, ObjectRef>)
    return ArgKind::Object;
  else
    static_assert(sizeof(D) == 0, "operation argument must be int, float, string, bool or ObjectRef");
}

template <class A>
std::decay_t<A> argAs(const Arg& a) {
  using D = std::decay_t<A>;
  if (auto* v = std::get_if<D>(&a)) return *v;
  return D{};
}
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M>
  TypeBuilder& field(const std::string& name, M T::*member) {
    FieldInfo f;
    f.name = name;
    if constexpr (detail::IsBehaviourHandle<M>::value) {
      using U = typename detail::IsBehaviourHandle<M>::Target;
      f.kind = FieldKind::Component;
      f.accepts = [](const Behaviour& b) { return dynamic_cast<const U*>(&b) != nullptr; };
      f.get = [member](const Behaviour& b) -> FieldValue {
        const M& h = static_cast<const T&>(b).*member;
        return BehaviourRef(h.anchor(), h.get());
      };
      f.set = [member](Behaviour& b, FieldValue v) {
        static_cast<T&>(b).*member = std::get<BehaviourRef>(v).template as<U>();
      };
    } else if constexpr (detail::IsBehaviourHandleList<M>::value) {
      using U = typename detail::IsBehaviourHandleList<M>::Target;
      f.kind = FieldKind::ComponentList;
      f.accepts = [](const Behaviour& b) { return dynamic_cast<const U*>(&b) != nullptr; };
      f.get = [member](const Behaviour& b) -> FieldValue {
        std::vector<BehaviourRef> out;
        for (auto& h : static_cast<const T&>(b).*member) out.emplace_back(h.anchor(), h.get());
        return out;
      };
      f.set = [member](Behaviour& b, FieldValue v) {
        auto& dst = static_cast<T&>(b).*member;
        dst.clear();
        for (auto& h : std::get<std::vector<BehaviourRef>>(v)) dst.push_back(h.template as<U>());
      };
    } else if constexpr (detail::IsSetting<M>::value) {
      using V = typename M::value_type;
      f.kind = detail::FieldTraits<V>::kind;
      f.get = [member](const Behaviour& b) -> FieldValue { return (static_cast<const T&>(b).*member).get(); };
      f.set = [member](Behaviour& b, FieldValue v) { static_cast<T&>(b).*member = std::get<V>(std::move(v)); };
    } else {
      f.kind = detail::FieldTraits<M>::kind;
      f.get = [member](const Behaviour& b) -> FieldValue { return static_cast<const T&>(b).*member; };
      f.set = [member](Behaviour& b, FieldValue v) { static_cast<T&>(b).*member = std::get<M>(std::move(v)); };
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // Requires the list field registered last to hold at least `n` set entries in scene data.
  // The field just added names an asset that `check` finds (see FieldInfo::checkAsset).
  TypeBuilder& asset(std::function<std::string(const std::string&, const std::filesystem::path&)> check) {
    info_.fields.back().checkAsset = std::move(check);
    return *this;
  }

  // The string field just added takes only these values (check-scenes and every load refuse others).
  TypeBuilder& oneOf(std::vector<std::string> values) {
    info_.fields.back().choices = std::move(values);
    return *this;
  }

  TypeBuilder& atLeast(std::size_t n, std::string why) {
    info_.fields.back().minCount = n;
    info_.fields.back().minCountWhy = std::move(why);
    return *this;
  }

  template <class R, class... A>
  TypeBuilder& op(const std::string& name, R (T::*fn)(A...)) {
    static_assert(sizeof...(A) <= 1, "bindable operations take at most one argument");
    OperationInfo o;
    o.name = name;
    if constexpr (sizeof...(A) == 0) {
      o.arg = ArgKind::None;
      o.invoke = [fn](Behaviour& b, const Arg&) { call(b, [&](T& t) { return (t.*fn)(); }); };
    } else {
      o.arg = (detail::argKindOf<A>(), ...);
      o.invoke = [fn](Behaviour& b, const Arg& a) { call(b, [&](T& t) { return (t.*fn)(detail::argAs<A>(a)...); }); };
    }
    info_.operations.push_back(std::move(o));
    return *this;
  }

 private:
  // An operation that returns a Routine is a timed sequence: invoking it starts the routine.
  template <class F>
  static void call(Behaviour& b, F&& f) {
    T& t = static_cast<T&>(b);
    using R = decltype(f(t));
    if constexpr (std::is_same_v<R, Routine>) {
      b.startRoutine(f(t));
    } else {
      (void)f(t);
    }
  }

  TypeInfo& info_;
};

// Every behaviour type by name: what scene files, event lists and scripts refer to.
class TypeRegistry {
 public:
  TypeRegistry();

  template <class T>
  TypeBuilder<T> add(const std::string& name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = std::type_index(typeid(T));
    info->create = [] { return std::unique_ptr<Behaviour>(std::make_unique<T>()); };
    TypeInfo& ref = *info;
    insert(std::move(info));
    return TypeBuilder<T>(ref);
  }

  // Behaviour types only.
  const TypeInfo* find(const std::string& name) const;
  const TypeInfo* find(std::type_index type) const;
  std::vector<const TypeInfo*> all() const;
  // What an event or a script call may name: a behaviour type, or "GameObject" (SetActive on the object).
  const TypeInfo* findCallable(const std::string& name) const;

 private:
  // Adds the fields every behaviour has ("enabled") and files the type.
  void insert(std::unique_ptr<TypeInfo> info);
  std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
  std::map<std::type_index, const TypeInfo*> byType_;
  TypeInfo objectType_;
};

}  // namespace engine
