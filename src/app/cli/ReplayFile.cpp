/*
 * Turns a recorded run into a JSON text file and back, and computes the digest that ties a
 * recording to its scene and asset files. Saving joins the keys by hand in a fixed order, with the
 * input script's own JSON as the last value. Loading parses the file once and passes the document
 * through small checks that add to one error list; only an empty list at the end yields a
 * recording. The digest hashes the name, size and contents of each file in a fixed order, so two
 * runs can be compared by one short text.
 */
#include "app/cli/ReplayFile.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "game/GameRuntime.hpp"
#include "platform/sceneio/JsonText.hpp"
#include "platform/sceneio/LoadOptions.hpp"

namespace rb {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

constexpr const char* kSettingsPrefix = "testAdNetwork.";

// One "key": value line of the header; throws on text that is not UTF-8.
std::string Field(const char* key, const OrderedJson& value) {
    // dump() quotes and escapes the value, but the key is pasted in as it is, so keys must be
    // plain names. The trailing comma means a field cannot come last in the object.
    return "\"" + std::string(key) + "\": " + value.dump() + ",\n";
}

// Collects problems instead of stopping at the first, so one Load can report several mistakes in a
// file. Each message starts with the place, as in "/seed: is missing". It keeps a reference to the
// caller's list, which must outlive it.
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
        // The type is tested first because get would throw on a text or a list. -1 and 3.0 are
        // refused too, as the parser stores them as signed and floating-point numbers. On failure
        // out keeps its old value.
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

void RejectUnknownKeys(const Json& doc, Reader& read) {
    // A key that Save writes must also be listed here, or Load refuses the files Save makes.
    static const char* kKeys[] = {"ragbotsReplay", "scene",   "assets",   "seed",
                                  "levels",        "seconds", "settings", "date",
                                  "frames",        "store",   "adCloses", "input"};
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        bool known = false;
        for (const char* k : kKeys) known = known || it.key() == k;
        if (!known) read.Fail(it.key(), "unknown key");
    }
}

// The version, the scene and its digest, the seed, and what the run was asked to do.
void ReadHeader(const Json& doc, Reader& read, ReplayFile& r) {
    // Stays 0 when the version is missing or out of range, which also skips the digest check
    // below, so a bad version gives no second error about the digest.
    int version = 0;
    // Version 1 is version 2 without the digest.
    read.Integer(doc, "ragbotsReplay", 1, ReplayFile::kVersion, version);
    if (const Json* v = read.Need(doc, "scene")) {
        if (v->is_string())
            r.scene = v->get<std::string>();
        else
            read.Fail("scene", "expected a string");
    }
    if (version >= 2) {
        if (const Json* v = read.Need(doc, "assets")) {
            if (v->is_string() && v->get<std::string>().starts_with("fnv1a64:"))
                r.assets = v->get<std::string>();
            else
                read.Fail("assets", "expected a digest \"fnv1a64:...\"");
        }
    }
    read.Integer(doc, "seed", 0, std::numeric_limits<std::uint64_t>::max(), r.seed);
    read.Integer(doc, "levels", 0, 1'000'000, r.levels);
    if (const Json* v = read.Need(doc, "seconds")) {
        if (v->is_number() && std::isfinite(v->get<double>()) && v->get<double>() >= 0 &&
            v->get<double>() <= ReplayFile::kMaxSeconds)
            r.seconds = v->get<double>();
        else
            read.Fail("seconds", "expected a number of seconds from 0 to 1000000");
    }
}

