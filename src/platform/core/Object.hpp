#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace rb {

/// Base of everything a scene owns (objects and components). It carries an identity token whose
/// lifetime equals the instance's, so references can tell when their target is gone. Copying an
/// Object gives the copy a new identity.
class Object {
  public:
    Object() : life_(std::make_shared<char>(0)) {}
    Object(const Object&) : life_(std::make_shared<char>(0)) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    /// The identity token; a weak pointer to it expires when this instance is freed.
    const std::shared_ptr<char>& Life() const { return life_; }

  private:
    std::shared_ptr<char> life_;
};

/// Thrown when code uses a reference whose target was destroyed or never set.
class MissingReference : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Untyped non-owning reference to an Object that detects destruction of its target.
class RefBase {
  public:
    RefBase() = default;
    explicit RefBase(Object* target) { Set(target); }

    /// Points at target (nullptr clears).
    void Set(Object* target) {
        ptr_ = target;
        life_ = target ? std::weak_ptr<char>(target->Life()) : std::weak_ptr<char>();
    }
    void Reset() { Set(nullptr); }
    /// The target, or nullptr when unset or destroyed.
    Object* Raw() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
    /// True when a target was set and has since been destroyed.
    bool IsStale() const { return ptr_ && life_.expired(); }

  private:
    Object* ptr_ = nullptr;
    std::weak_ptr<char> life_;
};

/// Typed non-owning reference to a scene object or a component. Reads as null once the target
/// is destroyed; `->` on a null reference throws MissingReference (a scene fault, which the frame
/// loop reports on the error log without stopping the game).
template <class T>
class Ref : public RefBase {
  public:
    Ref() = default;
    Ref(T* target) : RefBase(target) {}  // NOLINT: implicit from pointer is the point
    T* Get() const { return static_cast<T*>(Raw()); }
    T* operator->() const {
        T* p = Get();
        if (!p) throw MissingReference("missing reference");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
};

}  // namespace rb
