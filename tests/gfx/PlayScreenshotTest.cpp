#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "PlayWindow.hpp"
#include "PngImage.hpp"
#include "support/TempDir.hpp"

namespace rb {
namespace {

const std::filesystem::path kData = std::filesystem::path(__FILE__).parent_path() / "data";

// Runs the real window under a virtual X server for a moment and looks at the screenshot.
TEST(PlayScreenshotTest, TheWindowShowsTheSceneItsMeshesAndItsUi) {
    if (std::string missing = test::PlayWindowMissing(); !missing.empty()) GTEST_SKIP() << missing;
    test::TempDir dir;
    std::string shot = dir.File("shot.png"), log = dir.File("play.log");
    std::string command = test::PlayUnderXvfb() + " --fresh --scene " +
                          (kData / "probe.json").string() + " --shot-at 0.4:" + shot +
                          " --quit-at 0.5 >" + log + " 2>&1";
    ASSERT_TRUE(test::Succeeds(command)) << test::ReadFileBytes(log);

    test::PngImage img = test::PngImage::Load(shot);
    ASSERT_EQ(img.width, 390) << test::ReadFileBytes(log);
    ASSERT_EQ(img.height, 844);
    // The camera's clear colour in the corner, (0.2, 0.4, 0.6).
    EXPECT_EQ(img.At(4, 300), (std::array<int, 3>{51, 102, 153}));
    // The lit red box in the middle.
    std::array<int, 3> middle = img.At(195, 422);
    EXPECT_GT(middle[0], 120);
    EXPECT_LT(middle[1], 90);
    EXPECT_LT(middle[2], 90);
    // The green bar of the canvas near the bottom, exactly its colour (0, 0.8, 0.2).
    EXPECT_EQ(img.At(195, 784), (std::array<int, 3>{0, 204, 51}));
    // The white title text: some white pixels in its box, not a blank image.
    int white = 0;
    std::set<std::array<int, 3>> colours;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            std::array<int, 3> c = img.At(x, y);
            colours.insert(c);
            if (y >= 30 && y < 90 && c[0] > 240 && c[1] > 240 && c[2] > 240) ++white;
        }
    EXPECT_GT(white, 100);
    EXPECT_GT(colours.size(), 50u);
    // The outline's yellow around the box.
    int yellow = 0;
    for (int x = 0; x < img.width; ++x) {
        std::array<int, 3> c = img.At(x, 422);
        if (c[0] > 200 && c[1] > 200 && c[2] < 80) ++yellow;
    }
    EXPECT_GE(yellow, 4);
}

// A block floating 2 units over a floor, the key light coming down at 45 degrees, seen from
// straight above: its shadow falls 2 units further along the light, where the camera looks, as a
// dark patch with soft sides; beside it and round the block the floor is lit.
TEST(PlayScreenshotTest, ABodyCastsASoftShadowAlongTheLight) {
    if (std::string missing = test::PlayWindowMissing(); !missing.empty()) GTEST_SKIP() << missing;
    test::TempDir dir;
    std::string shot = dir.File("shot.png"), log = dir.File("play.log");
    std::string command = test::PlayUnderXvfb() + " --fresh --scene " +
                          (kData / "shadow.json").string() + " --shot-at 0.3:" + shot +
                          " --quit-at 0.4 >" + log + " 2>&1";
    ASSERT_TRUE(test::Succeeds(command)) << test::ReadFileBytes(log);
    test::PngImage img = test::PngImage::Load(shot);
    ASSERT_EQ(img.width, 390) << test::ReadFileBytes(log);
    auto grey = [&](int x, int y) {
        const std::array<int, 3> c = img.At(x, y);
        return c[0] + c[1] + c[2];
    };
    const int shadow = grey(195, 422), lit = grey(60, 422);
    // (The floor's shading shifts a little with the view across it.)
    EXPECT_NEAR(grey(330, 422), lit, 12);
    EXPECT_NEAR(grey(195, 200), lit, 12) << "past the shadow's end along the light";
    EXPECT_LT(shadow, lit - 60) << "the floor in the block's shadow is darker";
    // The shadow is 1 unit wide (about 70 pixels here): its side fades over a few pixels.
    int between = 0, dark = 0;
    for (int x = 120; x <= 270; ++x) {
        const int g = grey(x, 422);
        if (g < lit - 5 && g > shadow + 5) ++between;
        if (g <= shadow + 5) ++dark;
    }
    EXPECT_GE(between, 4) << "soft edges";
    EXPECT_GT(dark, 40);
    EXPECT_LT(dark, 90);
}

}  // namespace
}  // namespace rb
