#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class SceneObject;
class Component;
class FieldVisitor;

/// What a component demands of one of its scene-set fields; checked when a scene loads.
struct FieldRule {
    /// The field must be present in the scene file (a reference must also resolve).
    bool required = false;
    /// Lists: the scene must provide at least this many elements.
    std::size_t minCount = 0;
    /// Lists of references: every element must resolve to a live target.
    bool noNullElements = false;
};

/// The argument of a scene-bound operation call: none, a bool, an int, a float, a string or an
/// object reference.
using OperationArg = std::variant<std::monostate, bool, int, float, std::string, Ref<SceneObject>>;

/// A click binding set in the scene: call `operation` of the component of class `component` on
/// `target`, with an optional argument. An empty `component` means the object itself; its
/// operation "SetActive" takes a bool.
struct ClickBinding {
    Ref<SceneObject> target;
    std::string component;
    std::string operation;
    OperationArg argument;
};

/// Static facts about a typed reference field, so a loader can resolve and check it.
struct RefType {
    /// Class name expected ("SceneObject" for object references).
    const char* typeName = "SceneObject";
    /// True when the reference names a scene object rather than a component.
    bool isObject = true;
    /// True when target is of the referenced class.
    bool (*accepts)(const Object* target) = nullptr;
};

/// Type-erased access to a std::vector field, element by element.
class ListField {
  public:
    virtual ~ListField() = default;
    virtual std::size_t Size() const = 0;
    virtual void Resize(std::size_t n) = 0;
    /// Visits element i as if it were a field called name (e.g. "[3]").
    virtual void VisitElement(std::size_t i, const char* name, FieldVisitor& v) = 0;
    /// For reference lists, the reference of element i; otherwise nullptr.
    virtual RefBase* RefAt(std::size_t i) = 0;
};

/// Walks the scene-set fields of a component. Each component class lists its fields once in
/// `VisitFields`, with `v.Field("name", member, rule)`; loaders, clone remapping and validation
/// all go through that one list.
class FieldVisitor {
  public:
    virtual ~FieldVisitor() = default;

    virtual void Value(const char* name, bool& v, const FieldRule& rule) = 0;
    virtual void Value(const char* name, int& v, const FieldRule& rule) = 0;
    virtual void Value(const char* name, float& v, const FieldRule& rule) = 0;
    virtual void Value(const char* name, std::string& v, const FieldRule& rule) = 0;
    virtual void Value(const char* name, Vec3& v, const FieldRule& rule) = 0;
    virtual void Value(const char* name, Color& v, const FieldRule& rule) = 0;
    /// Rotations are written in files as Euler angles in degrees.
    virtual void Value(const char* name, Quat& v, const FieldRule& rule) = 0;
    virtual void Value(const char* name, ClickBinding& v, const FieldRule& rule) = 0;
    virtual void Reference(const char* name, RefBase& ref, const RefType& type,
                           const FieldRule& rule) = 0;
    virtual void List(const char* name, ListField& list, const FieldRule& rule) = 0;

    /// Front door used by components: dispatches on the member's type.
    template <class T>
    void Field(const char* name, T& member, const FieldRule& rule = {});
};

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

template <class T>
RefType RefTypeOf();

template <class E>
class VectorList final : public ListField {
  public:
    explicit VectorList(std::vector<E>& v) : v_(v) {}
    std::size_t Size() const override { return v_.size(); }
    void Resize(std::size_t n) override { v_.resize(n); }
    void VisitElement(std::size_t i, const char* name, FieldVisitor& visitor) override {
        if constexpr (std::is_same_v<E, bool>) {
            bool b = v_[i];
            visitor.Field(name, b);
            v_[i] = b;
        } else {
            visitor.Field(name, v_[i]);
        }
    }
    RefBase* RefAt(std::size_t i) override {
        if constexpr (IsRef<E>::value)
            return &v_[i];
        else
            return nullptr;
    }

  private:
    std::vector<E>& v_;
};

}  // namespace detail

template <class T>
void FieldVisitor::Field(const char* name, T& member, const FieldRule& rule) {
    if constexpr (detail::IsRef<T>::value) {
        Reference(name, member, detail::RefTypeOf<typename detail::IsRef<T>::Target>(), rule);
    } else if constexpr (detail::IsVector<T>::value) {
        detail::VectorList<typename detail::IsVector<T>::Element> list(member);
        List(name, list, rule);
    } else {
        Value(name, member, rule);
    }
}

}  // namespace rb
