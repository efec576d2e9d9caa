#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace rb::test {

/// A fresh directory under the system temp directory, removed with everything in it (whatever
/// its permissions) when the object goes. World-readable, so a child process that dropped its
/// privileges can reach files inside.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

/// The whole content of a file (empty when it cannot be read).
std::string ReadFileBytes(const std::filesystem::path& path);
/// Replaces a file's content.
void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace rb::test
