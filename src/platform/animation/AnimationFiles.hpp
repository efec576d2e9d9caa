#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace rb {

/// Where animation assets (controllers and clips) are read from, and the one safe way to read
/// them. Asset paths are relative to the asset folder ("animation/robot.controller.json"), use
/// '/' as separator, and may not be absolute or climb out of the folder with "..".
class AnimationFiles {
  public:
    /// Largest asset file read, in bytes; bigger files are refused as damaged.
    static constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

    /// The asset folder: the one set by SetRoot, or else the build's assets/ folder.
    static std::filesystem::path Root();
    /// Points every later load at another asset folder (front ends that ship assets elsewhere).
    /// An empty path restores the build's folder. Call it before scenes load.
    static void SetRoot(std::filesystem::path root);

    /// Reads the asset at relativePath below root into text. On failure returns false and sets
    /// error to a sentence naming what is wrong (without the file name, which callers add).
    static bool ReadText(const std::filesystem::path& root, const std::string& relativePath,
                         std::string& text, std::string& error);
};

}  // namespace rb
