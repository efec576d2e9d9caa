#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rb {

/// Writes 8-bit RGBA images as PNG files (uncompressed deflate blocks: large but simple).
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
    /// CRC-32 (as PNG chunks use) and Adler-32 (as zlib streams use) of bytes.
    static std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
    static std::uint32_t Adler32(const std::uint8_t* data, std::size_t size);
};

}  // namespace rb
