#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "GfxScene.hpp"
#include "platform/render/GroupOutline.hpp"
#include "platform/render/Outline.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/ui/Button.hpp"

namespace rb {
namespace {

using test::GfxScene;

Vec3 ClipToPixels(const Mat4& vp, Vec3 world) {
    const float* m = vp.m;
    float x = m[0] * world.x + m[4] * world.y + m[8] * world.z + m[12];
    float y = m[1] * world.x + m[5] * world.y + m[9] * world.z + m[13];
    float z = m[2] * world.x + m[6] * world.y + m[10] * world.z + m[14];
    float w = m[3] * world.x + m[7] * world.y + m[11] * world.z + m[15];
    return {(x / w + 1) * 0.5f * GfxScene::kWidth, (1 - y / w) * 0.5f * GfxScene::kHeight, z / w};
}

TEST(FrameBuilderTest, TheGpuProjectionMatchesTheCameraOnTheScreen) {
    GfxScene s;
    s.camera->GetTransform().SetLocalEulerAngles({20, -35, 0});
    s.camera->fieldOfView = 50;
    RenderFrame& f = s.Build();
    ASSERT_TRUE(f.hasCamera);
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{3, 1, 4}, Vec3{-6, -2, 1}, Vec3{-4, 3, 9}}) {
        Vec3 want = s.camera->ProjectToScreen(p, {GfxScene::kWidth, GfxScene::kHeight});
        ASSERT_GT(want.z, 0);
        Vec3 got = ClipToPixels(f.viewProjection, p);
        EXPECT_NEAR(got.x, want.x, 0.05f);
        EXPECT_NEAR(got.y, want.y, 0.05f);
        EXPECT_GT(got.z, -1);
        EXPECT_LT(got.z, 1);
    }
    // Depth grows with distance (the depth test keeps the nearer surface).
    EXPECT_LT(ClipToPixels(f.viewProjection, {0, 2, 0}).z,
              ClipToPixels(f.viewProjection, {0, 2, 20}).z);
}

TEST(FrameBuilderTest, GroupsMeshesAndListsOutlinesTransparencyAndMirrors) {
    GfxScene s;
    s.Mesh("A", "box", {0, 0, 0});
    s.Mesh("B", "box", {2, 0, 0}).AddComponent<Outline>().width = 6;
    s.Mesh("C", "sphere", {-2, 0, 0});
    s.Mesh("Glass", "sphere", {-2, 2, 0}, {0.5f, 0.8f, 1, 0.4f});
    s.Mesh("Mirror", "box", {0, 3, 0}).GetTransform().SetLocalScale({-1, 1, 1});
    s.Mesh("Hidden", "box", {0, 0, 5}).SetActive(false);
    s.Mesh("Off", "box", {0, 0, 6}).GetComponent<MeshRenderer>()->SetEnabled(false);
    SceneObject& unlined = s.Mesh("Unlined", "capsule", {0, 0, 7});
    unlined.AddComponent<Outline>().SetEnabled(false);

    RenderFrame& f = s.Build();
    EXPECT_EQ(f.counts.meshes, 6);
    EXPECT_EQ(f.counts.outlines, 1);
    ASSERT_EQ(f.batches.size(), 4u);  // boxes, spheres, the mirrored box, the capsule
    const MeshBatch& boxes = f.batches[0];
    EXPECT_EQ(boxes.opaque.size(), 2u);
    ASSERT_EQ(boxes.outlines.size(), 1u);
    EXPECT_FLOAT_EQ(boxes.outlines[0].outlineWidth, 6);
    EXPECT_FLOAT_EQ(boxes.outlines[0].model[12], 2);  // B's position
    const MeshBatch& spheres = f.batches[1];
    EXPECT_EQ(spheres.opaque.size(), 1u);
    EXPECT_EQ(spheres.transparent.size(), 1u);
    EXPECT_TRUE(f.batches[2].mirrored);
    EXPECT_FALSE(boxes.mirrored);
    EXPECT_EQ(f.batches[2].meshId, boxes.meshId);
    EXPECT_TRUE(f.batches[3].outlines.empty());
}

