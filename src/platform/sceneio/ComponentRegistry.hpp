#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Fields.hpp"

namespace rb {

/// The table of component classes a scene file may name: how to make each one, and the
/// operations a click binding may call on it. The composition root fills one registry at start;
/// it is read-only afterwards and may be shared by any number of scenes.
class ComponentRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using Operation = std::function<void(Component&, const OperationArg&)>;

    /// The kind of argument an operation takes.
    enum class ArgKind { None, Bool, Int, Float, String, Object };

    /// Registers component class T under T::kTypeName.
    template <class T>
    void Add() {
        AddFactory(T::kTypeName, [] { return std::make_unique<T>(); });
    }
    void AddFactory(std::string typeName, Factory factory);

    /// Registers a bindable operation of T without an argument, or with one bool, int, float,
    /// string or object argument.
    template <class T>
    void AddOperation(std::string name, void (T::*method)());
    template <class T, class A>
    void AddOperation(std::string name, void (T::*method)(A));

    /// A new default instance of the class, or nullptr if unknown.
    std::unique_ptr<Component> Create(std::string_view typeName) const;
    bool Has(std::string_view typeName) const;
    /// Registered class names, sorted.
    std::vector<std::string> TypeNames() const;

    /// True if the class has the operation; argKind receives its argument kind.
    bool FindOperation(std::string_view typeName, std::string_view op, ArgKind* argKind) const;
    /// Calls the operation on component. Returns false (and calls nothing) when the class has no
    /// such operation or the argument is of the wrong kind.
    bool Call(Component& component, std::string_view op, const OperationArg& arg) const;

  private:
    struct OpEntry {
        ArgKind kind = ArgKind::None;
        Operation fn;
    };
    struct TypeEntry {
        Factory factory;
        std::map<std::string, OpEntry, std::less<>> ops;
    };
    void AddOp(std::string_view typeName, std::string name, ArgKind kind, Operation fn);
    template <class A>
    static constexpr ArgKind KindOf();
    std::map<std::string, TypeEntry, std::less<>> types_;
};

template <class A>
constexpr ComponentRegistry::ArgKind ComponentRegistry::KindOf() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, int>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string>)
        return ArgKind::String;
    else {
        static_assert(std::is_same_v<D, SceneObject*>, "unsupported operation argument");
        return ArgKind::Object;
    }
}

template <class T>
void ComponentRegistry::AddOperation(std::string name, void (T::*method)()) {
    AddOp(T::kTypeName, std::move(name), ArgKind::None,
          [method](Component& c, const OperationArg&) { (static_cast<T&>(c).*method)(); });
}

template <class T, class A>
void ComponentRegistry::AddOperation(std::string name, void (T::*method)(A)) {
    constexpr ArgKind kind = KindOf<A>();
    AddOp(T::kTypeName, std::move(name), kind, [method](Component& c, const OperationArg& arg) {
        using D = std::decay_t<A>;
        if constexpr (std::is_same_v<D, SceneObject*>) {
            (static_cast<T&>(c).*method)(std::get<Ref<SceneObject>>(arg).Get());
        } else {
            (static_cast<T&>(c).*method)(std::get<D>(arg));
        }
    });
}

}  // namespace rb