void ReadSettings(const Json& doc, Reader& read, std::vector<std::string>& settings) {
    const Json* v = read.Need(doc, "settings");
    if (!v) return;
    if (!v->is_array()) read.Fail("settings", "expected a list of \"key=value\" texts");
    // Testing is_array in the loop condition keeps a value of another type, already reported
    // above, from being indexed as a list.
    for (std::size_t i = 0; v->is_array() && i < v->size(); ++i) {
        const Json& s = (*v)[i];
        // Only the test network's behaviour is recorded; the ad account stays in settings.
        if (s.is_string() && s.get<std::string>().starts_with(kSettingsPrefix))
            settings.push_back(s.get<std::string>());
        else
            read.Fail("settings/" + std::to_string(i),
                      std::string("expected a \"") + kSettingsPrefix + "key=value\" text");
    }
}

void ReadStore(const Json& doc, Reader& read, std::vector<PrefEntry>& store) {
    const Json* v = read.Need(doc, "store");
    if (!v) return;
    if (!v->is_array()) read.Fail("store", "expected a list of [key, value] pairs");
    for (std::size_t i = 0; v->is_array() && i < v->size(); ++i) {
        const Json& e = (*v)[i];
        const bool pair = e.is_array() && e.size() == 2 && e[0].is_string();
        if (pair && e[1].is_string()) {
            store.push_back({e[0].get<std::string>(), PrefValue::String(e[1].get<std::string>())});
        } else if (pair && e[1].is_number_integer() &&
                   e[1].get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                   e[1].get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max()) {
            store.push_back({e[0].get<std::string>(),
                             PrefValue::Int(static_cast<std::int32_t>(e[1].get<std::int64_t>()))});
        } else {
            read.Fail("store/" + std::to_string(i),
                      "expected [key, 32-bit integer] or [key, text]");
        }
    }
}

void ReadAdCloses(const Json& doc, Reader& read, std::vector<std::uint64_t>& adCloses) {
    const Json* v = read.Need(doc, "adCloses");
    if (!v) return;
    if (!v->is_array()) read.Fail("adCloses", "expected a list of frame numbers");
    for (std::size_t i = 0; v->is_array() && i < v->size(); ++i) {
        const Json& f = (*v)[i];
        // Frames count from 1 and must rise strictly, since playback walks the list once from the
        // front. In [3, 5, 5] the third entry is refused, as 5 is not above the last one kept.
        if (!f.is_number_unsigned() || f.get<std::uint64_t>() == 0 ||
            (!adCloses.empty() && f.get<std::uint64_t>() <= adCloses.back())) {
            read.Fail("adCloses/" + std::to_string(i), "expected ascending frame numbers");
            break;
        }
        adCloses.push_back(f.get<std::uint64_t>());
    }
}

}  // namespace