// A group outline edges every mesh below its object in its colour (the nearest group above a
// mesh decides; a mesh's own shown Outline keeps its own line); nothing outside the group, and
// nothing while the group is off or the camera leaves group outlines out.
TEST(FrameBuilderTest, AGroupOutlineEdgesEveryMeshBelowItsObject) {
    struct Case {
        const char* what;
        bool groupOn, cameraDraws;
        std::map<std::string, float> widths;  // x position's mesh -> outline width
    };
    const Case cases[] = {
        {"shown", true, true, {{"-2", 3}, {"-1", 3}, {"0", 6}, {"1", 1}}},
        {"group off", false, true, {{"0", 6}, {"1", 1}}},
        {"camera leaves them out", true, false, {{"0", 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GfxScene s;
        s.camera->drawGroupOutlines = c.cameraDraws;
        SceneObject& robot = s.scene.CreateObject("Robot");
        GroupOutline& group = robot.AddComponent<GroupOutline>();
        group.color = {0.2f, 0.9f, 1, 1};
        group.width = 3;
        group.SetEnabled(c.groupOn);
        SceneObject& arm = s.Mesh("Arm", "box", {-2, 2, 0}, {0.8f, 0.2f, 0.2f, 1}, &robot);
        s.Mesh("Hand", "box", {1, 0, 0}, {0.8f, 0.2f, 0.2f, 1}, &arm);  // at x -1
        s.Mesh("Lit", "box", {2, 0, 0}, {0.8f, 0.2f, 0.2f, 1}, &arm)    // at x 0, its own line
            .AddComponent<Outline>()
            .width = 6;
        SceneObject& shield = s.scene.CreateObject("Shield", &robot);
        GroupOutline& inner = shield.AddComponent<GroupOutline>();
        inner.color = {1, 0.8f, 0.3f, 1};
        inner.width = 1;
        s.Mesh("Plate", "box", {1, 2, 0}, {0.8f, 0.2f, 0.2f, 1}, &shield);  // at x 1
        s.Mesh("Outside", "box", {2, 2, 0});
        RenderFrame& f = s.Build();

        std::map<std::string, float> widths;
        for (const MeshBatch& b : f.batches)
            for (const MeshInstance& i : b.outlines) {
                widths[std::to_string(static_cast<int>(std::lround(i.model[12])))] = i.outlineWidth;
                if (i.outlineWidth == 3) {
                    EXPECT_FLOAT_EQ(i.color[1], 0.9f) << "the group's colour";
                }
                if (i.outlineWidth == 1) {
                    EXPECT_FLOAT_EQ(i.color[1], 0.8f) << "the inner group's";
                }
            }
        EXPECT_EQ(widths, c.widths);
        EXPECT_EQ(f.counts.outlines, static_cast<int>(c.widths.size()));
        EXPECT_EQ(f.counts.meshes, 5) << "outlines add lines, not meshes";
    }
}

TEST(FrameBuilderTest, MeshesWhollyOutsideTheViewAreLeftOutAndBodiesStillCast) {
    GfxScene s;  // the camera at (0, 2, -10) looks along +z
    s.Mesh("Ahead", "box", {0, 2, 0});
    s.Mesh("Behind", "box", {0, 2, -20});
    s.Mesh("FarLeft", "sphere", {-40, 2, 0});
    s.Mesh("Below", "box", {0, -40, 0});
    // Its centre far off to the left, its right end in the middle of the view.
    s.Mesh("Straddling", "box", {-20, 2, 0}).GetComponent<MeshRenderer>()->size = {41, 1, 1};
    SceneObject& body = s.Mesh("OffBody", "box", {40, 0.5f, 0});
    body.AddComponent<Rigidbody>().SetKinematic(true);
    RenderFrame& f = s.Build();

    EXPECT_EQ(f.counts.meshes, 2) << "Ahead and Straddling";
    EXPECT_EQ(f.counts.culled, 4);
    std::set<float> drawnX;
    int casters = 0;
    for (const MeshBatch& b : f.batches) {
        for (const MeshInstance& i : b.opaque) drawnX.insert(i.model[12]);
        casters += static_cast<int>(b.casters.size());
    }
    EXPECT_EQ(drawnX, (std::set<float>{0.0f, -20.0f}));
    // The body out of view still casts: its shadow may fall where the camera looks.
    EXPECT_EQ(casters, 1);
    EXPECT_TRUE(f.shadowMap.enabled);
}

// The shadow map's casters: every box, whatever its size, as one shared unit box whose world
// matrix carries the box's size (one draw for all of them), a weapon as its coarse copy; the
// team edge round that weapon still follows the shape a player sees, teeth and all.
TEST(FrameBuilderTest, BoxesCastAsOneScaledUnitBoxAndAWeaponsEdgeKeepsItsShape) {
    GfxScene s;
    SceneObject& robot = s.scene.CreateObject("Robot");
    robot.AddComponent<GroupOutline>().width = 2;
    SceneObject& torso = s.Mesh("Torso", "box", {0, 2, 0}, {0.8f, 0.2f, 0.2f, 1}, &robot);
    torso.AddComponent<Rigidbody>().SetKinematic(true);
    torso.GetComponent<MeshRenderer>()->size = {0.4f, 0.5f, 0.3f};
    torso.GetTransform().SetLocalEulerAngles({0, 30, 0});
    SceneObject& head = s.Mesh("Head", "box", {0, 0.5f, 0}, {0.8f, 0.2f, 0.2f, 1}, &torso);
    head.GetComponent<MeshRenderer>()->size = {0.25f, 0.25f, 0.25f};
    SceneObject& saw = s.Mesh("Saw", "chainsaw", {0.4f, 0, 0}, {0.8f, 0.2f, 0.2f, 1}, &torso);
    saw.GetComponent<MeshRenderer>()->size = {0.1f, 0.55f, 0.16f};
    RenderFrame& f = s.Build();

    ASSERT_EQ(f.counts.casters, 3);
    const MeshBatch* boxCasters = nullptr;
    const MeshBatch* sawCaster = nullptr;
    int sawMesh = -1, sawLine = -1;
    for (const MeshBatch& b : f.batches) {
        if (b.casters.size() == 2) boxCasters = &b;
        if (b.casters.size() == 1) sawCaster = &b;
        for (const MeshInstance& i : b.opaque)
            if (std::fabs(i.model[12] - saw.GetTransform().Position().x) < 1e-4f)
                sawMesh = b.meshId;
        for (const MeshInstance& i : b.outlines)
            if (std::fabs(i.model[12] - saw.GetTransform().Position().x) < 1e-4f)
                sawLine = b.meshId;
    }
    ASSERT_NE(boxCasters, nullptr) << "both boxes in one caster batch";
    ASSERT_NE(sawCaster, nullptr);
    // The unit box's corners land on each box's own world corners.
    const MeshData& unit = s.meshes.Get(boxCasters->meshId);
    for (const MeshInstance& caster : boxCasters->casters) {
        Mat4 m;
        std::copy(std::begin(caster.model), std::end(caster.model), m.m);
        const bool isHead = caster.model[13] > 2.25f;
        const MeshRenderer& mr = *(isHead ? head : torso).GetComponent<MeshRenderer>();
        const Mat4 world = mr.GetTransform().LocalToWorld();
        for (const MeshVertex& v : unit.vertices) {
            ASSERT_NEAR(std::fabs(v.position.x), 0.5f, 1e-5f);
            ASSERT_NEAR(std::fabs(v.position.y), 0.5f, 1e-5f);
            ASSERT_NEAR(std::fabs(v.position.z), 0.5f, 1e-5f);
            const Vec3 want = world.TransformPoint(
                {v.position.x * mr.size.x, v.position.y * mr.size.y, v.position.z * mr.size.z});
            const Vec3 got = m.TransformPoint(v.position);
            EXPECT_NEAR(got.x, want.x, 1e-4f);
            EXPECT_NEAR(got.y, want.y, 1e-4f);
            EXPECT_NEAR(got.z, want.z, 1e-4f);
        }
    }
    // The saw casts as a smaller mesh, and is edged round the mesh it is drawn with.
    ASSERT_GE(sawMesh, 0);
    EXPECT_NE(sawCaster->meshId, sawMesh);
    EXPECT_LT(s.meshes.Get(sawCaster->meshId).TriangleCount(),
              s.meshes.Get(sawMesh).TriangleCount());
    EXPECT_EQ(sawLine, sawMesh);
}

TEST(FrameBuilderTest, NormalMatricesKeepNormalsPerpendicularUnderScale) {
    GfxScene s;
    SceneObject& o = s.Mesh("Squashed", "box", {0, 0, 0});
    o.GetTransform().SetLocalScale({4, 1, 1});
    o.GetTransform().SetLocalEulerAngles({0, 0, 30});
    RenderFrame& f = s.Build();
    const MeshInstance& inst = f.batches.at(0).opaque.at(0);
    // A surface tangent (1, 1, 0) of a face with normal (1, -1, 0)/sqrt2 in mesh space.
    auto mul3 = [](const float* m, Vec3 v, bool model) {
        int stride = model ? 4 : 3;
        return Vec3{m[0] * v.x + m[stride] * v.y + m[2 * stride] * v.z,
                    m[1] * v.x + m[stride + 1] * v.y + m[2 * stride + 1] * v.z,
                    m[2] * v.x + m[stride + 2] * v.y + m[2 * stride + 2] * v.z};
    };
    Vec3 tangent = mul3(inst.model, {1, 1, 0}, true);
    Vec3 normal = mul3(inst.normal, {1, -1, 0}, false);
    EXPECT_NEAR(Vec3::Dot(tangent, normal), 0, 1e-4);
}

TEST(FrameBuilderTest, ContactShadowsFallOnTheGroundUnderBodies) {
    GfxScene s;
    SceneObject& ground = s.Mesh("Ground", "box", {0, -0.5f, 0}, {0.5f, 0.6f, 0.5f, 1});
    ground.SetTag("ground");
    ground.GetComponent<MeshRenderer>()->size = {10, 1, 10};
    struct Body {
        const char* name;
        Vec3 position;
        bool shadow;
    } bodies[] = {
        {"Resting", {0, 0.5f, 0}, true},
        {"Hovering", {2, 1.5f, 0}, true},
        {"High", {-2, 8, 0}, false},
        {"OffTheEdge", {7, 0.5f, 0}, false},
    };
    for (const Body& b : bodies) {
        SceneObject& o = s.Mesh(b.name, "box", b.position);
        o.AddComponent<Rigidbody>().SetKinematic(true);
    }
    s.Mesh("Scenery", "box", {-4, 0.5f, 0});  // no body: no shadow
    RenderSettings contact;
    contact.shadowMapSize = 0;  // contact shadows in place of the light's shadow map
    FrameBuilder builder(s.meshes, nullptr, contact);
    RenderFrame& f = s.Build(builder);
    EXPECT_FALSE(f.shadowMap.enabled);
    ASSERT_EQ(f.counts.shadows, 2);
    ASSERT_EQ(f.shadows.size(), 12u);
    const ShadowVertex& resting = f.shadows[0];
    const ShadowVertex& hovering = f.shadows[6];
    EXPECT_NEAR(resting.y, 0.01f, 1e-4);
    EXPECT_NEAR((f.shadows[0].x + f.shadows[2].x) * 0.5f, 0, 1e-4);
    EXPECT_GT(resting.strength, hovering.strength);
    EXPECT_GT(hovering.strength, 0);
}

// The key light's shadow map: the opaque meshes of bodies (and what hangs under them) cast, all
// other opaque meshes receive; the map's box holds every caster, and looks along the light, so a
// caster and the ground point its shadow falls on share a place in the map.
TEST(FrameBuilderTest, BodiesCastIntoTheShadowMapAndTheRestReceives) {
    GfxScene s;
    SceneObject& ground = s.Mesh("Ground", "box", {0, -0.5f, 0}, {0.5f, 0.6f, 0.5f, 1});
    ground.SetTag("ground");
    ground.GetComponent<MeshRenderer>()->size = {20, 1, 20};
    SceneObject& torso = s.Mesh("Torso", "capsule", {0, 1.5f, 0});
    torso.AddComponent<Rigidbody>().SetKinematic(true);
    s.Mesh("Helmet", "sphere", {0, 0.8f, 0}, {0.2f, 0.2f, 0.8f, 1}, &torso);
    s.Mesh("Glass", "box", {0, -0.5f, 0}, {1, 1, 1, 0.5f}, &torso);  // see-through: no shadow
    SceneObject& far = s.Mesh("Far", "box", {3, 0.5f, 2});
    far.AddComponent<Rigidbody>().SetKinematic(true);
    s.Mesh("Rock", "box", {-3, 0.5f, 0});  // no body: receives
    RenderFrame& f = s.Build();

    ASSERT_TRUE(f.shadowMap.enabled);
    EXPECT_EQ(f.counts.casters, 3);
    int casters = 0, receivers = 0, others = 0;
    for (const MeshBatch& b : f.batches) {
        casters += static_cast<int>(b.casters.size());
        for (const MeshInstance& i : b.opaque) (i.receiveShadow > 0 ? receivers : others) += 1;
        for (const MeshInstance& i : b.transparent) EXPECT_EQ(i.receiveShadow, 0);
    }
    EXPECT_EQ(casters, 3);
    EXPECT_EQ(receivers, 2) << "the ground and the rock";
    EXPECT_EQ(others, 3) << "the casters themselves";

    const Mat4& light = f.shadowMap.lightViewProjection;
    auto inMap = [&](Vec3 p) {
        const Vec3 q = light.TransformPoint(p);
        return q.x > -1 && q.x < 1 && q.y > -1 && q.y < 1 && q.z > -1 && q.z < 1;
    };
    // The corners of every caster's box (capsule 1 x 2, sphere and boxes 1 across).
    for (Vec3 c : {Vec3{0, 1.5f, 0}, Vec3{0, 2.3f, 0}, Vec3{3, 0.5f, 2}})
        for (int k = 0; k < 8; ++k) {
            const Vec3 corner =
                c + Vec3{k & 1 ? 0.5f : -0.5f, k & 2 ? 1.0f : -1.0f, k & 4 ? 0.5f : -0.5f};
            EXPECT_TRUE(inMap(corner)) << corner.x << ", " << corner.y << ", " << corner.z;
        }
    // Along the light from the torso's centre down to the ground.
    const Vec3 dir = f.lightDirection;
    ASSERT_LT(dir.y, 0);
    const Vec3 centre{0, 1.5f, 0};
    const Vec3 onGround = centre + dir * (-centre.y / dir.y);
    const Vec3 a = light.TransformPoint(centre), b = light.TransformPoint(onGround);
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_LT(a.z, b.z) << "the caster is nearer the light";
    EXPECT_GT(f.shadowMap.spread, 0);

    // Without a body nothing casts and the map is off.
    GfxScene bare;
    bare.Mesh("Rock", "box", {0, 0.5f, 0});
    EXPECT_FALSE(bare.Build().shadowMap.enabled);
}

TEST(FrameBuilderTest, ParticlesBecomeQuadsWithConfettiColours) {
    GfxScene s;
    SceneObject& o = s.scene.CreateObject("Confetti");
    ParticleSystem& ps = o.AddComponent<ParticleSystem>();
    ps.burstCount = 40;
    ps.startSize = 0.2f;
    s.Build();
    ps.Play();
    RenderFrame& f = s.Build();
    ASSERT_EQ(f.counts.particles, ps.ParticleCount());
    ASSERT_EQ(f.particles.size(), static_cast<std::size_t>(ps.ParticleCount()) * 6);
    std::set<std::tuple<int, int, int>> colours;
    for (const ParticleVertex& v : f.particles) colours.insert({v.r, v.g, v.b});
    EXPECT_GE(colours.size(), 4u);
    // Each quad is centred on its particle.
    const auto& p = ps.Particles()[0];
    EXPECT_NEAR((f.particles[0].x + f.particles[2].x) * 0.5f, p.position.x, 1e-4);
    EXPECT_NEAR((f.particles[0].y + f.particles[2].y) * 0.5f, p.position.y, 1e-4);
}

/// The colour of the first vertex of each UI triangle run, in drawing order.
std::vector<std::uint8_t> RedsInOrder(const RenderFrame& f) {
    std::vector<std::uint8_t> reds;
    for (const UiVertex& v : f.ui)
        if (reds.empty() || reds.back() != v.r) reds.push_back(v.r);
    return reds;
}

TEST(FrameBuilderTest, UiDrawsWorldPanelsThenCanvasesBackToFront) {
    GfxScene s;
    SceneObject& top = s.Canvas(5);
    SceneObject& bottom = s.Canvas(-1);
    SceneObject& panel = s.Element("Card", top, {0.5f, 0.5f}, {100, 100}, {0.9f, 0, 0, 1});
    s.Element("CardIcon", panel, {0.5f, 0.5f}, {20, 20}, {0.8f, 0, 0, 1});
    s.Element("Backdrop", bottom, {0.5f, 0.5f}, {390, 844}, {0.1f, 0, 0, 1});
    SceneObject& world = s.scene.CreateObject("HealthPanel");
    world.GetTransform().SetLocalPosition({0, 2, 0});
    s.Element("Bar", world, {0.5f, 0.5f}, {150, 20}, {0.5f, 0, 0, 1});
    RenderFrame& f = s.Build();
    EXPECT_EQ(f.counts.worldUiItems, 1);
    EXPECT_EQ(f.counts.uiItems, 3);
    EXPECT_EQ(RedsInOrder(f), (std::vector<std::uint8_t>{128, 26, 230, 204}));
}

TEST(FrameBuilderTest, ButtonStatesTintTheirImage) {
    GfxScene s;
    SceneObject& canvas = s.Canvas(0);
    SceneObject& normal = s.Element("Normal", canvas, {0.25f, 0.5f}, {80, 40}, {1, 1, 1, 1});
    normal.AddComponent<Button>();
    SceneObject& locked = s.Element("Locked", canvas, {0.75f, 0.5f}, {80, 40}, {1, 1, 1, 1});
    locked.AddComponent<Button>().SetInteractable(false);
    RenderFrame& f = s.Build();
    ASSERT_EQ(f.ui.size(), 12u);  // two rectangles of two triangles
    EXPECT_EQ(f.ui[0].r, 255);
    EXPECT_EQ(f.ui[0].a, 255);
    Color disabled = locked.GetComponent<Button>()->Tint();
    EXPECT_EQ(f.ui[6].r, static_cast<int>(std::lround(disabled.r * 255)));
    EXPECT_EQ(f.ui[6].a, static_cast<int>(std::lround(disabled.a * 255)));
    EXPECT_LT(f.ui[6].a, 255);
}

TEST(FrameBuilderTest, WithoutACameraOnlyTheUiIsListed) {
    GfxScene s;
    s.camera->Owner().SetActive(false);
    s.Mesh("Box", "box", {0, 0, 0});
    s.Element("Label", s.Canvas(0), {0.5f, 0.5f}, {50, 50}, {1, 1, 1, 1});
    RenderFrame& f = s.Build();
    EXPECT_FALSE(f.hasCamera);
    EXPECT_TRUE(f.batches.empty());
    EXPECT_EQ(f.ui.size(), 6u);
}

}  // namespace
}  // namespace rb
