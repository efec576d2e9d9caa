/*
 * Walks a component's fields after FieldReader has done so, and points the references at the
 * targets found for them. Both visitors have to form the same key for a field, such as targets/2
 * for a list element or onClick/target for a binding, because the key is what links them.
 */
#include "platform/sceneio/FieldBinder.hpp"

#include "platform/core/SceneObject.hpp"

namespace rb::sceneio {

std::string FieldBinder::KeyFor(const char* name) {
    if (element_) {
        std::string key = std::move(*element_);
        element_.reset();
        return key;
    }
    return name;
}

// A key without an entry leaves the reference alone, while an entry without an object hands over
// its component pointer, even a null one.
void FieldBinder::Bind(RefBase& ref, const std::string& key) {
    auto it = refs_.find(key);
    if (it == refs_.end()) return;
    const RefTarget& t = it->second;
    if (t.object)
        ref.Set(t.object->built);
    else
        ref.Set(t.component);
}

void FieldBinder::Value(const char* name, ClickBinding& b, const FieldRule&) {
    std::string key = KeyFor(name);
    Bind(b.target, key + "/target");
    if (auto* arg = std::get_if<Ref<SceneObject>>(&b.argument)) Bind(*arg, key + "/argument");
}

void FieldBinder::Reference(const char* name, RefBase& ref, const RefType&, const FieldRule&) {
    Bind(ref, KeyFor(name));
}

void FieldBinder::List(const char* name, ListField& list, const FieldRule&) {
    std::string key = KeyFor(name);
    for (std::size_t i = 0; i < list.Size(); ++i) {
        std::string elementKey = key + "/" + std::to_string(i);
        if (RefBase* ref = list.RefAt(i)) {
            Bind(*ref, elementKey);
        } else {
            // KeyFor uses this up on the first field visited; the reset below covers an element
            // that visits none.
            element_ = std::move(elementKey);
            list.VisitElement(i, "", *this);
            element_.reset();
        }
    }
}

}  // namespace rb::sceneio
