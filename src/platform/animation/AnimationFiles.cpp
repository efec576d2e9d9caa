/*
 * Keeps one process-wide asset folder setting and reads whole asset files into strings. Root and
 * SetRoot share a function-local path guarded by a mutex, while ReadText takes its folder as an
 * argument and uses none of that state. ReadText checks the path's text first, then the file on
 * disk, and assigns text only once all checks have passed.
 */
#include "platform/animation/AnimationFiles.hpp"

#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#ifndef RAGBOTS_ASSET_DIR
#define RAGBOTS_ASSET_DIR "assets"
#endif

namespace rb {
namespace {

std::mutex& RootMutex() {
    static std::mutex m;
    return m;
}

std::filesystem::path& RootOverride() {
    static std::filesystem::path root;
    return root;
}

}  // namespace

std::filesystem::path AnimationFiles::Root() {
    std::lock_guard lock(RootMutex());
    // The result is copied under the lock, so a later SetRoot does not alter a path already handed
    // out.
    return RootOverride().empty() ? std::filesystem::path(RAGBOTS_ASSET_DIR) : RootOverride();
}

void AnimationFiles::SetRoot(std::filesystem::path root) {
    std::lock_guard lock(RootMutex());
    RootOverride() = std::move(root);
}

bool AnimationFiles::ReadText(const std::filesystem::path& root, const std::string& relativePath,
                              std::string& text, std::string& error) {
    if (relativePath.empty()) {
        error = "the asset path is empty";
        return false;
    }
    if (relativePath.find('\\') != std::string::npos ||
        relativePath.find('\0') != std::string::npos) {
        error = "the asset path must use '/' as separator";
        return false;
    }
    std::filesystem::path rel(relativePath);
    if (rel.is_absolute() || relativePath.front() == '/') {
        error = "the asset path must be relative to the asset folder";
        return false;
    }
    // Whole path parts are compared, so "a..b.json" passes while "a/../b.json" is refused.
    for (const auto& part : rel)
        if (part == "..") {
            error = "the asset path may not contain \"..\"";
            return false;
        }
    std::filesystem::path full = root / rel;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(full, ec)) {
        error = "no such file in the asset folder";
        return false;
    }
    std::uintmax_t size = std::filesystem::file_size(full, ec);
    if (ec) {
        error = "cannot read the file";
        return false;
    }
    if (size > kMaxFileBytes) {
        error = "the file is larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return false;
    }
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    std::ostringstream buffer;
    // For an empty file this sets failbit on buffer, not on in, so the result is empty text and
    // true.
    buffer << in.rdbuf();
    if (in.bad()) {
        error = "cannot read the file";
        return false;
    }
    text = buffer.str();
    return true;
}

}  // namespace rb
