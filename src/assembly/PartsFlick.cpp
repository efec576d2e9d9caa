#include "assembly/PartsFlick.hpp"

#include <cstddef>
#include <vector>

#include "assembly/RobotPartInfo.hpp"
#include "flow/PlayBtnEvents.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/Outline.hpp"

namespace rb {
namespace {

// The tag of the robot's hittable parts, reset whenever the screen opens.
constexpr const char* kPlayerPart = "PlayerPart";
// The one part group the assembly outlines.
constexpr const char* kLimbs = "Limbs";

template <class T>
void Switch(const SceneObject& object, bool enabled) {
    if (T* component = object.GetComponent<T>()) component->SetEnabled(enabled);
}

// Line `index` of lines, or nullptr when the index lies outside the list (the number is public).
SceneObject* LineAt(const std::vector<Ref<SceneObject>>& lines, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= lines.size()) return nullptr;
    return lines[static_cast<std::size_t>(index)].Get();
}

// A slot still shows its placeholder while its mesh renderer is on. A slot that is gone, or has
// no renderer, shows none.
bool ShowsPlaceholder(const Ref<SceneObject>& slot) {
    const SceneObject* object = slot.Get();
    if (!object) return false;
    const MeshRenderer* renderer = object->GetComponent<MeshRenderer>();
    return renderer && renderer->Enabled();
}

}  // namespace

void PartsFlick::SwitchLines() {
    std::size_t fitted = 0;
    for (const Ref<SceneObject>& cube : cubes) {
        if (ShowsPlaceholder(cube)) break;
        ++fitted;
    }
    if (fitted < cubes.size()) return;

    if (tempLineNumber == 0) {
        if (PlayBtnEvents::singletone)
            PlayBtnEvents::singletone->GameStart();
        else
            Log::Error("PartsFlick: no PlayBtnEvents in the scene; the fight cannot start");
    }
    if (SceneObject* line = LineAt(lines, tempLineNumber)) line->SetActive(false);
    cubes.clear();
}

void PartsFlick::OutlineParts(const std::string& part) {
    for (RobotPartInfo* info : GetScene().FindAll<RobotPartInfo>()) {
        if (info->part != part) continue;
        Switch<Outline>(info->Owner(), true);
        cubes.push_back(&info->Owner());
    }
}

void PartsFlick::VisitFields(FieldVisitor& v) {
    const FieldRule objects{.noNullElements = true};
    v.Field("enableParts", enableParts, objects);
    v.Field("disableBodyParts", disableBodyParts, objects);
    v.Field("lines", lines, FieldRule{.minCount = 1, .noNullElements = true});
    v.Field("punchPanel", punchPanel, FieldRule{.required = true});
    v.Field("isCanShowGetPunchPanel", isCanShowGetPunchPanel);
}

void PartsFlick::OnCreate() {
    parts.clear();
    for (SceneObject* part : GetScene().FindWithTag(kPlayerPart)) parts.push_back(part);
}

void PartsFlick::OnEnable() {
    SetActiveIfLive(punchPanel, false);

    // Every slot shows its placeholder again and no variant.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        SceneObject* part = parts[i].Get();
        if (!part) continue;
        Switch<MeshRenderer>(*part, true);
        Switch<Outline>(*part, false);
        const std::vector<SceneObject*> children = part->GetTransform().Children();
        for (SceneObject* child : children) child->SetActive(false);
    }
    for (std::size_t i = 0; i < enableParts.size(); ++i) SetActiveIfLive(enableParts[i], true);
    for (std::size_t i = 0; i < disableBodyParts.size(); ++i)
        if (SceneObject* body = disableBodyParts[i].Get()) Switch<MeshRenderer>(*body, false);

    tempLineNumber = 0;
    cubes.clear();
    OutlineParts(kLimbs);

    if (SceneObject* line = LineAt(lines, tempLineNumber))
        line->SetActive(true);
    else
        Log::Error("PartsFlick: no line of cards to show");
}

void PartsFlick::OnDisable() {
    isCanShowGetPunchPanel = false;
    SetActiveIfLive(punchPanel, false);
}

}  // namespace rb
