#include <gtest/gtest.h>

#include <cmath>

#include "gfx/FillShape.hpp"

namespace rb {
namespace {

TEST(FillShapeTest, AreaFollowsTheAmount) {
    const UiRect square{10, 20, 100, 100}, wide{0, 0, 200, 100};
    struct Case {
        UiRect rect;
        Image::Fill method;
        float amount, share;
    } cases[] = {
        {wide, Image::Fill::None, 0.3f, 1},
        {wide, Image::Fill::Horizontal, 0.3f, 0.3f},
        {wide, Image::Fill::Vertical, 0.75f, 0.75f},
        {wide, Image::Fill::Horizontal, 2, 1},
        {wide, Image::Fill::Horizontal, -1, 0},
        {wide, Image::Fill::Vertical, NAN, 0},
        {square, Image::Fill::Radial, 0.125f, 0.125f},
        {square, Image::Fill::Radial, 0.25f, 0.25f},
        {square, Image::Fill::Radial, 0.625f, 0.625f},
        {square, Image::Fill::Radial, 1, 1},
        {square, Image::Fill::Radial, 0, 0},
        // A wide rectangle's corners sit at the angles of its diagonals; half a turn is half.
        {wide, Image::Fill::Radial, 0.5f, 0.5f},
        {wide, Image::Fill::Radial, 0.25f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.method)) + " " + std::to_string(c.amount));
        std::vector<Vec2> p = FillShape::Polygon(c.rect, c.method, c.amount);
        EXPECT_NEAR(FillShape::Area(p), c.share * c.rect.width * c.rect.height, 0.5f);
        for (Vec2 v : p) {
            EXPECT_GE(v.x, c.rect.x - 1e-3f);
            EXPECT_LE(v.x, c.rect.Right() + 1e-3f);
            EXPECT_GE(v.y, c.rect.y - 1e-3f);
            EXPECT_LE(v.y, c.rect.Bottom() + 1e-3f);
        }
    }
}

TEST(FillShapeTest, VerticalGrowsFromTheBottomAndRadialClockwiseFromTheTop) {
    const UiRect r{0, 0, 100, 100};
    std::vector<Vec2> v = FillShape::Polygon(r, Image::Fill::Vertical, 0.25f);
    for (Vec2 p : v) EXPECT_GE(p.y, 75 - 1e-3f);

    // A quarter turn: from the top middle, over the top-right corner, to the right middle.
    std::vector<Vec2> q = FillShape::Polygon(r, Image::Fill::Radial, 0.25f);
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q[0], (Vec2{50, 50}));
    EXPECT_EQ(q[1], (Vec2{50, 0}));
    EXPECT_EQ(q[2], (Vec2{100, 0}));
    EXPECT_NEAR(q[3].x, 100, 1e-3);
    EXPECT_NEAR(q[3].y, 50, 1e-3);
    // Just past it, the fan reaches below the right middle, never left of the centre line.
    std::vector<Vec2> more = FillShape::Polygon(r, Image::Fill::Radial, 0.3f);
    EXPECT_GT(more.back().y, 50);
    for (Vec2 p : more) EXPECT_GE(p.x, 50 - 1e-3f);
}

}  // namespace
}  // namespace rb
