/*
 * Checks text layout, the glyph atlas behind it and the UTF-8 decoder by their results. The
 * fixture loads the default font and puts a fresh atlas on it for each test. Its Layout helper
 * turns a string into a block of glyph quads, and the edge helpers reduce those quads to their
 * outermost coordinates, which tests compare with the rectangle. Laying text out also fills the
 * atlas, so the caching and overflow tests depend on the order of their Layout calls. Tests that
 * need a small atlas build their own on the shared font.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "gfx/GlyphAtlas.hpp"
#include "gfx/TextLayout.hpp"
#include "gfx/Utf8.hpp"

namespace rb {
namespace {

class TextLayoutTest : public ::testing::Test {
  protected:
    // The fatal assertion has to stand before the atlas is made: on a failed load it leaves SetUp,
    // and gtest then skips the test body, so no test meets a null atlas_.
    void SetUp() override {
        std::string error;
        font_ = std::shared_ptr<Font>(Font::LoadDefault(&error).release());
        ASSERT_TRUE(font_) << error;
        atlas_ = std::make_unique<GlyphAtlas>(font_);
    }
    // Fixes the size at 20 and uses the fixture's atlas; a test that needs another size or atlas
    // calls TextLayout::Layout itself.
    TextBlock Layout(const char* text, UiRect rect, Text::Align align, bool wrap = true) {
        return TextLayout::Layout(*atlas_, text, 20, rect, align, wrap);
    }
    // The start value lies beyond any coordinate used here, so the first glyph replaces it. A
    // block without glyphs would return 1e9 itself, so callers need at least one glyph. The other
    // three edge helpers work the same way.
    static float Left(const TextBlock& b) {
        float x = 1e9f;
        for (const GlyphQuad& g : b.glyphs) x = std::min(x, g.box.x);
        return x;
    }
    static float Right(const TextBlock& b) {
        float x = -1e9f;
        for (const GlyphQuad& g : b.glyphs) x = std::max(x, g.box.Right());
        return x;
    }
    static float Top(const TextBlock& b) {
        float y = 1e9f;
        for (const GlyphQuad& g : b.glyphs) y = std::min(y, g.box.y);
        return y;
    }
    static float Bottom(const TextBlock& b) {
        float y = -1e9f;
        for (const GlyphQuad& g : b.glyphs) y = std::max(y, g.box.Bottom());
        return y;
    }
    std::shared_ptr<Font> font_;
    std::unique_ptr<GlyphAtlas> atlas_;
};

TEST_F(TextLayoutTest, WrapsBetweenWordsWithinTheWidth) {
    UiRect rect{10, 10, 120, 200};
    TextBlock b = Layout("Fit a saber and a roller", rect, Text::Align::TopLeft);
    EXPECT_GE(b.lineCount, 2);
    EXPECT_LE(b.width, rect.width);
    // Spaces widen a line but give no quad: the text has 24 characters, 5 of them spaces, which
    // leaves 19 glyphs.
    EXPECT_EQ(b.glyphs.size(), std::string("Fitasaberandaroller").size());
    EXPECT_LE(Right(b), rect.Right() + 1);

    TextBlock oneLine = Layout("Fit a saber and a roller", rect, Text::Align::TopLeft, false);
    EXPECT_EQ(oneLine.lineCount, 1);
    EXPECT_GT(oneLine.width, rect.width);

    // An empty line between two newlines counts as well: "one", "two", "" and "four" make 4.
    TextBlock lines = Layout("one\ntwo\n\nfour", {0, 0, 500, 500}, Text::Align::TopLeft);
    EXPECT_EQ(lines.lineCount, 4);
    // A word wider than the box stays whole on its own line.
    TextBlock word = Layout("Supercalifragilistic", {0, 0, 30, 100}, Text::Align::TopLeft);
    EXPECT_EQ(word.lineCount, 1);
}

TEST_F(TextLayoutTest, AlignsLinesAndBlocksInTheRectangle) {
    const UiRect rect{100, 50, 300, 120};
    struct Case {
        Text::Align align;
        int column, row;  // 0 start, 1 centre, 2 end
    } cases[] = {
        {Text::Align::TopLeft, 0, 0},     {Text::Align::Top, 1, 0},
        {Text::Align::TopRight, 2, 0},    {Text::Align::Left, 0, 1},
        {Text::Align::Center, 1, 1},      {Text::Align::Right, 2, 1},
        {Text::Align::BottomLeft, 0, 2},  {Text::Align::Bottom, 1, 2},
        {Text::Align::BottomRight, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        TextBlock b = Layout("Level 12", rect, c.align);
        ASSERT_FALSE(b.glyphs.empty());
        // Gaps between the glyph boxes and the rectangle's edges, positive when the text is
        // inside. A leftmost box at x = 102 gives left = 2 here.
        float left = Left(b) - rect.x, right = rect.Right() - Right(b);
        float top = Top(b) - rect.y, bottom = rect.Bottom() - Bottom(b);
        if (c.column == 0) {
            EXPECT_LT(left, 4);
        }
        if (c.column == 1) {
            EXPECT_NEAR(left, right, 4);
        }
        if (c.column == 2) {
            EXPECT_LT(right, 4);
        }
        if (c.row == 0) {
            EXPECT_LT(top, 8);
        }
        if (c.row == 1) {
            EXPECT_NEAR(top, bottom, 6);
        }
        if (c.row == 2) {
            EXPECT_LT(bottom, 8);
        }
        // Holds for whichever alignment is tried: the text may stick out sideways by less than one
        // unit.
        EXPECT_GT(left, -1);
        EXPECT_GT(right, -1);
    }
}

TEST_F(TextLayoutTest, GlyphsAreCachedPerSizeAndTheirBoxesPointIntoTheAtlas) {
    TextBlock b = Layout("Ragbots", {0, 0, 400, 100}, Text::Align::Center);
    // Taken after the first layout, so both values already include the seven letters of "Ragbots".
    std::size_t glyphs = atlas_->GlyphCount();
    std::uint64_t version = atlas_->Version();
    Layout("bots Rag", {0, 0, 400, 100}, Text::Align::Center);
    EXPECT_EQ(atlas_->GlyphCount(), glyphs + 1);  // only the space is new
    EXPECT_EQ(atlas_->Version(), version);        // and it has no pixels
    for (const GlyphQuad& q : b.glyphs) {
        EXPECT_GE(q.u0, 0);
        EXPECT_LE(q.u1, 1);
        EXPECT_LT(q.u0, q.u1);
        EXPECT_LT(q.v0, q.v1);
        // Its pixels in the atlas are not all empty.
        int x0 = static_cast<int>(q.u0 * atlas_->Size()),
            y0 = static_cast<int>(q.v0 * atlas_->Size());
        // Walks the quad's box texel by texel, taking one layout unit as one texel. One inked
        // texel is enough to make the sum positive.
        int sum = 0;
        for (int y = y0; y < y0 + static_cast<int>(q.box.height); ++y)
            for (int x = x0; x < x0 + static_cast<int>(q.box.width); ++x)
                sum += atlas_->Pixels()[static_cast<std::size_t>(y * atlas_->Size() + x)];
        EXPECT_GT(sum, 0);
    }
    Layout("Ragbots", {0, 0, 400, 100}, Text::Align::Center);
    TextLayout::Layout(*atlas_, "Ragbots", 40, {0, 0, 400, 100}, Text::Align::Center);
    EXPECT_GT(atlas_->GlyphCount(), glyphs + 1);  // a new size renders anew
}

TEST_F(TextLayoutTest, AFullAtlasDropsGlyphsForOneFrameThenStartsAfresh) {
    // Eight letters at size 40 cannot all fit into 64 x 64 texels, but the first ones do, hence
    // the two bounds on the glyph count below.
    GlyphAtlas small(font_, 64);
    TextBlock b = TextLayout::Layout(small, "ABCDEFGH", 40, {0, 0, 400, 100}, Text::Align::Center);
    EXPECT_TRUE(small.Overflowed());
    EXPECT_LT(b.glyphs.size(), 8u);
    EXPECT_FALSE(b.glyphs.empty());
    // After an overflow this clears both the flag and the cached glyphs, which makes room for "GH"
    // below.
    small.BeginFrame();
    EXPECT_FALSE(small.Overflowed());
    EXPECT_EQ(small.GlyphCount(), 0u);
    TextBlock again = TextLayout::Layout(small, "GH", 40, {0, 0, 400, 100}, Text::Align::Center);
    EXPECT_EQ(again.glyphs.size(), 2u);
}

TEST_F(TextLayoutTest, GlyphsFillTheAtlasApartAndLeaveTheWhiteCorner) {
    GlyphAtlas atlas(font_, 256);
    // The fixed seed repeats the same draws on every run with a given standard library, so a
    // failure can be reproduced.
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> letter('!', '~'), size(8, 60);
    struct Box {
        int x, y, w, h;
    };
    std::vector<Box> placed{{0, 0, 2, 2}};  // the white texel
    // The cap of 400 ends the loop even if the atlas never fills; the overflow check after it then
    // fails.
    for (int i = 0; i < 400 && !atlas.Overflowed(); ++i) {
        const GlyphAtlas::Glyph* g = atlas.Find(static_cast<char32_t>(letter(rng)), size(rng));
        if (!g || g->width == 0) continue;
        SCOPED_TRACE("glyph " + std::to_string(i) + " at " + std::to_string(g->x) + "," +
                     std::to_string(g->y));
        EXPECT_LE(g->x + g->width, 256);
        EXPECT_LE(g->y + g->height, 256);
        bool seen = false;
        for (const Box& o : placed) {
            // The same character and size can be drawn twice, and the cache then returns the same
            // box. Without this test the repeat would count as an overlap.
            if (o.x == g->x && o.y == g->y && o.w == g->width && o.h == g->height) seen = true;
            if (seen) break;
            // Boxes need one free texel between them along x or y. Next to the white corner, 2
            // wide at x = 0, a glyph in the same rows must start at x = 3 or later.
            bool apart = g->x + g->width + 1 <= o.x || o.x + o.w + 1 <= g->x ||
                         g->y + g->height + 1 <= o.y || o.y + o.h + 1 <= g->y;
            ASSERT_TRUE(apart);
        }
        if (!seen) placed.push_back({g->x, g->y, g->width, g->height});
    }
    EXPECT_TRUE(atlas.Overflowed());
    EXPECT_GT(placed.size(), 20u);
    // Rows are 256 texels long, so indices 0, 1, 256 and 257 are the 2 x 2 corner, read after the
    // atlas has filled up.
    const std::vector<std::uint8_t>& px = atlas.Pixels();
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 255);
    EXPECT_EQ(px[256], 255);
    EXPECT_EQ(px[257], 255);
}

// Well-formed sequences give one code point: C3 A9 is (3 << 6) + 0x29 = 0xE9. In the malformed
// cases each bad byte gives its own U+FFFD and decoding resumes at the next byte. The FF case is
// split into two literals because the hex escape would otherwise swallow the "b" as another digit.
TEST(Utf8Test, DecodesAndReplacesMalformedBytes) {
    struct Case {
        const char* bytes;
        std::vector<char32_t> expected;
    } cases[] = {
        {"Ab", {U'A', U'b'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x9C\x93", {0x2713}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"a\xC3", {U'a', 0xFFFD}},                   // cut off
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},              // overlong
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // surrogate
        {"\xFF"
         "b",
         {0xFFFD, U'b'}},
        {"\xE2\x28\xA1", {0xFFFD, U'(', 0xFFFD}},  // bad continuation
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8::Decode(c.bytes), c.expected) << c.bytes;
}

}  // namespace
}  // namespace rb
