/*
 * Turns rectangles, text, icons and whole UI items into one growing list of triangles, vertices_,
 * whose order is the order of the calls. Vertex builds every corner as a solid one carrying the
 * rectangle it belongs to, and Label and Icon then switch theirs to glyph mode with atlas
 * coordinates. Item sits on top: it tints, pulses and rounds an image, may add an icon chosen from
 * the words of its sprite name, and sets the text last. Label and Icon draw nothing without an
 * atlas.
 */
#include "gfx/UiPainter.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "gfx/FillShape.hpp"
#include "gfx/TextLayout.hpp"
#include "platform/ui/Button.hpp"

namespace rb {
namespace {

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

/// The words of a sprite name, lower case: split at anything but letters and digits, and
/// where a lower-case letter meets an upper-case one ("btnPlay" is "btn", "play").
std::vector<std::string> Words(std::string_view name) {
    // A split needs a lower-case letter right before the capital, so "btn2Play" stays the one word
    // "btn2play", and a digit remains part of its word.
    std::vector<std::string> words;
    std::string current;
    char previous = 0;
    for (char ch : name) {
        // The character functions are undefined for negative values, which a plain char above 127
        // can have.
        unsigned char c = static_cast<unsigned char>(ch);
        bool alnum = std::isalnum(c) != 0;
        bool split =
            !alnum || (std::isupper(c) && std::islower(static_cast<unsigned char>(previous)));
        // The clear is needed because a moved-from string may hold anything.
        if (split && !current.empty()) words.push_back(std::move(current)), current.clear();
        if (alnum) current.push_back(static_cast<char>(std::tolower(c)));
        previous = ch;
    }
    if (!current.empty()) words.push_back(current);
    return words;
}

bool Finite(UiRect r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
           std::isfinite(r.height);
}

}  // namespace

// `shape` is the full rectangle the corner belongs to, not the triangle's own bounds, so that
// rounding can be worked out from centre and half size at any point in it. The radius is held to
// half the shorter side, where the ends become half circles.
UiVertex UiPainter::Vertex(Vec2 p, Color c, UiRect shape, float radius) const {
    UiVertex v;
    v.x = p.x;
    v.y = p.y;
    v.r = Color::ToByte(c.r);
    v.g = Color::ToByte(c.g);
    v.b = Color::ToByte(c.b);
    v.a = Color::ToByte(c.a);
    v.centerX = shape.x + shape.width * 0.5f;
    v.centerY = shape.y + shape.height * 0.5f;
    v.halfWidth = shape.width * 0.5f;
    v.halfHeight = shape.height * 0.5f;
    v.radius = std::clamp(radius, 0.0f, std::min(v.halfWidth, v.halfHeight));
    v.mode = UiVertex::kSolid;
    return v;
}

void UiPainter::Rect(UiRect rect, Color color, float radius) {
    Fill(rect, color, radius, Image::Fill::None, 1);
}

void UiPainter::Fill(UiRect rect, Color color, float radius, Image::Fill method, float amount) {
    if (!Finite(rect) || color.a <= 0) return;
    // The polygon may cover just part of the rectangle, but its vertices carry the whole `rect`,
    // so a partly filled bar keeps the rounded corners of the full one. It is cut as a fan from
    // point 0: five points give three triangles, and fewer than three give none.
    std::vector<Vec2> poly = FillShape::Polygon(rect, method, amount);
    for (std::size_t i = 1; i + 1 < poly.size(); ++i) {
        vertices_.push_back(Vertex(poly[0], color, rect, radius));
        vertices_.push_back(Vertex(poly[i], color, rect, radius));
        vertices_.push_back(Vertex(poly[i + 1], color, rect, radius));
    }
}

void UiPainter::Quad(const Vec2 (&corners)[4], Color color) {
    if (color.a <= 0) return;
    for (const Vec2& c : corners)
        if (!std::isfinite(c.x) || !std::isfinite(c.y)) return;
    // A shape rectangle far larger than the quad: the rounded-rectangle cut leaves it whole.
    const UiRect whole{corners[0].x - 1e4f, corners[0].y - 1e4f, 2e4f, 2e4f};
    UiVertex v[4];
    for (int k = 0; k < 4; ++k) v[k] = Vertex(corners[k], color, whole, 0);
    // Split along the line from corner 0 to corner 2, so the corners must come in order round the
    // quad.
    vertices_.insert(vertices_.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

void UiPainter::Label(UiRect rect, std::string_view text, float pixels, Color color,
                      Text::Align align, bool wrap) {
    if (!atlas_ || text.empty() || !Finite(rect) || color.a <= 0) return;
    TextBlock block = TextLayout::Layout(*atlas_, text, pixels, rect, align, wrap);
    for (const GlyphQuad& q : block.glyphs) {
        UiRect b = q.box;
        UiVertex corner[4];
        // Positions and both texture arrays run the same way, from top left through top right and
        // bottom right to bottom left; changing one order alone would twist the glyph.
        const Vec2 pos[4] = {
            {b.x, b.y}, {b.Right(), b.y}, {b.Right(), b.Bottom()}, {b.x, b.Bottom()}};
        const float us[4] = {q.u0, q.u1, q.u1, q.u0}, vs[4] = {q.v0, q.v0, q.v1, q.v1};
        for (int k = 0; k < 4; ++k) {
            corner[k] = Vertex(pos[k], color, b, 0);
            corner[k].u = us[k];
            corner[k].v = vs[k];
            // Set after Vertex, which marks each corner as solid.
            corner[k].mode = UiVertex::kGlyph;
        }
        vertices_.insert(vertices_.end(),
                         {corner[0], corner[1], corner[2], corner[0], corner[2], corner[3]});
    }
}

void UiPainter::Icon(UiRect rect, char32_t codepoint, Color color) {
    if (!atlas_ || !Finite(rect) || rect.width <= 0 || rect.height <= 0) return;
    // The shorter side picks the glyph size, so an icon in a wide rectangle does not grow with the
    // width.
    int px = GlyphAtlas::PixelSize(std::min(rect.width, rect.height));
    const GlyphAtlas::Glyph* g = atlas_->Find(codepoint, px);
    if (!g || g->width <= 0) return;
    // Centre the glyph's ink, not its pen box.
    float x = std::round(rect.x + (rect.width - static_cast<float>(g->width)) * 0.5f);
    // Whole pixels, so the glyph's texels line up with the screen's.
    float y = std::round(rect.y + (rect.height - static_cast<float>(g->height)) * 0.5f);
    UiRect b{x, y, static_cast<float>(g->width), static_cast<float>(g->height)};
    const float inv = 1.0f / static_cast<float>(atlas_->Size());
    float u0 = static_cast<float>(g->x) * inv, v0 = static_cast<float>(g->y) * inv;
    float u1 = static_cast<float>(g->x + g->width) * inv,
          v1 = static_cast<float>(g->y + g->height) * inv;
    const Vec2 pos[4] = {{b.x, b.y}, {b.Right(), b.y}, {b.Right(), b.Bottom()}, {b.x, b.Bottom()}};
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    UiVertex corner[4];
    for (int k = 0; k < 4; ++k) {
        corner[k] = Vertex(pos[k], color, b, 0);
        corner[k].u = us[k];
        corner[k].v = vs[k];
        corner[k].mode = UiVertex::kGlyph;
    }
    vertices_.insert(vertices_.end(),
                     {corner[0], corner[1], corner[2], corner[0], corner[2], corner[3]});
}

char32_t UiPainter::IconFor(std::string_view sprite) {
    struct Icon {
        const char* word;
        char32_t glyph;
    };
    // Entries must be lower case and a single word, as they are compared with what Words returns:
    // "ad" matches "btnAd" but not "ads".
    static constexpr Icon kIcons[] = {
        {"close", U'\u2715'},
        {"cross", U'\u2715'},
        {"exit", U'\u2715'},
        {"play", U'\u25B6'},
        {"video", U'\u25B6'},
        {"ad", U'\u25B6'},
        {"star", U'\u2605'},
        {"heart", U'\u2665'},
        {"life", U'\u2665'},
        {"check", U'\u2713'},
        {"tick", U'\u2713'},
        {"done", U'\u2713'},
        {"arrow", U'\u279C'},
        {"next", U'\u279C'},
        {"hand", U'\u261D'},
        {"finger", U'\u261D'},
        {"tutor", U'\u261D'},
        {"sword", U'\u2694'},
        {"saber", U'\u2694'},
        {"coin", U'\u25CF'},
        {"money", U'\u25CF'},
        {"settings", U'\u2699'},
        {"gear", U'\u2699'},
        // The part kinds: a toothed wheel for the chainsaw, crossed blades for the saber, the
        // hammer, a jet for the turbine, a spoked wheel for the roller, a coil for the spring.
        {"jainsaw", U'\u2699'},
        {"chainsaw", U'\u2699'},
        {"sabel", U'\u2694'},
        {"hammer", U'\u2692'},
        {"turbine", U'\u2708'},
        {"rolic", U'\u2638'},
        {"roller", U'\u2638'},
        {"spring", U'\u2307'},
        // The punch styles and the tower level.
        {"fury", U'\u26A1'},
        {"robot", U'\u2699'},
        {"zombie", U'\u2620'},
        {"tower", U'\u265C'},
    };
    // The name's word order decides, not the table's: "playStar" gives the play sign although both
    // words are listed. The 0 returned without a match tells Item to draw no icon.
    for (const std::string& word : Words(sprite))
        for (const Icon& icon : kIcons)
            if (word == icon.word) return icon.glyph;
    return 0;
}

// No sprite means sharp corners, and a name with a round word gets half the short side. Others get
// a quarter of it up to 14 units: at scale 1 a short side of 40 gives 10, one of 80 gives 14.
float UiPainter::CornerRadius(std::string_view sprite, UiRect rect, float unitScale) {
    if (sprite.empty()) return 0;
    float shortSide = std::min(rect.width, rect.height);
    for (const std::string& w : Words(sprite))
        if (w == "circle" || w == "round" || w == "knob" || w == "dot" || w == "joystick" ||
            w == "ring")
            return shortSide * 0.5f;
    return std::min(shortSide * 0.25f, 14.0f * unitScale);
}

void UiPainter::Item(const UiDrawItem& item, float unitScale) {
    Color tint{1, 1, 1, 1};
    // The button's tint multiplies both image and text, so they change together.
    if (item.button) tint = item.button->Tint();
    if (item.image) {
        const Image& img = *item.image;
        Color c = Multiply(img.GetColor(), tint);
        UiRect rect = item.rect;
        if (const float pulse = img.PulseAt(now_); pulse > 0) {
            // Swell quickly and settle: sin over the pulse's time, strongest early.
            const float k = std::sin(pulse * 3.14159265f) * std::sqrt(pulse);
            // At pulse 0.5, k is about 0.71 and grow 0.085: a 100 x 20 image becomes about 108.5 x
            // 26.8. Height grows four times as fast as width, and the offsets are half of each
            // gain, which keeps the centre in place.
            const float grow = 0.12f * k;
            rect = {rect.x - rect.width * grow * 0.5f, rect.y - rect.height * grow * 2.0f,
                    rect.width * (1 + grow), rect.height * (1 + grow * 4)};
            // Moves each channel up to 55% of the way to white, leaving alpha alone.
            c = {c.r + (1 - c.r) * 0.55f * k, c.g + (1 - c.g) * 0.55f * k,
                 c.b + (1 - c.b) * 0.55f * k, c.a};
        }
        // Taken from the swollen rectangle, so the corners grow with it.
        float radius = CornerRadius(img.Sprite(), rect, unitScale);
        Fill(rect, c, radius, img.FillMethod(), img.FillAmount());
        char32_t icon = IconFor(img.Sprite());
        // An image with a fill method gets no icon, even when it is full.
        if (icon && img.FillMethod() == Image::Fill::None) {
            // Judged on the colour after tint and pulse, so the ink suits what is on screen at
            // that moment.
            float lum = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
            Color ink = lum > 0.6f ? Color{0.12f, 0.12f, 0.16f, c.a} : Color{1, 1, 1, c.a};
            UiRect r = rect;
            // A fifth off each side: a 50 x 50 image leaves a 30 x 30 box for the icon.
            float inset = std::min(r.width, r.height) * 0.2f;
            Icon({r.x + inset, r.y + inset, r.width - 2 * inset, r.height - 2 * inset}, icon, ink);
        }
    }
    if (item.text) {
        const Text& t = *item.text;
        // Sizes below 1 are raised before scaling, so a zero font size still has a usable value.
        float px = static_cast<float>(std::max(t.FontSize(), 1)) * unitScale;
        // Uses the item's own rectangle, not the swollen one, so the caption holds still while its
        // image pulses.
        Label(item.rect, t.GetText(), px, Multiply(t.GetColor(), tint), t.Alignment());
    }
}

}  // namespace rb
