#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Fields.hpp"
#include "platform/sceneio/SceneBuilder.hpp"

namespace rb::sceneio {

/// Reads one component's field values from the file into its instance through VisitFields,
/// checking each value's form and each FieldRule, resolving references (kept in the component's
/// refs for FieldBinder) and checking click bindings against the registry. Fields the class does
/// not list are reported as unknown.
class FieldReader final : public FieldVisitor {
  public:
    /// Reads into component.instance; both must outlive the reader.
    FieldReader(SceneBuilder& builder, BlueprintComponent& component);

    /// Visits the instance's fields and reports every problem to the builder.
    void Read();

    /// FieldVisitor: each reads the named field (or the current list element) from the file.

    void Value(const char* name, bool& v, const FieldRule& rule) override;
    void Value(const char* name, int& v, const FieldRule& rule) override;
    void Value(const char* name, float& v, const FieldRule& rule) override;
    void Value(const char* name, std::string& v, const FieldRule& rule) override;
    void Value(const char* name, Vec3& v, const FieldRule& rule) override;
    void Value(const char* name, Color& v, const FieldRule& rule) override;
    void Value(const char* name, Quat& v, const FieldRule& rule) override;
    void Value(const char* name, ClickBinding& v, const FieldRule& rule) override;
    void Reference(const char* name, RefBase& ref, const RefType& type,
                   const FieldRule& rule) override;
    void List(const char* name, ListField& list, const FieldRule& rule) override;

  private:
    /// The value being read: a field of the component or an element of a list field.
    struct Cursor {
        const nlohmann::json* value = nullptr;
        int file = 0;
        std::string pointer;
        std::string key;  // field path for FieldBinder ("items/2")
        BlueprintNode* context = nullptr;
        bool element = false;
    };

    /// The value for name, or nothing when the file does not set it (a missing required field
    /// is reported).
    std::optional<Cursor> Take(const char* name, const FieldRule& rule, const char* what);
    void Fail(const Cursor& at, const std::string& message);
    void Fail(const Cursor& at, const char* key, const std::string& message);
    template <class T, class F>
    void Simple(const char* name, T& v, const FieldRule& rule, const char* what, F convert);
    void ReadBindingArgument(const Cursor& c, ClickBinding& b, ComponentRegistry::ArgKind kind);

    SceneBuilder& builder_;
    BlueprintComponent& component_;
    std::optional<Cursor> element_;
    const FieldRule* listRule_ = nullptr;
    std::vector<std::string> listed_;
};

}  // namespace rb::sceneio
