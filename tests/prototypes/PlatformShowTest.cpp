#include <gtest/gtest.h>

#include "Taps.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/FluidEmitter.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/ui/PhysicsPicker.hpp"
#include "prototypes/PlatformShow.hpp"

namespace rb {
using test::GameFixture;
using test::ScreenOf;
using test::Tap;

namespace {

/// A camera looking straight down on a row of hidden tiles (three tagged "Platform", one not),
/// the fluid, and two kinematic bodies under a turned parent that the sixth tap releases.
struct PlatformScene {
    GameFixture fx;
    SceneObject& camera = fx.CreateObject("Camera");
    SceneObject* tiles[4] = {};
    SceneObject& pieces = fx.CreateObject("Pieces");
    Rigidbody* bodies[2] = {};
    FluidEmitter& fluid = fx.Add<FluidEmitter>("Fluid");
    Animator& anim = fx.Add<Animator>("Shaker");
    PlatformShow* show = nullptr;

    PlatformScene() {
        camera.GetTransform().SetPosition({0, 10, 0});
        camera.GetTransform().SetEulerAngles({90, 0, 0});
        camera.AddComponent<Camera>();
        camera.AddComponent<PhysicsPicker>();
        for (int i = 0; i < 4; ++i) {
            SceneObject& t = Tile("Tile" + std::to_string(i), {-3.0f + 2.0f * i, 0, 0});
            t.SetTag(i == 1 ? "Untagged" : "Platform");
            tiles[i] = &t;
        }
        pieces.GetTransform().SetPosition({0, 0, 3});
        pieces.GetTransform().SetEulerAngles({0, 30, 0});
        for (int i = 0; i < 2; ++i) {
            SceneObject& p = Tile("Piece" + std::to_string(i), {2.0f * i - 1, 0, 3}, &pieces);
            bodies[i] = &p.AddComponent<Rigidbody>();
            bodies[i]->SetKinematic(true);
        }
        fluid.emissionSpeed = 1;
        anim.controller = "animation/prototypes/platform.controller.json";
        anim.SetEnabled(false);  // keeps its trigger set, so a test can read it

        SceneObject& stand = Tile("Stand", {0, 0, -3});
        stand.SetTag("Platform");
        show = &stand.AddComponent<PlatformShow>();
        show->rbs = {bodies[0], bodies[1]};
        show->anim = &anim;
        show->obi = &fluid;
        fx.Frame();
    }

    SceneObject& Tile(const std::string& name, Vec3 at, SceneObject* parent = nullptr) {
        SceneObject& o = fx.CreateObject(name, parent);
        o.GetTransform().SetPosition(at);
        o.AddComponent<BoxCollider>().SetSize({1.5f, 0.2f, 1.5f});
        o.AddComponent<MeshRenderer>().SetEnabled(false);
        return o;
    }
    bool Shown(SceneObject& o) { return o.GetComponent<MeshRenderer>()->Enabled(); }
    void TapAt(Vec3 world) { Tap(fx, ScreenOf(fx.GetScene(), world)); }
};

}  // namespace

TEST(PlatformShow, TapsRevealPlatformsTheFifthSpeedsTheFluidTheSixthReleasesTheBodies) {
    PlatformScene s;
    const Vec3 before[2] = {s.bodies[0]->Owner().GetTransform().Position(),
                            s.bodies[1]->Owner().GetTransform().Position()};

    struct Step {
        Vec3 at;        // where the tap lands
        int revealed;   // tile shown by it, or -1
        float speed;    // fluid speed after it
        bool released;  // bodies free after it
    };
    const Step steps[] = {
        {{-3, 0, 0}, 0, 1, false},   // 1: a platform
        {{-1, 0, 0}, -1, 1, false},  // 2: a tile that is no platform stays hidden
        {{0, 0, 9}, -1, 1, false},   // 3: nothing under the pointer
        {{1, 0, 0}, 2, 1, false},    // 4
        {{3, 0, 0}, 3, 3, false},    // 5: the fluid speeds up
        {{0, 0, 9}, -1, 3, true},    // 6: the bodies are let go
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("tap " + std::to_string(i + 1));
        s.TapAt(steps[i].at);
        EXPECT_EQ(s.show->click, i + 1);
        for (int t = 0; t < 4; ++t) {
            bool shownByNow = false;
            for (int j = 0; j <= i; ++j) shownByNow |= steps[j].revealed == t;
            EXPECT_EQ(s.Shown(*s.tiles[t]), shownByNow) << "tile " << t;
        }
        EXPECT_FLOAT_EQ(s.fluid.emissionSpeed, steps[i].speed);
        EXPECT_EQ(s.anim.GetBool("trig"), steps[i].released);
        for (Rigidbody* b : s.bodies) {
            EXPECT_EQ(b->IsKinematic(), !steps[i].released);
            EXPECT_EQ(b->Owner().Parent() == nullptr, steps[i].released);
        }
    }
    // Released where they stood, then they fall.
    for (int i = 0; i < 2; ++i)
        EXPECT_LT(Vec3::Distance(s.bodies[i]->Owner().GetTransform().Position(), before[i]), 0.05f);
    s.fx.Run(0.5);
    for (Rigidbody* b : s.bodies) EXPECT_LT(b->Position().y, -0.5f);
}

TEST(PlatformShow, LaterTapsReleaseTheListAgainAndSkipBodiesThatAreGone) {
    PlatformScene s;
    for (int i = 0; i < 6; ++i) s.TapAt({0, 0, 9});
    s.anim.ResetTrigger("trig");
    s.fx.GetScene().Destroy(s.bodies[0]->Owner());
    s.fx.Frame();
    s.bodies[1]->SetKinematic(true);
    s.TapAt({0, 0, 9});
    EXPECT_EQ(s.show->click, 7);
    EXPECT_TRUE(s.anim.GetBool("trig"));
    EXPECT_FALSE(s.bodies[1]->IsKinematic());
    EXPECT_TRUE(s.fx.log.Texts(LogLevel::Error).empty());
}

TEST(PlatformShow, ClickingOrDraggingOnItsOwnObjectWritesClick) {
    PlatformScene s;
    const Vec2 stand = ScreenOf(s.fx.GetScene(), {0, 0, -3});
    Tap(s.fx, ScreenOf(s.fx.GetScene(), {-3, 0, 0}));  // another object
    EXPECT_EQ(s.fx.log.Count(LogLevel::Info, "Click"), 0);

    Tap(s.fx, stand);
    EXPECT_EQ(s.fx.log.Count(LogLevel::Info, "Click"), 1);

    // A drag of two moves that ends off the object: two drags, no click.
    Input& input = s.fx.GetScene().System<Input>();
    input.PointerDown(stand.x, stand.y);
    s.fx.Frame();
    input.PointerMove(stand.x + 5, stand.y);
    s.fx.Frame();
    input.PointerMove(stand.x + 300, stand.y);
    s.fx.Frame();
    input.PointerUp(stand.x + 300, stand.y);
    s.fx.Frame();
    EXPECT_EQ(s.fx.log.Count(LogLevel::Info, "Click"), 3);
}

}  // namespace rb
