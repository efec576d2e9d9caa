/*
 * Builds the game's settings from a JSON file, environment variables and command-line options,
 * applied in that order so that later sources win. One table, `kFields`, ties each key to its
 * environment variable, its kind and its place in `Settings`, and all three sources look settings
 * up there. Values are checked by kind before they are stored, so a rejected value leaves the
 * previous one standing. Problems are collected in a list instead of stopping the load, and
 * messages about a value state what was expected without quoting it, because some settings are
 * secrets.
 */
#include "platform/services/SettingsLoader.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#ifndef RAGBOTS_ASSET_DIR
// Fallback for builds that do not define the directory; being relative, it resolves against the
// working directory.
#define RAGBOTS_ASSET_DIR "assets"
#endif

namespace rb {
namespace {

using Json = nlohmann::ordered_json;

// The kind selects the check, the error text and which accessor of a `Field` is used, so a new
// kind needs a case in `Expectation`, `ApplyText` and `ApplyJson`.
enum class Kind { SdkKey, AdUnitId, Rate, Seconds, ConsentState, Directory };

// One row of the settings table. Exactly one of `text`, `number` and `integer` is set, and it must
// match `kind`: the apply functions call the accessor for the kind without a null check.
struct Field {
    const char* key;
    const char* environment;
    Kind kind;
    std::string* (*text)(Settings&);
    double* (*number)(Settings&);
    int* (*integer)(Settings&);
};

// clang-format off
const Field kFields[] = {
    {"ads.sdkKey", "RAGBOTS_ADS_SDK_KEY", Kind::SdkKey,
     [](Settings& s) { return &s.ads.sdkKey; }, nullptr, nullptr},
    {"ads.bannerAdUnitId", "RAGBOTS_ADS_BANNER_AD_UNIT_ID", Kind::AdUnitId,
     [](Settings& s) { return &s.ads.bannerAdUnitId; }, nullptr, nullptr},
    {"ads.interstitialAdUnitId", "RAGBOTS_ADS_INTERSTITIAL_AD_UNIT_ID", Kind::AdUnitId,
     [](Settings& s) { return &s.ads.interstitialAdUnitId; }, nullptr, nullptr},
    {"ads.rewardedAdUnitId", "RAGBOTS_ADS_REWARDED_AD_UNIT_ID", Kind::AdUnitId,
     [](Settings& s) { return &s.ads.rewardedAdUnitId; }, nullptr, nullptr},
    {"testAdNetwork.fillRate", "RAGBOTS_TEST_AD_NETWORK_FILL_RATE", Kind::Rate,
     nullptr, [](Settings& s) { return &s.testAdNetwork.fillRate; }, nullptr},
    {"testAdNetwork.loadLatencySeconds", "RAGBOTS_TEST_AD_NETWORK_LOAD_LATENCY_SECONDS",
     Kind::Seconds, nullptr, [](Settings& s) { return &s.testAdNetwork.loadLatencySeconds; },
     nullptr},
    {"testAdNetwork.displayFailureRate", "RAGBOTS_TEST_AD_NETWORK_DISPLAY_FAILURE_RATE",
     Kind::Rate, nullptr, [](Settings& s) { return &s.testAdNetwork.displayFailureRate; },
     nullptr},
    {"testAdNetwork.consentDialogState", "RAGBOTS_TEST_AD_NETWORK_CONSENT_DIALOG_STATE",
     Kind::ConsentState, nullptr, nullptr,
     [](Settings& s) { return &s.testAdNetwork.consentDialogState; }},
    {"testAdNetwork.autoCloseSeconds", "RAGBOTS_TEST_AD_NETWORK_AUTO_CLOSE_SECONDS",
     Kind::Seconds, nullptr, [](Settings& s) { return &s.testAdNetwork.autoCloseSeconds; },
     nullptr},
    {"dataDirectory", "RAGBOTS_DATA_DIRECTORY", Kind::Directory,
     [](Settings& s) { return &s.dataDirectory; }, nullptr, nullptr},
};
// clang-format on

constexpr std::size_t kMaxFileBytes = 1 << 20;
constexpr std::size_t kMaxDirectoryLength = 4096;

const char* Expectation(Kind kind) {
    switch (kind) {
        case Kind::SdkKey:
            return "must be 86 letters, digits or underscores";
        case Kind::AdUnitId:
            return "must be 16 hexadecimal digits";
        case Kind::Rate:
            return "must be a number from 0 to 1";
        case Kind::Seconds:
            return "must be a number of seconds, 0 or more";
        case Kind::ConsentState:
            return "must be 0 (not determined), 1 (applies) or 2 (does not apply)";
        case Kind::Directory:
            return "must be a path without control characters";
    }
    // Reached only for a value outside the enumeration, since every kind returns above.
    return "is not valid";
}

// Matches the full dotted key exactly, case included; a section name such as "ads" alone finds
// nothing.
const Field* FindField(std::string_view key) {
    for (const auto& field : kFields)
        if (key == field.key) return &field;
    return nullptr;
}

// Keys come from outside; show them printable and short, never as raw bytes.
std::string Printable(std::string_view key) {
    std::string out;
    for (char c : key.substr(0, 64)) {
        const auto u = static_cast<unsigned char>(c);
        out += (u >= 0x20 && u < 0x7f) ? c : '?';
    }
    if (key.size() > 64) out += "...";
    return out;
}

bool ValidText(Kind kind, std::string_view value) {
    switch (kind) {
        case Kind::SdkKey:
            return SettingsLoader::IsValidSdkKey(value);
        case Kind::AdUnitId:
            return SettingsLoader::IsValidAdUnitId(value);
        case Kind::Directory:
            if (value.size() > kMaxDirectoryLength) return false;
            // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 names, would
            // otherwise be negative and count as control characters. An empty directory passes.
            for (char c : value)
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
            return true;
        default:
            return false;
    }
}

bool ValidNumber(Kind kind, double value) {
    // NaN and infinity are refused for both kinds; seconds have no upper limit beyond that.
    if (!std::isfinite(value)) return false;
    if (kind == Kind::Rate) return value >= 0.0 && value <= 1.0;
    return value >= 0.0;
}

// The whole text must be one number, though white space around it is tolerated: " 0.5 " passes,
// "0.5x" does not.
bool ParseDouble(std::string_view text, double& value) {
    if (text.empty() || text.size() > 64) return false;
    std::istringstream in{std::string(text)};
    // The classic locale fixes the decimal point as '.', whatever global locale the process has
    // set.
    in.imbue(std::locale::classic());
    in >> value;
    if (in.fail()) return false;
    in >> std::ws;
    // Only end of input is tested: reading "0.5" may already reach it, and skipping white space
    // after that can set the fail bit on a good number.
    return in.eof();
}

// Stricter than `ParseDouble`: "2" passes, while " 2", "+2" and "2.0" fail. On "2x" `value` is
// already 2 when false is returned, so callers must check the result first.
bool ParseInt(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Returns void so that callers can record the error and leave in a single return statement.
void Reject(std::vector<SettingsError>& errors, const Field& field, const std::string& source) {
    errors.push_back({field.key, source, Expectation(field.kind)});
}

// Applies a value given as text (environment, option).
void ApplyText(const Field& field, std::string_view value, const std::string& source,
               Settings& settings, std::vector<SettingsError>& errors) {
    switch (field.kind) {
        case Kind::SdkKey:
        case Kind::AdUnitId:
        case Kind::Directory:
            // Validation comes before the assignment, so a bad option cannot wipe out a good value
            // from the file.
            if (!ValidText(field.kind, value)) return Reject(errors, field, source);
            *field.text(settings) = std::string(value);
            return;
        case Kind::Rate:
        case Kind::Seconds: {
            double number = 0.0;
            if (!ParseDouble(value, number) || !ValidNumber(field.kind, number))
                return Reject(errors, field, source);
            *field.number(settings) = number;
            return;
        }
        case Kind::ConsentState: {
            int state = 0;
            // The range check relies on `||` stopping early, so `state` is judged only after a
            // successful parse.
            if (!ParseInt(value, state) || state < 0 || state > 2)
                return Reject(errors, field, source);
            *field.integer(settings) = state;
            return;
        }
    }
}

// Applies a value given in the settings file.
void ApplyJson(const Field& field, const Json& value, const std::string& source, Settings& settings,
               std::vector<SettingsError>& errors) {
    switch (field.kind) {
        case Kind::SdkKey:
        case Kind::AdUnitId:
        case Kind::Directory:
            if (!value.is_string()) return Reject(errors, field, source);
            // Strings from the file pass through the same check and assignment as those from the
            // environment and options.
            return ApplyText(field, value.get_ref<const std::string&>(), source, settings, errors);
        case Kind::Rate:
        case Kind::Seconds: {
            // Integers count as numbers too, so a rate may be written as 1, but a quoted "1" is
            // refused.
            if (!value.is_number()) return Reject(errors, field, source);
            const double number = value.get<double>();
            if (!ValidNumber(field.kind, number)) return Reject(errors, field, source);
            *field.number(settings) = number;
            return;
        }
        case Kind::ConsentState: {
            // Only JSON integers pass: 1.0 is a floating-point value and is refused.
            if (!value.is_number_integer()) return Reject(errors, field, source);
            // The range is checked at 64 bits, in the type the parser stored, before narrowing to
            // int; 4294967297 could otherwise end up as 1.
            if (value.is_number_unsigned()
                    ? value.get<std::uint64_t>() > 2
                    : (value.get<std::int64_t>() < 0 || value.get<std::int64_t>() > 2))
                return Reject(errors, field, source);
            *field.integer(settings) = value.get<int>();
            return;
        }
    }
}

// Finds keys given twice in one object (the parser itself keeps the last silently).
class DuplicateKeyFinder {
  public:
    // Called by the parser for each event. It keeps one frame per open object or array, and each
    // frame has its own key set, so the same key in two different objects is no duplicate.
    bool operator()(int /*depth*/, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                frames_.push_back({true, {}, {}});
                break;
            case Json::parse_event_t::array_start:
                frames_.push_back({false, {}, {}});
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                if (!frames_.empty()) frames_.pop_back();
                break;
            case Json::parse_event_t::key:
                if (!frames_.empty() && parsed.is_string()) {
                    Frame& top = frames_.back();
                    // `current` must be set before `Path()` is called, because the path ends with
                    // it. A key given three times is recorded twice.
                    top.current = parsed.get<std::string>();
                    if (!top.keys.insert(top.current).second) duplicates_.push_back(Path());
                }
                break;
            case Json::parse_event_t::value:
                break;
        }
        // True tells the parser to keep the element; false would drop it from the result.
        return true;
    }

    const std::vector<std::string>& Duplicates() const { return duplicates_; }

  private:
    // An open object or array; `keys` and `current` stay empty for arrays.
    struct Frame {
        bool object;
        std::set<std::string> keys;
        std::string current;
    };

    // Joins the open frames from the outside in, with "[]" for an array: a repeated "id" in an
    // object inside the array "list" gives "list.[].id".
    std::string Path() const {
        std::string path;
        for (const auto& frame : frames_) {
            if (!path.empty()) path += '.';
            path += frame.object ? frame.current : "[]";
        }
        return path;
    }

    std::vector<Frame> frames_;
    std::vector<std::string> duplicates_;
};

std::string LineAndColumn(std::string_view text, std::size_t byte) {
    // An error at the end of the input may be reported one past the last character.
    if (byte > text.size()) byte = text.size();
    std::size_t line = 1;
    std::size_t lineStart = 0;
    // Stops before the faulty byte, so a newline that is itself the fault belongs to the line it
    // ends. Written as `i + 1 < byte` so that 0 does not wrap around.
    for (std::size_t i = 0; i + 1 < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    const std::size_t column = byte > lineStart ? byte - lineStart : 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

std::string SettingsError::Text() const {
    // Errors about a whole source, such as an unreadable file, carry no setting name.
    if (setting.empty()) return source + ": " + message;
    return source + ": " + setting + " " + message;
}

std::string SettingsResult::ErrorText() const {
    std::string text;
    for (const auto& error : errors) text += error.Text() + "\n";
    return text;
}

bool SettingsLoader::IsValidSdkKey(std::string_view key) {
    if (key.size() != 86) return false;
    for (char c : key) {
        // Explicit ASCII ranges keep the result independent of the locale, unlike `std::isalnum`.
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

bool SettingsLoader::IsValidAdUnitId(std::string_view id) {
    if (id.size() != 16) return false;
    for (char c : id) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!ok) return false;
    }
    return true;
}

// Faults of the whole text end the function; a fault in one setting is recorded and the rest are
// still applied, so one run reports them all.
void SettingsLoader::ApplyFileText(std::string_view text, const std::string& source,
                                   Settings& settings, std::vector<SettingsError>& errors) {
    if (text.size() > kMaxFileBytes) {
        errors.push_back({"", source, "is larger than 1 MiB"});
        return;
    }
    DuplicateKeyFinder duplicates;
    Json root;
    try {
        // `std::ref` is needed because the parser takes its callback by value; the duplicates
        // would otherwise gather in a copy.
        root = Json::parse(text, std::ref(duplicates));
    } catch (const Json::parse_error& e) {
        // The parser's own message quotes the text around the fault, which may be a secret.
        errors.push_back({"", source, "is not valid JSON (" + LineAndColumn(text, e.byte) + ")"});
        return;
    } catch (const Json::exception&) {
        errors.push_back({"", source, "is not valid JSON"});
        return;
    }
    for (const auto& path : duplicates.Duplicates())
        errors.push_back({Printable(path), source, "is given more than once"});
    if (!root.is_object()) {
        errors.push_back({"", source, "must hold a JSON object"});
        return;
    }
    for (const auto& [name, value] : root.items()) {
        if (name == "ads" || name == "testAdNetwork") {
            if (!value.is_object()) {
                errors.push_back({name, source, "must be an object of settings"});
                continue;
            }
            for (const auto& [inner, innerValue] : value.items()) {
                // Nested names become table keys: "fillRate" inside "testAdNetwork" is looked up
                // as "testAdNetwork.fillRate".
                const std::string key = name + "." + inner;
                const Field* field = FindField(key);
                if (!field) {
                    errors.push_back({Printable(key), source, "is not a known setting"});
                    continue;
                }
                ApplyJson(*field, innerValue, source, settings, errors);
            }
            continue;
        }
        // Besides "dataDirectory", this also accepts a dotted key written at the top level, such
        // as "ads.sdkKey", because the table holds full keys.
        const Field* field = FindField(name);
        if (!field) {
            errors.push_back({Printable(name), source, "is not a known setting"});
            continue;
        }
        ApplyJson(*field, value, source, settings, errors);
    }
}

void SettingsLoader::ApplyFile(const std::string& path, Settings& settings,
                               std::vector<SettingsError>& errors) {
    const std::string source = "settings file " + path;
    // Binary mode keeps the bytes as they are, so reported positions match the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back({"", source, "cannot be read"});
        return;
    }
    std::string text;
    char buffer[4096];
    // The last, short read fails but still delivers bytes, hence the `gcount` test: 5000 bytes
    // arrive as 4096 and then 904, and the next read gives 0 and ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Stops soon after the limit, so a huge file is never held whole; `ApplyFileText` then
        // reports the size.
        if (text.size() > kMaxFileBytes) break;
    }
    // Tests `bad` and not `fail`, which is set after any normal read to the end.
    if (in.bad()) {
        errors.push_back({"", source, "cannot be read"});
        return;
    }
    ApplyFileText(text, source, settings, errors);
}

void SettingsLoader::ApplyEnvironment(const EnvironmentReader& environment, Settings& settings,
                                      std::vector<SettingsError>& errors) {
    if (!environment) return;
    for (const auto& field : kFields) {
        const char* value = environment(field.environment);
        // An empty variable counts as unset and keeps the earlier value, whereas an option such as
        // "dataDirectory=" does set an empty one.
        if (!value || !*value) continue;
        ApplyText(field, value, std::string("environment variable ") + field.environment, settings,
                  errors);
    }
}

void SettingsLoader::ApplyOverrides(const std::vector<std::string>& overrides, Settings& settings,
                                    std::vector<SettingsError>& errors) {
    for (std::size_t i = 0; i < overrides.size(); ++i) {
        // Options are named by position, counted from 1, since their text may contain a secret.
        const std::string source = "command-line option " + std::to_string(i + 1);
        const std::string& option = overrides[i];
        // Splits at the first '=' only, so a value may contain more: "dataDirectory=saves=old"
        // sets "saves=old".
        const auto equals = option.find('=');
        if (equals == std::string::npos) {
            errors.push_back({"", source, "must have the form key=value"});
            continue;
        }
        const std::string_view key = std::string_view(option).substr(0, equals);
        const Field* field = FindField(key);
        if (!field) {
            errors.push_back({Printable(key), source, "is not a known setting"});
            continue;
        }
        ApplyText(*field, std::string_view(option).substr(equals + 1), source, settings, errors);
    }
}

void SettingsLoader::CheckComplete(const Settings& settings, std::vector<SettingsError>& errors) {
    // The table's accessors take a mutable `Settings`, so the check reads through a copy.
    Settings copy = settings;
    for (const auto& field : kFields) {
        // Only the account keys are required. A key whose values were all rejected is reported
        // here too, as its field is still empty.
        if (field.kind != Kind::SdkKey && field.kind != Kind::AdUnitId) continue;
        if (!field.text(copy)->empty()) continue;
        errors.push_back({field.key, "settings",
                          std::string("is not set (settings file, environment variable ") +
                              field.environment + " or option " + field.key + "=...)"});
    }
}

// The order of calls is the precedence: a consent state of 1 in the file, 2 in the environment and
// 0 as an option ends as 0. `CheckComplete` must come last, once every source has had its chance
// to fill a key.
SettingsResult SettingsLoader::Load(const SettingsSources& sources) {
    SettingsResult result;
    if (!sources.filePath.empty()) ApplyFile(sources.filePath, result.settings, result.errors);
    ApplyEnvironment(sources.environment, result.settings, result.errors);
    ApplyOverrides(sources.overrides, result.settings, result.errors);
    CheckComplete(result.settings, result.errors);
    return result;
}

EnvironmentReader SettingsLoader::ProcessEnvironment() {
    // The pointer from `getenv` belongs to the environment; `ApplyText` copies the text before the
    // next lookup.
    return [](const char* name) -> const char* { return std::getenv(name); };
}

std::string SettingsLoader::DefaultPath() {
    return std::string(RAGBOTS_ASSET_DIR) + "/settings.json";
}

}  // namespace rb
