/*
 * Answers reads from a map filled once from the backend, and puts each write into that map before
 * passing it to the backend. Keys whose save failed wait in unsaved_, and the next write that
 * succeeds, or Close, sends their current values again. A null backend_ means memory only, so
 * Write and Close test for it before saving.
 */
#include "platform/storage/Prefs.hpp"

#include <limits>

#include "platform/core/Log.hpp"
#include "platform/storage/MemoryPrefsBackend.hpp"
#include "platform/storage/SqlitePrefsBackend.hpp"

namespace rb {

Prefs Prefs::Open(const std::filesystem::path& path, std::string* refusal) {
    // A null backend (already reported by Open) keeps the session in memory.
    return Prefs(SqlitePrefsBackend::Open(path, refusal));
}

Prefs Prefs::InMemory() {
    return Prefs(std::make_unique<MemoryPrefsBackend>());
}

Prefs::Prefs(std::unique_ptr<PrefsBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) return;
    std::vector<PrefEntry> entries;
    PrefsStatus status = backend_->List(entries);
    if (!status.Ok()) {
        Log::Error("Prefs store cannot be read (" + status.error +
                   "); progress of this session will not be saved");
        failureLogged_ = true;
        // With the backend gone, later writes cannot overwrite stored values that were never
        // loaded.
        backend_->Close();
        backend_.reset();
        return;
    }
    for (PrefEntry& entry : entries) values_.insert_or_assign(std::move(entry.key), entry.value);
}

Prefs::~Prefs() {
    Close();
}

Prefs::Prefs(Prefs&&) noexcept = default;

Prefs& Prefs::operator=(Prefs&& other) noexcept {
    if (this != &other) {
        // Values held back for the old store get their last chance here, before unsaved_ is
        // replaced.
        Close();
        backend_ = std::move(other.backend_);
        values_ = std::move(other.values_);
        unsaved_ = std::move(other.unsaved_);
        failureLogged_ = other.failureLogged_;
    }
    return *this;
}

bool Prefs::Has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::int32_t Prefs::ReadInt(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    const std::optional<std::int32_t> value = it->second.ToInt();
    // The insert reports true only for a key not yet in the set, so repeated reads of one bad
    // value log once.
    if (!value && oddValuesLogged_.insert(it->first).second) {
        std::string shown = it->second.AsString().substr(0, 40);
        // Control and non-ASCII bytes become '?', which keeps the log entry on one line; the cast
        // stops high bytes from comparing as negative.
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
                c = '?';
        Log::Error("Prefs value of \"" + it->first + "\" is not a 32-bit whole number (\"" + shown +
                   "\"); it reads as 0");
    }
    return value.value_or(0);
}

std::string Prefs::ReadString(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second.AsString();
}

void Prefs::WriteInt(std::string_view key, std::int32_t value) {
    Write(key, PrefValue::Int(value));
}

void Prefs::WriteString(std::string_view key, std::string_view value) {
    Write(key, PrefValue::String(value));
}

std::int32_t Prefs::CountUp(std::string_view key) {
    const std::int32_t value = ReadInt(key);
    // At 2147483647 adding one would be signed overflow, which is undefined. An absent key reads
    // as 0, so its first count stores 1.
    const std::int32_t next = value == std::numeric_limits<std::int32_t>::max() ? value : value + 1;
    WriteInt(key, next);
    return next;
}

std::vector<PrefEntry> Prefs::Entries() const {
    std::vector<PrefEntry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) entries.push_back({key, value});
    return entries;
}

bool Prefs::IsDegraded() const {
    return !backend_ || !unsaved_.empty();
}

void Prefs::Close() {
    if (!backend_) return;
    // Must come before the backend closes, since writes fail afterwards. backend_ itself stays
    // set, so a later Write fails there and marks its key unsaved.
    SaveHeldBack();
    backend_->Close();
}

void Prefs::Write(std::string_view key, PrefValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::string(key), PrefValue()).first;
    it->second = std::move(value);
    if (!backend_) return;

    PrefsStatus status = Save(key, it->second);
    if (!status.Ok()) {
        unsaved_.insert(it->first);
        if (!failureLogged_) {
            Log::Error("Prefs store cannot save (" + status.error +
                       "); values are kept in memory for this session");
            failureLogged_ = true;
        }
        return;
    }
    // The save just made supersedes an older failed one for this key, so the key leaves the set
    // before the others are retried.
    if (auto held = unsaved_.find(key); held != unsaved_.end()) unsaved_.erase(held);
    SaveHeldBack();
}

PrefsStatus Prefs::Save(std::string_view key, const PrefValue& value) {
    return value.IsInt() ? backend_->SetInt(key, value.AsInt())
                         : backend_->SetString(key, value.AsString());
}

// The store took a write again: save the values that earlier failures kept in memory only.
void Prefs::SaveHeldBack() {
    if (unsaved_.empty()) return;
    std::size_t held = unsaved_.size();
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
        // The lookup needs no end check, because Write puts a key in values_ before marking it
        // unsaved. The first failure stops the pass: with a, b and c held and b failing, a has
        // left the set while b and c wait.
        if (!Save(*it, values_.find(*it)->second).Ok()) return;
        it = unsaved_.erase(it);
    }
    Log::Info("Prefs store saves again; " + std::to_string(held) +
              " values held in memory were saved");
}

}  // namespace rb