bool ReplayFile::Save(const std::string& path, std::string* error) const {
    std::string text;
    try {
        OrderedJson storeJson = OrderedJson::array();
        for (const PrefEntry& e : store) {
            // The JSON type carries the store's type: the number 5 comes back from ReadStore as an
            // integer, "5" as text.
            if (e.value.IsInt())
                storeJson.push_back(OrderedJson::array({e.key, e.value.AsInt()}));
            else
                storeJson.push_back(OrderedJson::array({e.key, e.value.AsString()}));
        }
        // The input is already JSON text and goes last, so it bypasses Field and has no comma
        // after it. The whole text is built before the file is opened, so a value that cannot be
        // encoded leaves an existing file untouched.
        text = "{" + Field("ragbotsReplay", kVersion) + Field("scene", scene) +
               Field("assets", assets) + Field("seed", seed) + Field("levels", levels) +
               Field("seconds", seconds) + Field("settings", settings) +
               Field("date", static_cast<std::int64_t>(date)) + Field("frames", frames) +
               Field("store", storeJson) + Field("adCloses", adCloses) +
               "\"input\": " + input.ToJson() + "}\n";
    } catch (const OrderedJson::type_error&) {
        if (error) *error = path + ": the scene path or the store holds text that is not UTF-8";
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << text;
    // Closing flushes what is still buffered, so a full disk may show up only here; that is why
    // the stream is tested after close.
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
    // Success is judged by this list being empty, so messages left over from the caller would make
    // a good file fail.
    errs.clear();
    std::optional<std::string> text = InputScript::ReadCapped(path, errs);
    if (!text) return std::nullopt;
    // Nesting is bounded before parsing; the parsed input is then read where it stands.
    std::string why;
    std::unique_ptr<Json> parsed = sceneio::JsonText::Parse(*text, InputScript::kMaxDepth, why);
    if (!parsed || !parsed->is_object()) {
        errs.push_back(path + ": not a JSON object" + (why.empty() ? "" : " (" + why + ")"));
        return std::nullopt;
    }
    const Json& doc = *parsed;
    ReplayFile r;
    Reader read(errs);
    RejectUnknownKeys(doc, read);
    ReadHeader(doc, read, r);
    ReadSettings(doc, read, r.settings);
    std::int64_t date = 0;
    if (read.Integer(doc, "date", 0, kMaxDate, date)) r.date = static_cast<std::time_t>(date);
    read.Integer(doc, "frames", 1, std::numeric_limits<std::uint32_t>::max(), r.frames);
    ReadStore(doc, read, r.store);
    ReadAdCloses(doc, read, r.adCloses);
    if (const Json* v = read.Need(doc, "input")) {
        std::vector<std::string> inputErrors;
        std::optional<InputScript> script = InputScript::FromDocument(*v, &inputErrors);
        if (script) r.input = std::move(*script);
        for (const std::string& e : inputErrors) errs.push_back("/input" + e);
    }
    if (!errs.empty()) {
        // The path is added once, at the end, so the checks need only name the place in the
        // document: "/seed: is missing" becomes "run.json: /seed: is missing".
        for (std::string& e : errs) e = path + ": " + e;
        return std::nullopt;
    }
    return r;
}

std::string ReplayFile::AssetsDigest(const std::string& scene, std::string* error) {
    namespace fs = std::filesystem;
    const fs::path root = LoadOptions::DefaultAssetRoot();
    // The scene first, then every file of the folders it may load from, in a fixed order.
    std::vector<std::pair<std::string, fs::path>> files;
    // The scene is hashed under the fixed name "scene", not its path, so the same file gives the
    // same digest wherever it lies.
    files.push_back({"scene", scene.empty() ? MainScenePath() : fs::path(scene)});
    std::vector<std::pair<std::string, fs::path>> assets;
    for (const char* folder : {"prefabs", "animation"}) {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root / folder, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file(ec))
                assets.push_back({fs::relative(it->path(), root).generic_string(), it->path()});
    }
    // The order in which a directory is walked is unspecified and the hash depends on order, so
    // the list is sorted by name.
    std::sort(assets.begin(), assets.end());
    files.insert(files.end(), assets.begin(), assets.end());
    files.push_back({"settings.json", root / "settings.json"});

    // The usual start value of 64-bit FNV-1a; the multiplier below belongs with it. Changing
    // either, or the order of xor and multiply, would make replay refuse recordings that already
    // hold a digest.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    auto add = [&hash](const char* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            // Where char is signed, a byte such as 0x80 would widen with its upper bits set and
            // change the hash, hence the cast.
            hash ^= static_cast<unsigned char>(data[i]);
            hash *= 0x100000001b3ULL;
        }
    };
    for (const auto& [name, path] : files) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            // A missing settings file adds nothing, not even its name, while an empty one adds its
            // name and the size 0, so the two give different digests.
            if (name == "settings.json") continue;  // no settings file: the defaults
            if (error) *error = "cannot read " + path.string();
            return {};
        }
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string size = std::to_string(bytes.size());
        // The extra one takes in the closing zero byte, which marks the end of the name and then
        // of the size. Without these marks, bytes could move from one field to the next and still
        // give the same hash.
        add(name.c_str(), name.size() + 1);
        add(size.c_str(), size.size() + 1);
        add(bytes.data(), bytes.size());
    }
    char text[32];
    std::snprintf(text, sizeof text, "fnv1a64:%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace rb
