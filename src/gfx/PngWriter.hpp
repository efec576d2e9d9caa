#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rb {

/// Writes 8-bit RGBA images as PNG files (deflate-compressed by stb_image_write).
class PngWriter {
  public:
    /// The PNG file's bytes for width x height pixels, rows top down, 4 bytes per pixel.
    /// Empty when the sizes are not positive or rgba is too short.
    static std::vector<std::uint8_t> Encode(int width, int height,
                                            const std::vector<std::uint8_t>& rgba);
    /// Encodes and writes to path (through a temporary file, renamed into place). False with
    /// *error set when it cannot.
    static bool Write(const std::filesystem::path& path, int width, int height,
                      const std::vector<std::uint8_t>& rgba, std::string* error);
};

}  // namespace rb
