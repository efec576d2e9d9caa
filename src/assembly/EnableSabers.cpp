/*
 * Switches on the Outline of each listed object at every enable, skipping entries that are gone or
 * carry no Outline.
 */
#include "assembly/EnableSabers.hpp"

#include "platform/core/Scene.hpp"
#include "platform/render/Outline.hpp"

namespace rb {

void EnableSabers::VisitFields(FieldVisitor& v) {
    v.Field("sabers", sabers, FieldRule{.noNullElements = true});
}

void EnableSabers::OnEnable() {
    for (const Ref<SceneObject>& saber : sabers)
        if (SceneObject* object = saber.Get())
            if (Outline* outline = object->GetComponent<Outline>()) outline->SetEnabled(true);
}

}  // namespace rb
