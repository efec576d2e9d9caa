/*
 * Turns RGBA pixels into PNG bytes in memory and puts them on disk in two steps. Write encodes
 * first, so nothing on disk is touched when there is no image, then fills a ".part" file and
 * renames it onto the target, so a failed write leaves the target as it was.
 */
#include "gfx/PngWriter.hpp"

#include <stb/stb_image_write.h>

#include <fstream>
#include <system_error>

namespace rb {
namespace {

void AppendPngBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> PngWriter::Encode(int width, int height,
                                            const std::vector<std::uint8_t>& rgba) {
    // The cap keeps the row stride, at most 65536 * 4 = 262144 bytes, well inside the int that stb
    // takes.
    if (width <= 0 || height <= 0 || width > 65536 || height > 65536) return {};
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    if (rgba.size() < row * static_cast<std::size_t>(height)) return {};
    std::vector<std::uint8_t> out;
    if (!stbi_write_png_to_func(AppendPngBytes, &out, width, height, 4, rgba.data(),
                                static_cast<int>(row)))
        return {};
    return out;
}

bool PngWriter::Write(const std::filesystem::path& path, int width, int height,
                      const std::vector<std::uint8_t>& rgba, std::string* error) {
    std::vector<std::uint8_t> bytes = Encode(width, height, rgba);
    if (bytes.empty()) {
        if (error) *error = "no image to write";
        return false;
    }
    std::filesystem::path tmp = path;
    // Appends to the whole name, "a.png" to "a.png.part", so the temporary file shares the
    // target's directory.
    tmp += ".part";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
        if (!f) {
            if (error) *error = "cannot write " + tmp.string();
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    // The stream's scope has ended, so the file is closed before the rename.
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        // Built before the remove below, which overwrites ec.
        if (error) *error = "cannot write " + path.string() + ": " + ec.message();
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace rb
