/*
 * Reads the JSON values of one component into its instance and reports each problem with the file
 * and JSON pointer where it sits. Read lets the component visit its own fields; each visit goes
 * through Take, which finds the JSON for that field or for the current list element. Plain values
 * are written at once, but references are only resolved and stored in component_.refs under the
 * field's key, for FieldBinder to set later. Problems go to the builder rather than being thrown,
 * so one load can report many of them.
 */
#include "platform/sceneio/FieldReader.hpp"

#include <algorithm>
#include <exception>

#include "platform/core/SceneObject.hpp"
#include "platform/sceneio/JsonText.hpp"
#include "platform/sceneio/JsonValues.hpp"

namespace rb::sceneio {
using nlohmann::json;

namespace {

// The words complete the sentence built in ReadBindingArgument: "expected a float argument for
// ...".
const char* KindName(ComponentRegistry::ArgKind kind) {
    switch (kind) {
        case ComponentRegistry::ArgKind::None:
            return "no argument";
        case ComponentRegistry::ArgKind::Bool:
            return "a bool";
        case ComponentRegistry::ArgKind::Int:
            return "an int";
        case ComponentRegistry::ArgKind::Float:
            return "a float";
        case ComponentRegistry::ArgKind::String:
            return "a string";
        case ComponentRegistry::ArgKind::Object:
            return "an object path";
    }
    return "an argument";
}

// Adds to the error text that the three numbers are angles, since the plain vector message would
// not tell. On failure out stays as it was.
bool ToQuat(const json& j, Quat& out, std::string& error) {
    Vec3 euler;
    if (!JsonValues::ToVec3(j, euler, error)) {
        error += " (Euler angles in degrees)";
        return false;
    }
    out = Quat::Euler(euler);
    return true;
}

}  // namespace

FieldReader::FieldReader(SceneBuilder& builder, BlueprintComponent& component)
    : builder_(builder), component_(component) {}

// Works in two passes: visiting the fields sets the values and collects their names in listed_,
// then the names in the file are compared with that list.
void FieldReader::Read() {
    try {
        component_.instance->VisitFields(*this);
    } catch (const std::exception& e) {
        builder_.Error(component_.file, component_.pointer,
                       "class " + JsonText::Quoted(component_.type) +
                           " failed to list its fields: " + e.what());
        // A visit cut short leaves listed_ incomplete, and the check below would then call valid
        // fields unknown.
        return;
    }
    // Only a finished visit tells which names exist, so a misspelt name is found here and not
    // while reading. The message lists the names the class does accept.
    for (const auto& [fieldName, f] : component_.fields) {
        if (std::find(listed_.begin(), listed_.end(), f.name) != listed_.end()) continue;
        std::string known;
        for (const std::string& n : listed_) known += (known.empty() ? "" : ", ") + n;
        builder_.Error(f.file, f.pointer,
                       "unknown field " + JsonText::Quoted(f.name) + " of class " +
                           JsonText::Quoted(component_.type) +
                           (known.empty() ? " (it has no scene-set fields)"
                                          : " (expected one of: " + known + ")"));
    }
}

// Gives the JSON that the visitor call at hand should read. Inside a list that is the element
// prepared by List, and the name is ignored; otherwise it is the component's field of that name.
// An empty result means the file does not set the field, so the caller keeps the default.
std::optional<FieldReader::Cursor> FieldReader::Take(const char* name, const FieldRule& rule,
                                                     const char* what) {
    if (element_) {
        // The element is handed out once. If it stayed set, the next named field would read this
        // element again instead of its own value.
        Cursor c = std::move(*element_);
        element_.reset();
        return c;
    }
    // The name is noted even when the file lacks the field, because the list of expected names in
    // Read has to be complete.
    listed_.emplace_back(name);
    if (auto it = component_.fields.find(std::string_view(name)); it != component_.fields.end()) {
        const FieldSource& f = it->second;
        return Cursor{f.value, f.file, f.pointer, name, f.context, false};
    }
    if (rule.required)
        builder_.Error(component_.file, component_.pointer,
                       "missing required field " + JsonText::Quoted(name) + " (" + what +
                           ") of class " + JsonText::Quoted(component_.type));
    return std::nullopt;
}

void FieldReader::Fail(const Cursor& at, const std::string& message) {
    builder_.Error(at.file, at.pointer, message);
}

// Points at a key inside the value. The key can come straight from the file, as with unknown keys,
// so it is escaped before it becomes a step of the slash-separated pointer.
void FieldReader::Fail(const Cursor& at, const char* key, const std::string& message) {
    builder_.Error(at.file, at.pointer + "/" + JsonText::EscapeKey(key), message);
}

// Converts into a copy and assigns only on success, so a value of the wrong kind is reported and
// the field keeps its default, with no half-written state.
template <class T, class F>
void FieldReader::Simple(const char* name, T& v, const FieldRule& rule, const char* what,
                         F convert) {
    std::optional<Cursor> c = Take(name, rule, what);
    if (!c) return;
    std::string error;
    T value = v;
    if (!convert(*c->value, value, error)) {
        Fail(*c, error);
        return;
    }
    v = std::move(value);
}

void FieldReader::Value(const char* name, bool& v, const FieldRule& rule) {
    Simple(name, v, rule, "true or false", JsonValues::ToBool);
}
void FieldReader::Value(const char* name, int& v, const FieldRule& rule) {
    Simple(name, v, rule, "an integer", JsonValues::ToInt);
}
void FieldReader::Value(const char* name, float& v, const FieldRule& rule) {
    Simple(name, v, rule, "a number", JsonValues::ToFloat);
}
void FieldReader::Value(const char* name, std::string& v, const FieldRule& rule) {
    Simple(name, v, rule, "a string", JsonValues::ToString);
}
void FieldReader::Value(const char* name, Vec3& v, const FieldRule& rule) {
    Simple(name, v, rule, "[x, y, z]", JsonValues::ToVec3);
}
void FieldReader::Value(const char* name, Color& v, const FieldRule& rule) {
    Simple(name, v, rule, "a colour", JsonValues::ToColor);
}
void FieldReader::Value(const char* name, Quat& v, const FieldRule& rule) {
    Simple(name, v, rule, "Euler angles", ToQuat);
}

// Checks and resolves a reference without touching the reference itself, which is why that
// parameter has no name. An object reference is a path string; a component reference is an object
// with "path" and an optional "type". Each early return after an error stores no target, so
// FieldBinder leaves the default in place.
void FieldReader::Reference(const char* name, RefBase&, const RefType& type,
                            const FieldRule& rule) {
    std::optional<Cursor> c =
        Take(name, rule, type.isObject ? "an object path" : "a component reference");
    if (!c) return;
    const json& j = *c->value;
    const std::string typeName = type.typeName;
    const std::string target = type.isObject ? "an object" : "a " + JsonText::Quoted(typeName);
    // An explicit null differs from an absent field: it stores an empty target, which FieldBinder
    // applies over the default. That happens also when null is reported as an error. For a list
    // element, the ban on nulls comes from the rule of the surrounding list.
    if (j.is_null()) {
        if (rule.required)
            Fail(*c, "expected a reference to " + target + ", got null (the field is required)");
        else if (c->element && listRule_ && listRule_->noNullElements)
            Fail(*c, "expected a reference to " + target +
                         ", got null (the list allows no null elements)");
        component_.refs[c->key] = {};
        return;
    }
    if (type.isObject) {
        if (!j.is_string()) {
            Fail(*c, "expected an object path (a string) or null, got " + JsonValues::Describe(j));
            return;
        }
        if (BlueprintNode* node =
                builder_.Resolve(c->context, j.get_ref<const std::string&>(), c->file, c->pointer))
            component_.refs[c->key] = {node, nullptr};
        return;
    }
    if (!j.is_object()) {
        Fail(*c, "expected a component reference {\"path\": \"...\", \"type\": \"" + typeName +
                     "\"} or null, got " + JsonValues::Describe(j));
        return;
    }
    // An unknown key is reported without stopping, so errors in the path or type still show up in
    // the same load.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "path" && it.key() != "type")
            Fail(*c, it.key().c_str(),
                 "unknown key " + JsonText::Quoted(it.key()) + " (expected one of: path, type)");
    auto pathIt = j.find("path");
    if (pathIt == j.end() || !pathIt->is_string()) {
        Fail(*c, pathIt == j.end()
                     ? "missing key \"path\" (the object holding the component)"
                     : "expected an object path (a string), got " + JsonValues::Describe(*pathIt));
        return;
    }
    // Without "type", the first component the field accepts is taken. With it, the class name has
    // to match exactly, which lets the file choose between several components that would fit.
    std::string wanted;
    bool typed = false;
    if (auto t = j.find("type"); t != j.end()) {
        std::string error;
        if (!JsonValues::ToString(*t, wanted, error)) {
            Fail(*c, "type", "expected a class name (a string), got " + JsonValues::Describe(*t));
            return;
        }
        typed = true;
    }
    BlueprintNode* node = builder_.Resolve(c->context, pathIt->get_ref<const std::string&>(),
                                           c->file, c->pointer + "/path");
    // A placeholder ends the search quietly: its components are not examined, so no missing
    // component is reported for it.
    if (!node || node->placeholder) return;
    Component* found = nullptr;
    for (auto& comp : node->components) {
        if (!comp->instance) continue;
        if (typed) {
            if (comp->type != wanted) continue;
            // If the file asks for a Camera where the field takes a ParticleRope, and the object
            // has a Camera, the error names the wrong class instead of claiming that the component
            // is missing.
            if (!type.accepts(comp->instance.get())) {
                Fail(*c, "type",
                     "expected a " + JsonText::Quoted(typeName) + " (or a subclass), got class " +
                         JsonText::Quoted(wanted));
                return;
            }
        } else if (!type.accepts(comp->instance.get())) {
            continue;
        }
        found = comp->instance.get();
        break;
    }
    if (!found) {
        Fail(*c,
             "object " + JsonText::Quoted(SceneBuilder::PathOf(*node)) + " has no component " +
                 (typed ? JsonText::Quoted(wanted) : "that is a " + JsonText::Quoted(typeName)));
        return;
    }
    // The first slot is null because FieldBinder takes the object whenever one is set, and the
    // component only otherwise.
    component_.refs[c->key] = {nullptr, found};
}

// Sizes the list to the JSON array and visits its elements one by one, passing each through
// element_ to the nested Value, Reference or List call.
void FieldReader::List(const char* name, ListField& list, const FieldRule& rule) {
    std::optional<Cursor> c = Take(name, rule, "a list");
    if (!c) {
        // Take has already reported a required field, so this covers only an optional list that
        // must not be short when left out.
        if (!rule.required && rule.minCount > 0 && !element_)
            builder_.Error(component_.file, component_.pointer,
                           "missing field " + JsonText::Quoted(name) + " (a list of at least " +
                               std::to_string(rule.minCount) + " elements) of class " +
                               JsonText::Quoted(component_.type));
        return;
    }
    const json& j = *c->value;
    if (!j.is_array()) {
        Fail(*c, "expected an array, got " + JsonValues::Describe(j));
        return;
    }
    // A short list is reported but still read, so that errors in its elements are reported too.
    if (j.size() < rule.minCount)
        Fail(*c, "expected at least " + std::to_string(rule.minCount) + " elements, got " +
                     std::to_string(j.size()));
    list.Resize(j.size());
    // The outer rule is put back at the end, because a list inside a list would otherwise leave
    // its own rule in force for the remaining outer elements.
    const FieldRule* outer = listRule_;
    listRule_ = &rule;
    for (std::size_t i = 0; i < j.size(); ++i) {
        std::string index = std::to_string(i);
        // Element 1 of targets gets the key targets/1, the same path FieldBinder builds, and its
        // pointer ends in /1 so that errors name the exact element.
        element_ = Cursor{&j[i],      c->file, c->pointer + "/" + index, c->key + "/" + index,
                          c->context, true};
        list.VisitElement(i, "", *this);
        // Clears the cursor if the element's visit took nothing; otherwise the next named field
        // would receive it.
        element_.reset();
    }
    listRule_ = outer;
}

// Fills a local binding and moves it into v only at the end, so an early return leaves v
// unchanged. Some errors return at once because later checks depend on the part that failed;
// others, such as a missing target, are reported while reading goes on.
void FieldReader::Value(const char* name, ClickBinding& v, const FieldRule& rule) {
    std::optional<Cursor> c = Take(name, rule, "a click binding");
    if (!c) return;
    const json& j = *c->value;
    if (!j.is_object()) {
        Fail(*c, "expected a click binding {\"target\": ..., \"operation\": ...}, got " +
                     JsonValues::Describe(j));
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "component" && it.key() != "operation" &&
            it.key() != "argument")
            Fail(*c, it.key().c_str(),
                 "unknown key " + JsonText::Quoted(it.key()) +
                     " (expected one of: target, component, operation, argument)");
    ClickBinding b;
    BlueprintNode* node = nullptr;
    if (auto t = j.find("target"); t == j.end()) {
        Fail(*c, "missing key \"target\" (the object the binding acts on)");
    } else if (!t->is_string()) {
        Fail(*c, "target", "expected an object path (a string), got " + JsonValues::Describe(*t));
    } else {
        node = builder_.Resolve(c->context, t->get_ref<const std::string&>(), c->file,
                                c->pointer + "/target");
        // The target is stored under its own sub-key, because the object can be set on the binding
        // only after it is built.
        if (node) component_.refs[c->key + "/target"] = {node, nullptr};
    }
    std::string error;
    if (auto comp = j.find("component"); comp != j.end())
        if (!JsonValues::ToString(*comp, b.component, error)) {
            Fail(*c, "component", error);
            return;
        }
    auto op = j.find("operation");
    if (op == j.end()) {
        Fail(*c, "missing key \"operation\" (the operation the click calls)");
        return;
    }
    if (!JsonValues::ToString(*op, b.operation, error)) {
        Fail(*c, "operation", error);
        return;
    }
    // With no component, or an empty name, the binding acts on the object itself. SetActive is
    // then the one operation accepted, and it is checked here because it is not looked up in the
    // registry.
    if (b.component.empty()) {
        if (b.operation != "SetActive") {
            Fail(*c, "operation",
                 "expected \"SetActive\" (the one operation of an object itself) or a "
                 "\"component\", got " +
                     JsonText::Quoted(b.operation));
            return;
        }
        auto arg = j.find("argument");
        if (arg == j.end() || !arg->is_boolean()) {
            std::string msg = "expected a bool argument for SetActive";
            // A missing argument is reported at the binding, since there is no argument key to
            // point at; a wrong one is reported at the key itself.
            if (arg == j.end())
                Fail(*c, msg + ", got none");
            else
                Fail(*c, "argument", msg + ", got " + JsonValues::Describe(*arg));
            return;
        }
        b.argument = arg->get<bool>();
        v = std::move(b);
        return;
    }
    const ComponentRegistry& registry = builder_.Registry();
    if (!registry.Has(b.component)) {
        Fail(*c, "component",
             "unknown class " + JsonText::Quoted(b.component) + " (not a registered component)");
        return;
    }
    // This check needs a target that resolved to a real node. The result does not stop the
    // reading, because the operation can still be checked against the class alone.
    if (node && !node->placeholder &&
        std::none_of(node->components.begin(), node->components.end(),
                     [&](const auto& comp) { return comp->type == b.component; }))
        Fail(*c, "component",
             "object " + JsonText::Quoted(SceneBuilder::PathOf(*node)) + " has no component " +
                 JsonText::Quoted(b.component));
    // FindOperation also delivers the argument kind, which decides how the JSON argument is read
    // below.
    ComponentRegistry::ArgKind kind = ComponentRegistry::ArgKind::None;
    if (!registry.FindOperation(b.component, b.operation, &kind)) {
        Fail(*c, "operation",
             "class " + JsonText::Quoted(b.component) + " has no bindable operation " +
                 JsonText::Quoted(b.operation));
        return;
    }
    ReadBindingArgument(*c, b, kind);
    v = std::move(b);
}

// Reads the argument in the kind the operation was registered with. Errors are reported but not
// returned, so the caller stores the binding in either case.
void FieldReader::ReadBindingArgument(const Cursor& c, ClickBinding& b,
                                      ComponentRegistry::ArgKind kind) {
    using Kind = ComponentRegistry::ArgKind;
    const json& j = *c.value;
    auto arg = j.find("argument");
    const std::string expected = std::string("expected ") + KindName(kind) + " argument for " +
                                 JsonText::Quoted(b.component + "." + b.operation);
    if (kind == Kind::None) {
        // For an operation without an argument, a null counts the same as leaving the key out.
        if (arg != j.end() && !arg->is_null())
            Fail(c, "argument",
                 JsonText::Quoted(b.component + "." + b.operation) + " takes no argument, got " +
                     JsonValues::Describe(*arg));
        return;
    }
    if (arg == j.end()) {
        Fail(c, expected + ", got none");
        return;
    }
    std::string error;
    bool ok = true;
    // Each case sets b.argument even if the conversion fails, so it holds the alternative that
    // ComponentRegistry::Call expects for this kind.
    switch (kind) {
        case Kind::Bool: {
            bool v = false;
            ok = JsonValues::ToBool(*arg, v, error);
            b.argument = v;
            break;
        }
        case Kind::Int: {
            int v = 0;
            ok = JsonValues::ToInt(*arg, v, error);
            b.argument = v;
            break;
        }
        case Kind::Float: {
            float v = 0;
            ok = JsonValues::ToFloat(*arg, v, error);
            b.argument = v;
            break;
        }
        case Kind::String: {
            std::string v;
            ok = JsonValues::ToString(*arg, v, error);
            b.argument = std::move(v);
            break;
        }
        case Kind::Object: {
            // The empty reference has to be stored first: FieldBinder fills the argument only if
            // it finds this alternative in it. With a JSON null it simply stays empty.
            b.argument = Ref<SceneObject>{};
            if (arg->is_null()) break;
            if (!arg->is_string()) {
                ok = false;
                break;
            }
            // Only the node is known at this point, so it goes into refs under the key with
            // /argument, where FieldBinder looks it up.
            if (BlueprintNode* node = builder_.Resolve(
                    c.context, arg->get_ref<const std::string&>(), c.file, c.pointer + "/argument"))
                component_.refs[c.key + "/argument"] = {node, nullptr};
            break;
        }
        case Kind::None:
            break;
    }
    // One message serves the failed conversions and names the operation, as in "expected a float
    // argument for FluidEmitter.SetEmissionSpeed, got ..."; the converter's own error text is not
    // used.
    if (!ok) Fail(c, "argument", expected + ", got " + JsonValues::Describe(*arg));
}

}  // namespace rb::sceneio
