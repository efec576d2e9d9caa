/*
 * Cuts a rectangle down to the part a fill amount shows, and measures the area of a polygon.
 * Polygon clamps the amount first; the straight methods then move one edge of the rectangle, while
 * the radial one builds a fan about the centre and asks Boundary where the sweep ends. Nothing is
 * kept between calls.
 */
#include "gfx/FillShape.hpp"

#include <algorithm>
#include <cmath>

namespace rb {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

/// Where the ray from the centre at a clockwise angle from straight up leaves the rectangle.
Vec2 Boundary(UiRect r, float angle) {
    Vec2 c = r.Center();
    float dx = std::sin(angle), dy = -std::cos(angle);
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    // A ray parallel to a pair of sides never meets them, so its distance becomes huge and the
    // other axis wins the minimum below.
    float tx = std::fabs(dx) > 1e-9f ? hw / std::fabs(dx) : 1e30f;
    float ty = std::fabs(dy) > 1e-9f ? hh / std::fabs(dy) : 1e30f;
    float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}

}  // namespace

std::vector<Vec2> FillShape::Polygon(UiRect r, Image::Fill method, float amount) {
    float a = Image::ClampFill(amount);
    if (method == Image::Fill::None) a = 1;
    if (a <= 0 || r.width <= 0 || r.height <= 0) return {};
    switch (method) {
        case Image::Fill::None:
            return {{r.x, r.y}, {r.Right(), r.y}, {r.Right(), r.Bottom()}, {r.x, r.Bottom()}};
        case Image::Fill::Horizontal: {
            float right = r.x + r.width * a;
            return {{r.x, r.y}, {right, r.y}, {right, r.Bottom()}, {r.x, r.Bottom()}};
        }
        case Image::Fill::Vertical: {
            float top = r.Bottom() - r.height * a;
            return {{r.x, top}, {r.Right(), top}, {r.Right(), r.Bottom()}, {r.x, r.Bottom()}};
        }
        case Image::Fill::Radial:
            break;
    }
    Vec2 c = r.Center();
    float end = kTwoPi * a;
    // Corners in clockwise order from the top right, with their angles from straight up.
    float cornerAngle = std::atan2(r.width * 0.5f, r.height * 0.5f);
    // In a square the corner angle is an eighth of a turn, so an amount of 0.5 passes the corners
    // at 1/8 and 3/8 and ends at the bottom middle.
    const float angles[4] = {cornerAngle, kTwoPi / 2 - cornerAngle, kTwoPi / 2 + cornerAngle,
                             kTwoPi - cornerAngle};
    const Vec2 corners[4] = {
        {r.Right(), r.y}, {r.Right(), r.Bottom()}, {r.x, r.Bottom()}, {r.x, r.y}};
    std::vector<Vec2> out{c, {c.x, r.y}};
    for (int i = 0; i < 4; ++i)
        if (angles[i] < end) out.push_back(corners[i]);
    // A full turn closes on the exact starting point, free of the rounding in sin and cos.
    out.push_back(a >= 1 ? Vec2{c.x, r.y} : Boundary(r, end));
    return out;
}

float FillShape::Area(const std::vector<Vec2>& p) {
    if (p.size() < 3) return 0;
    double sum = 0;
    // Shoelace sum, wrapping to the first point: a 2 x 2 square sums to 8, giving 4. Its sign
    // depends on the winding, hence the absolute value.
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2 &a = p[i], &b = p[(i + 1) % p.size()];
        sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(std::fabs(sum) * 0.5);
}

}  // namespace rb
