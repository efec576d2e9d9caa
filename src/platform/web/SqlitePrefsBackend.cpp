// The browser build has no SQLite: its store is LocalStoragePrefsBackend. This stands in for
// the SQLite file store so the code that names it links; a file store never opens here.
#include "platform/storage/SqlitePrefsBackend.hpp"

#include "platform/core/Log.hpp"

namespace rb {
namespace {

// The one reason shared by the log line in Open, the error from SetAside and the failed statuses
// below.
constexpr const char* kUnavailable = "the browser build has no SQLite file store";

}  // namespace

// Defined ahead of the constructor and destructor, which need the complete type to destroy a
// unique_ptr to it.
struct SqlitePrefsBackend::Impl {
    std::filesystem::path path;
};

// Gives null for every path; the string argument stays untouched, so the reason reaches the log
// only.
std::unique_ptr<SqlitePrefsBackend> SqlitePrefsBackend::Open(const std::filesystem::path& path,
                                                             std::string*) {
    Log::Error("Prefs store " + path.string() + " cannot be opened: " + kUnavailable);
    return nullptr;
}

// Touches no file: the output path keeps its value and the callback is not called.
bool SqlitePrefsBackend::SetAside(const std::filesystem::path&, std::string_view,
                                  std::filesystem::path&, std::string& error,
                                  const std::function<void()>&) {
    error = kUnavailable;
    return false;
}

SqlitePrefsBackend::SqlitePrefsBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SqlitePrefsBackend::~SqlitePrefsBackend() = default;
bool SqlitePrefsBackend::Has(std::string_view) {
    return false;
}
std::optional<PrefValue> SqlitePrefsBackend::Get(std::string_view) {
    return std::nullopt;
}
PrefsStatus SqlitePrefsBackend::SetInt(std::string_view, std::int32_t) {
    return PrefsStatus::Failure(kUnavailable);
}
PrefsStatus SqlitePrefsBackend::SetString(std::string_view, std::string_view) {
    return PrefsStatus::Failure(kUnavailable);
}
PrefsStatus SqlitePrefsBackend::List(std::vector<PrefEntry>& entries) {
    // Emptied before failing, so a caller that ignores the status finds no stale entries.
    entries.clear();
    return PrefsStatus::Failure(kUnavailable);
}
void SqlitePrefsBackend::Close() {}
// Dereferences impl_, so it needs an object built with a non-null Impl; Open builds none.
const std::filesystem::path& SqlitePrefsBackend::Path() const {
    return impl_->path;
}
bool SqlitePrefsBackend::IsReadOnly() const {
    return true;
}

}  // namespace rb
