#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/core/Fields.hpp"
#include "platform/sceneio/SceneBuilder.hpp"

namespace rb::sceneio {

/// Sets a component's references once the load's objects exist, from the targets FieldReader
/// resolved (keyed by the same field paths). Values are left as FieldReader set them; a
/// reference the file did not mention keeps the component's default.
class FieldBinder final : public FieldVisitor {
  public:
    /// refs must outlive the binder.
    explicit FieldBinder(const std::map<std::string, RefTarget>& refs) : refs_(refs) {}

    /// FieldVisitor: values are skipped; references, binding targets and object arguments set.

    void Value(const char* name, bool&, const FieldRule&) override { KeyFor(name); }
    void Value(const char* name, int&, const FieldRule&) override { KeyFor(name); }
    void Value(const char* name, float&, const FieldRule&) override { KeyFor(name); }
    void Value(const char* name, std::string&, const FieldRule&) override { KeyFor(name); }
    void Value(const char* name, Vec3&, const FieldRule&) override { KeyFor(name); }
    void Value(const char* name, Color&, const FieldRule&) override { KeyFor(name); }
    void Value(const char* name, Quat&, const FieldRule&) override { KeyFor(name); }
    void Value(const char* name, ClickBinding& b, const FieldRule&) override;
    void Reference(const char* name, RefBase& ref, const RefType&, const FieldRule&) override;
    void List(const char* name, ListField& list, const FieldRule&) override;

  private:
    std::string KeyFor(const char* name);
    void Bind(RefBase& ref, const std::string& key);

    const std::map<std::string, RefTarget>& refs_;
    std::optional<std::string> element_;
};

}  // namespace rb::sceneio
