/*
 * Round-trips generated RGBA pixels through the PNG encoder, a temporary file and stb_image,
 * expecting the same bytes back, and checks that bad input is refused. It also compiles
 * stb_image's implementation, which a program may hold only once, and defines the PngImage::Load
 * that the window screenshot tests share.
 */
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "PngImage.hpp"
#include "gfx/PngWriter.hpp"
#include "support/TempDir.hpp"

namespace rb {
namespace {

// Gives the four channels different formulas, so swapped channels or axes show up as wrong bytes.
// Values wrap at 256: x = 37 gives red 259 - 256 = 3.
std::vector<std::uint8_t> Pattern(int w, int h) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[static_cast<std::size_t>((y * w + x) * 4)];
            p[0] = static_cast<std::uint8_t>(x * 7);
            p[1] = static_cast<std::uint8_t>(y * 3);
            p[2] = static_cast<std::uint8_t>(x ^ y);
            p[3] = static_cast<std::uint8_t>(255 - x);
        }
    return px;
}

TEST(PngWriterTest, AnIndependentDecoderReadsBackEveryPixel) {
    // 1 x 1, a few rows, and one larger than a deflate window.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{5, 3}, std::pair{300, 120}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        std::vector<std::uint8_t> pixels = Pattern(w, h);
        test::TempDir dir;
        std::string error;
        ASSERT_TRUE(PngWriter::Write(dir / "a.png", w, h, pixels, &error)) << error;
        test::PngImage img = test::PngImage::Load(dir / "a.png");
        ASSERT_EQ(img.width, w);
        ASSERT_EQ(img.height, h);
        EXPECT_EQ(img.rgba, pixels);
    }
}

TEST(PngWriterTest, RefusesBadInputAndUnwritablePaths) {
    EXPECT_TRUE(PngWriter::Encode(0, 4, {}).empty());
    // 2 x 2 pixels of 4 bytes need 16; 15 is one short.
    EXPECT_TRUE(PngWriter::Encode(2, 2, std::vector<std::uint8_t>(15)).empty());
    std::string error;
    EXPECT_FALSE(PngWriter::Write("/nonexistent-dir/x.png", 1, 1, {1, 2, 3, 4}, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace

namespace test {

PngImage PngImage::Load(const std::filesystem::path& path) {
    PngImage img;
    int channels = 0;
    // The final 4 forces RGBA output whatever the file stores; channels receives the file's own
    // count and goes unused.
    unsigned char* data = stbi_load(path.string().c_str(), &img.width, &img.height, &channels, 4);
    if (!data) return {};
    img.rgba.assign(data, data + static_cast<std::size_t>(img.width) *
                                     static_cast<std::size_t>(img.height) * 4);
    stbi_image_free(data);
    return img;
}

}  // namespace test
}  // namespace rb
