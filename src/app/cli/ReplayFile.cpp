#include "app/cli/ReplayFile.hpp"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace rb {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

constexpr const char* kSettingsPrefix = "testAdNetwork.";

// One "key": value line of the header; throws on text that is not UTF-8.
std::string Field(const char* key, const OrderedJson& value) {
    return "\"" + std::string(key) + "\": " + value.dump() + ",\n";
}

class Reader {
  public:
    explicit Reader(std::vector<std::string>& errors) : errors_(errors) {}
    void Fail(const std::string& where, const std::string& what) {
        errors_.push_back("/" + where + ": " + what);
    }
    const Json* Need(const Json& doc, const char* key) {
        auto it = doc.find(key);
        if (it == doc.end()) {
            Fail(key, "is missing");
            return nullptr;
        }
        return &*it;
    }
    // A whole number from lo to hi (all the numbers of a recording are 0 or more).
    template <typename T>
    bool Integer(const Json& doc, const char* key, std::uint64_t lo, std::uint64_t hi, T& out) {
        const Json* v = Need(doc, key);
        if (!v) return false;
        if (!v->is_number_unsigned() || v->get<std::uint64_t>() < lo ||
            v->get<std::uint64_t>() > hi) {
            Fail(key, "expected a whole number from " + std::to_string(lo) + " to " +
                          std::to_string(hi));
            return false;
        }
        out = static_cast<T>(v->get<std::uint64_t>());
        return true;
    }

  private:
    std::vector<std::string>& errors_;
};

}  // namespace

bool ReplayFile::Save(const std::string& path, std::string* error) const {
    std::string text;
    try {
        OrderedJson storeJson = OrderedJson::array();
        for (const PrefEntry& e : store) {
            if (e.value.IsInt())
                storeJson.push_back(OrderedJson::array({e.key, e.value.AsInt()}));
            else
                storeJson.push_back(OrderedJson::array({e.key, e.value.AsString()}));
        }
        text = "{" + Field("ragbotsReplay", kVersion) + Field("scene", scene) +
               Field("seed", seed) + Field("levels", levels) + Field("seconds", seconds) +
               Field("settings", settings) + Field("date", static_cast<std::int64_t>(date)) +
               Field("frames", frames) + Field("store", storeJson) + Field("adCloses", adCloses) +
               "\"input\": " + input.ToJson() + "}\n";
    } catch (const OrderedJson::type_error&) {
        if (error) *error = path + ": the scene path or the store holds text that is not UTF-8";
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << text;
    out.close();
    if (!out) {
        if (error) *error = path + ": cannot write the recording";
        return false;
    }
    return true;
}

std::optional<ReplayFile> ReplayFile::Load(const std::string& path,
                                           std::vector<std::string>* errors) {
    std::vector<std::string> local;
    std::vector<std::string>& errs = errors ? *errors : local;
    errs.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errs.push_back(path + ": cannot open the file");
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    Json doc = Json::parse(buffer.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        errs.push_back(path + ": not a JSON object");
        return std::nullopt;
    }
    ReplayFile r;
    Reader read(errs);
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        static const char* kKeys[] = {"ragbotsReplay", "scene",    "seed", "levels",
                                      "seconds",       "settings", "date", "frames",
                                      "store",         "adCloses", "input"};
        bool known = false;
        for (const char* k : kKeys) known = known || it.key() == k;
        if (!known) read.Fail(it.key(), "unknown key");
    }
    int version = 0;
    if (read.Integer(doc, "ragbotsReplay", 1, 1, version) && version != kVersion)
        read.Fail("ragbotsReplay", "unknown version");
    if (const Json* v = read.Need(doc, "scene")) {
        if (v->is_string())
            r.scene = v->get<std::string>();
        else
            read.Fail("scene", "expected a string");
    }
    read.Integer(doc, "seed", 0, std::numeric_limits<std::uint64_t>::max(), r.seed);
    read.Integer(doc, "levels", 0, 1'000'000, r.levels);
    if (const Json* v = read.Need(doc, "seconds")) {
        if (v->is_number() && std::isfinite(v->get<double>()) && v->get<double>() >= 0)
            r.seconds = v->get<double>();
        else
            read.Fail("seconds", "expected a number of seconds");
    }
    if (const Json* v = read.Need(doc, "settings")) {
        if (!v->is_array()) read.Fail("settings", "expected a list of \"key=value\" texts");
        for (std::size_t i = 0; v->is_array() && i < v->size(); ++i) {
            const Json& s = (*v)[i];
            // Only the test network's behaviour is recorded; the ad account stays in settings.
            if (s.is_string() && s.get<std::string>().starts_with(kSettingsPrefix))
                r.settings.push_back(s.get<std::string>());
            else
                read.Fail("settings/" + std::to_string(i),
                          std::string("expected a \"") + kSettingsPrefix + "key=value\" text");
        }
    }
    std::int64_t date = 0;
    if (read.Integer(doc, "date", 0, std::numeric_limits<std::int64_t>::max(), date))
        r.date = static_cast<std::time_t>(date);
    read.Integer(doc, "frames", 1, std::numeric_limits<std::uint32_t>::max(), r.frames);
    if (const Json* v = read.Need(doc, "store")) {
        if (!v->is_array()) read.Fail("store", "expected a list of [key, value] pairs");
        for (std::size_t i = 0; v->is_array() && i < v->size(); ++i) {
            const Json& e = (*v)[i];
            const bool pair = e.is_array() && e.size() == 2 && e[0].is_string();
            if (pair && e[1].is_string()) {
                r.store.push_back(
                    {e[0].get<std::string>(), PrefValue::String(e[1].get<std::string>())});
            } else if (pair && e[1].is_number_integer() &&
                       e[1].get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                       e[1].get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max()) {
                r.store.push_back(
                    {e[0].get<std::string>(),
                     PrefValue::Int(static_cast<std::int32_t>(e[1].get<std::int64_t>()))});
            } else {
                read.Fail("store/" + std::to_string(i),
                          "expected [key, 32-bit integer] or [key, text]");
            }
        }
    }
    if (const Json* v = read.Need(doc, "adCloses")) {
        if (!v->is_array()) read.Fail("adCloses", "expected a list of frame numbers");
        for (std::size_t i = 0; v->is_array() && i < v->size(); ++i) {
            const Json& f = (*v)[i];
            if (!f.is_number_unsigned() || f.get<std::uint64_t>() == 0 ||
                (!r.adCloses.empty() && f.get<std::uint64_t>() <= r.adCloses.back())) {
                read.Fail("adCloses/" + std::to_string(i), "expected ascending frame numbers");
                break;
            }
            r.adCloses.push_back(f.get<std::uint64_t>());
        }
    }
    if (const Json* v = read.Need(doc, "input")) {
        std::vector<std::string> inputErrors;
        std::optional<InputScript> script = InputScript::Parse(v->dump(), &inputErrors);
        if (script && !script->truncated)
            r.input = std::move(*script);
        else if (script)
            read.Fail("input", "the recording was cut short");
        for (const std::string& e : inputErrors) errs.push_back("/input" + e);
    }
    if (!errs.empty()) {
        for (std::string& e : errs) e = path + ": " + e;
        return std::nullopt;
    }
    return r;
}

}  // namespace rb
