#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace rb::test {

/// A PNG read back with an independent decoder (stb_image), for checking what was written.
struct PngImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    /// Empty (0 x 0) when the file cannot be read as a PNG.
    static PngImage Load(const std::filesystem::path& path);
    std::array<int, 3> At(int x, int y) const {
        const std::uint8_t* p = &rgba[static_cast<std::size_t>((y * width + x) * 4)];
        return {p[0], p[1], p[2]};
    }
};

}  // namespace rb::test
