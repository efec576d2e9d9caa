/*
 * Checks how a scene field typed as the base class Collider is resolved when scene text is loaded.
 * A holder component exposes such a field to the loader, one shared registry supplies the
 * component types, and a table-driven test puts each reference into the same two-object scene.
 * Cases that load must lead to the crate's box; the others must report the expected message and
 * leave the scene empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Scene.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/PhysicsRegistry.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"
#include "platform/sceneio/SceneLoader.hpp"

namespace rb {
namespace {

/// A component that points at some collider, the way a game component keeps its sensor.
class ColliderHolder : public ComponentOf<ColliderHolder> {
  public:
    static constexpr const char* kTypeName = "ColliderHolder";
    Ref<Collider> collider;
    void VisitFields(FieldVisitor& v) override { v.Field("collider", collider); }
};

const ComponentRegistry& Registry() {
    // The lambda runs on the first call only; later calls return the same filled registry.
    static const ComponentRegistry registry = [] {
        ComponentRegistry r;
        RegisterPhysicsComponents(r);
        // The scene text names this type too, so it is registered next to the physics ones.
        r.Add<ColliderHolder>();
        return r;
    }();
    return registry;
}

}  // namespace

TEST(ColliderReference, ASceneFieldOfAnyColliderResolvesToTheBoxOnTheObject) {
    struct Case {
        const char* name;
        const char* reference;
        const char* error;  // nullptr: loads, and the field is the crate's box
    };
    const Case cases[] = {
        {"named by its own class", R"({"path": "Crate", "type": "BoxCollider"})", nullptr},
        {"first collider, the body before it skipped", R"({"path": "Crate"})", nullptr},
        {"a class that is no collider", R"({"path": "Crate", "type": "Rigidbody"})",
         "expected a 'Collider' (or a subclass)"},
        {"an object without a collider", R"({"path": "Holder"})",
         "has no component that is a 'Collider'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reference becomes the whole value of "collider"; the tail then closes the fields,
        // component, list, object, outer list and document in that order.
        const std::string text = std::string(R"({"objects": [
          {"name": "Crate", "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]},
          {"name": "Holder", "components": [{"type": "ColliderHolder",
                                             "fields": {"collider": )") +
                                 c.reference + "}}]}]}";
        Scene scene;
        LoadResult r = SceneLoader(Registry()).LoadString(text, scene);
        if (c.error) {
            EXPECT_FALSE(r.Ok());
            EXPECT_NE(r.ToString().find(c.error), std::string::npos) << r.ToString();
            EXPECT_TRUE(scene.Roots().empty()) << "nothing is added after an error";
            continue;
        }
        ASSERT_TRUE(r.Ok()) << r.ToString();
        SceneObject* crate = scene.FindObject("Crate");
        SceneObject* holder = scene.FindObject("Holder");
        // A fatal check, because both pointers are dereferenced next.
        ASSERT_TRUE(crate && holder);
        Collider* got = holder->GetComponent<ColliderHolder>()->collider.Get();
        // Compares addresses: the reference must lead to the very component on the crate.
        EXPECT_EQ(got, crate->GetComponent<BoxCollider>());
    }
}

}  // namespace rb
