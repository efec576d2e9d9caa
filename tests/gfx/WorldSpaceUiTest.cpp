#include <gtest/gtest.h>

#include "GfxScene.hpp"
#include "gfx/WorldSpaceUi.hpp"
#include "platform/ui/Text.hpp"

namespace rb {
namespace {

using test::GfxScene;

/// A health panel as the game builds one: a panel object in the world, a background element
/// and a fill image below it.
struct HealthPanel {
    SceneObject* panel;
    SceneObject* back;
    SceneObject* fill;
};

HealthPanel MakePanel(GfxScene& s, const std::string& name, Vec3 position) {
    HealthPanel h;
    h.panel = &s.scene.CreateObject(name);
    h.panel->GetTransform().SetLocalPosition(position);
    h.back = &s.Element("Back", *h.panel, {0.5f, 0.5f}, {150, 22}, {0, 0, 0, 1});
    h.fill = &s.Element("Fill", *h.back, {0, 0}, {0, 0}, {1, 0, 0, 1});
    RectLayout* l = h.fill->GetComponent<RectLayout>();
    l->anchorMin = {0, 0};
    l->anchorMax = {1, 1};
    l->size = {-6, -6};
    Image* img = h.fill->GetComponent<Image>();
    img->SetFillMethod(Image::Fill::Horizontal);
    img->SetFillAmount(0.5f);
    return h;
}

TEST(WorldSpaceUiTest, PanelsSitWhereTheCameraSeesTheirObject) {
    GfxScene s;
    HealthPanel near = MakePanel(s, "Near", {0, 2, 0});
    HealthPanel far = MakePanel(s, "Far", {3, 4, 20});
    MakePanel(s, "Behind", {0, 2, -20});
    s.Build();
    Vec2 screen{GfxScene::kWidth, GfxScene::kHeight};
    std::vector<WorldSpaceUi::Item> items = WorldSpaceUi::Build(s.scene, *s.camera, screen);
    ASSERT_EQ(items.size(), 4u);  // far panel's two elements first, then the near one's
    EXPECT_EQ(items[0].item.object, far.back);
    EXPECT_EQ(items[1].item.object, far.fill);
    EXPECT_EQ(items[2].item.object, near.back);
    EXPECT_EQ(items[3].item.object, near.fill);
    EXPECT_GT(items[0].depth, items[2].depth);

    // The near panel's object is straight ahead: the bar is centred on the screen at the
    // default canvas scale (1 on a 390 x 844 screen), the fill inset by 3 units each side.
    UiRect back = items[2].item.rect, fill = items[3].item.rect;
    EXPECT_NEAR(back.Center().x, 195, 1e-3);
    EXPECT_NEAR(back.Center().y, 422, 1e-3);
    EXPECT_NEAR(back.width, 150, 1e-3);
    EXPECT_NEAR(back.height, 22, 1e-3);
    EXPECT_NEAR(fill.x, back.x + 3, 1e-3);
    EXPECT_NEAR(fill.width, 144, 1e-3);
    Vec3 p = s.camera->ProjectToScreen({3, 4, 20}, screen);
    EXPECT_NEAR(items[0].item.rect.Center().x, p.x, 1e-3);
    EXPECT_NEAR(items[0].item.rect.Center().y, p.y, 1e-3);
    EXPECT_FLOAT_EQ(items[0].unitScale, 1);

    // Twice the screen: twice the size.
    std::vector<WorldSpaceUi::Item> big = WorldSpaceUi::Build(s.scene, *s.camera, screen * 2);
    EXPECT_NEAR(big[2].item.rect.width, 300, 1e-3);
    EXPECT_FLOAT_EQ(big[2].unitScale, 2);
}

TEST(WorldSpaceUiTest, ReadingTheLayoutLeavesTransformsAloneAndCanvasElementsOut) {
    GfxScene s;
    HealthPanel h = MakePanel(s, "Panel", {1, 2, 3});
    h.back->GetComponent<RectLayout>()->offset = {0, -40};
    h.back->AddComponent<Text>().SetText("12");
    SceneObject& canvas = s.Canvas(0);
    s.Element("Menu", canvas, {0.5f, 0.5f}, {100, 40}, {1, 1, 1, 1});
    s.Build();
    Vec3 before = h.back->GetTransform().LocalPosition();
    std::vector<WorldSpaceUi::Item> items =
        WorldSpaceUi::Build(s.scene, *s.camera, {GfxScene::kWidth, GfxScene::kHeight});
    EXPECT_EQ(h.back->GetTransform().LocalPosition(), before);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_NE(items[0].item.text, nullptr);
    Vec3 p = s.camera->ProjectToScreen({1, 2, 3}, {GfxScene::kWidth, GfxScene::kHeight});
    EXPECT_NEAR(items[0].item.rect.Center().y, p.y - 40, 1e-3);

    h.fill->SetActive(false);
    EXPECT_EQ(WorldSpaceUi::Build(s.scene, *s.camera, {GfxScene::kWidth, GfxScene::kHeight}).size(),
              1u);
}

}  // namespace
}  // namespace rb
