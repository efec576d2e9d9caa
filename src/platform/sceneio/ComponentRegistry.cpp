/*
 * Keeps a table from class name to factory and operations, and dispatches calls by name.
 * Registration comes first: AddFactory creates an entry, and AddOp only extends one. A loader can
 * check names and argument kinds through Has and FindOperation before anything runs; Call checks
 * them again on the live component and reports a mismatch by returning false.
 */
#include "platform/sceneio/ComponentRegistry.hpp"

#include <stdexcept>

#include "platform/core/SceneObject.hpp"

namespace rb {

// A second registration under the same name replaces the factory and keeps the operations already
// added.
void ComponentRegistry::AddFactory(std::string typeName, Factory factory) {
    types_[std::move(typeName)].factory = std::move(factory);
}

void ComponentRegistry::AddOp(std::string_view typeName, std::string name, ArgKind kind,
                              Operation fn) {
    auto it = types_.find(typeName);
    if (it == types_.end()) throw std::logic_error("register the class before its operations");
    it->second.ops[std::move(name)] = OpEntry{kind, std::move(fn)};
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) const {
    auto it = types_.find(typeName);
    if (it == types_.end() || !it->second.factory) return nullptr;
    return it->second.factory();
}

bool ComponentRegistry::Has(std::string_view typeName) const {
    return types_.count(typeName) > 0;
}

std::vector<std::string> ComponentRegistry::TypeNames() const {
    std::vector<std::string> out;
    for (auto& [name, e] : types_) out.push_back(name);
    return out;
}

bool ComponentRegistry::FindOperation(std::string_view typeName, std::string_view op,
                                      ArgKind* argKind) const {
    auto it = types_.find(typeName);
    if (it == types_.end()) return false;
    auto oit = it->second.ops.find(op);
    if (oit == it->second.ops.end()) return false;
    if (argKind) *argKind = oit->second.kind;
    return true;
}

bool ComponentRegistry::Call(Component& component, std::string_view op,
                             const OperationArg& arg) const {
    // The component's own TypeName picks the entry, and it has to match the T::kTypeName used at
    // registration: the stored function casts to T without a check.
    auto it = types_.find(std::string_view(component.TypeName()));
    if (it == types_.end()) return false;
    auto oit = it->second.ops.find(op);
    if (oit == it->second.ops.end()) return false;
    const OpEntry& e = oit->second;
    bool ok = false;
    switch (e.kind) {
        case ArgKind::None:
            ok = true;
            break;
        case ArgKind::Bool:
            ok = std::holds_alternative<bool>(arg);
            break;
        case ArgKind::Int:
            ok = std::holds_alternative<int>(arg);
            break;
        case ArgKind::Float:
            ok = std::holds_alternative<float>(arg);
            break;
        case ArgKind::String:
            ok = std::holds_alternative<std::string>(arg);
            break;
        case ArgKind::Object:
            ok = std::holds_alternative<Ref<SceneObject>>(arg);
            break;
    }
    // The stored function reads its argument with std::get, which throws on another alternative,
    // so a mismatch stops here. Nothing is converted: an int does not pass for a Float operation.
    if (!ok) return false;
    e.fn(component, arg);
    return true;
}

}  // namespace rb
