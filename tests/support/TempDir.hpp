#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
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
    /// The path of a file inside, as text.
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    /// Writes text to a file at a path relative to the folder, making folders on the way.
    std::filesystem::path Write(const std::string& relative, const std::string& text) const;

  private:
    std::filesystem::path path_;
};

/// The whole content of a file (empty when it cannot be read).
std::string ReadFileBytes(const std::filesystem::path& path);
/// Replaces a file's content.
void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);

namespace fs = std::filesystem;

inline TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "ragbots-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    fs::permissions(path_, fs::perms(0755));
}

inline TempDir::~TempDir() {
    std::error_code ec;
    // Tests take permissions away; give them back so that everything can be removed.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(path_, ec);
}

inline fs::path TempDir::Write(const std::string& relative, const std::string& text) const {
    fs::path p = path_ / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

inline std::string ReadFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace rb::test
