/*
 * Turns JSON text into an immutable set of bone tracks and evaluates them at a given time. Loading
 * runs from Load through FromJson to ReadKeys, which report into one issue list and carry on past
 * most problems, so a single pass can show several mistakes. A clip is built only if that pass
 * added no issue. For playback, a caller maps play time through ClipTime, finds a track with
 * FindTrack and passes both to Sample, which relies on the key order that ReadKeys enforces.
 */
#include "platform/animation/AnimationClip.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/animation/AnimationFiles.hpp"
#include "platform/animation/AssetIssues.hpp"
#include "platform/animation/AssetJson.hpp"

namespace rb {
namespace {

using nlohmann::json;

/// A finite angle small enough to turn into a float without loss of meaning.
bool Angle(const json& j) {
    return AssetJson::FiniteNumber(j) && std::fabs(j.get<double>()) <= 1e6;
}

// Returns the keys that passed every check. An empty result always comes with at least one
// reported issue, so the caller need not report it again.
std::vector<AnimationClip::Key> ReadKeys(const json& keys, double length, const std::string& path,
                                         AssetIssues& issues) {
    std::vector<AnimationClip::Key> out;
    if (!keys.is_array() || keys.empty()) {
        issues.Add(path, "expected a non-empty array of keys");
        return out;
    }
    // Starts below zero so that a first key at time 0 passes the strictly-later test.
    double previous = -1;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const json& k = keys[i];
        std::string kp = path + "[" + std::to_string(i) + "]";
        if (!k.is_object()) {
            issues.Add(kp, "expected a key object {\"time\": seconds, \"euler\": [x, y, z]}");
            continue;
        }
        AssetJson::RejectUnknownKeys(k, {"time", "euler"}, kp, issues);
        auto t = k.find("time");
        auto e = k.find("euler");
        bool ok = true;
        double time = 0;
        if (t == k.end() || !AssetJson::FiniteNumber(*t)) {
            issues.Add(kp + ".time", "expected a number of seconds");
            ok = false;
        } else {
            time = t->get<double>();
            if (time < 0 || time > length) {
                issues.Add(kp + ".time", "must lie within 0 and the clip's length");
                ok = false;
            } else if (time <= previous) {
                issues.Add(kp + ".time", "must be later than the key before it");
                ok = false;
            }
        }
        Vec3 deg;
        if (e == k.end() || !e->is_array() || e->size() != 3 || !Angle((*e)[0]) ||
            !Angle((*e)[1]) || !Angle((*e)[2])) {
            issues.Add(kp + ".euler", "expected [x, y, z] in degrees");
            ok = false;
        } else {
            deg = {(*e)[0].get<float>(), (*e)[1].get<float>(), (*e)[2].get<float>()};
        }
        // A rejected key leaves previous alone, so the next key is compared with the last accepted
        // one.
        if (ok) {
            out.push_back({time, Quat::Euler(deg)});
            previous = time;
        }
    }
    return out;
}

}  // namespace

AnimationClip::AnimationClip(double length, bool loop, std::vector<Track> tracks)
    : length_(length), loop_(loop), tracks_(std::move(tracks)) {}

std::shared_ptr<const AnimationClip> AnimationClip::FromJson(const json& j, const std::string& path,
                                                             AssetIssues& issues) {
    // The list may already hold issues from earlier work; only those added from here on reject
    // this clip.
    const std::size_t before = issues.Count();
    // Leaves out the dot when the path is empty, as it is when called from Load: "length" at the
    // root, "walk.length" under "walk".
    auto at = [&](const char* key) { return path.empty() ? std::string(key) : path + "." + key; };
    if (!j.is_object()) {
        issues.Add(path, "expected a clip object with \"length\", \"loop\" and \"bones\"");
        return nullptr;
    }
    AssetJson::RejectUnknownKeys(j, {"length", "loop", "bones"}, path, issues);
    double length = 0;
    auto len = j.find("length");
    if (len == j.end() || !AssetJson::FiniteNumber(*len) || len->get<double>() <= 0) {
        issues.Add(at("length"), "expected a number of seconds above 0");
    } else {
        length = len->get<double>();
    }
    bool loop = false;
    if (auto l = j.find("loop"); l != j.end()) {
        if (l->is_boolean())
            loop = l->get<bool>();
        else
            issues.Add(at("loop"), "expected true or false");
    }
    std::vector<Track> tracks;
    auto bones = j.find("bones");
    if (bones == j.end() || !bones->is_object()) {
        // Key times are checked against the length, so without a valid one the tracks are skipped
        // rather than reporting misleading time errors.
        issues.Add(at("bones"), "expected an object from bone name to keys");
    } else if (length > 0) {
        for (auto it = bones->begin(); it != bones->end(); ++it) {
            if (it.key().empty()) {
                issues.Add(at("bones"), "a bone name is empty");
                continue;
            }
            std::vector<Key> keys =
                ReadKeys(it.value(), length, at("bones") + "." + it.key(), issues);
            if (!keys.empty()) tracks.push_back({it.key(), std::move(keys)});
        }
    }
    if (issues.Count() != before) return nullptr;
    return std::make_shared<const AnimationClip>(length, loop, std::move(tracks));
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::filesystem::path& root,
                                                         const std::string& relativePath,
                                                         std::vector<std::string>& errors) {
    AssetIssues issues(relativePath, errors);
    std::string text, error;
    if (!AnimationFiles::ReadText(root, relativePath, text, error)) {
        issues.Add("", error);
        return nullptr;
    }
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        issues.AddInvalidJson(text, e.byte);
        return nullptr;
    }
    return FromJson(j, "", issues);
}

int AnimationClip::FindTrack(std::string_view bone) const {
    for (std::size_t i = 0; i < tracks_.size(); ++i)
        if (tracks_[i].bone == bone) return static_cast<int>(i);
    return -1;
}

double AnimationClip::ClipTime(double seconds) const {
    // Written as a negation so that NaN also gives 0.
    if (!(seconds > 0)) return 0;
    if (!loop_) return std::min(seconds, length_);
    // With length 0.8, 2.0 seconds becomes 0.4, and exactly 0.8 wraps to 0.
    double t = std::fmod(seconds, length_);
    return t < 0 ? 0 : t;
}

Quat AnimationClip::Sample(std::size_t track, double time) const {
    // A -1 from FindTrack turns into a huge index here and at() throws, so callers must test for
    // it first.
    const std::vector<Key>& keys = tracks_.at(track).keys;
    const Key& first = keys.front();
    const Key& last = keys.back();
    if (keys.size() == 1) return first.rotation;
    if (time <= first.time || time >= last.time) {
        if (!loop_) return time <= first.time ? first.rotation : last.rotation;
        // Between the last key and the first key of the next round.
        double span = length_ - last.time + first.time;
        // The gap is zero when keys sit at both 0 and the length; returning a key directly avoids
        // dividing by it.
        if (span <= 0) return time <= first.time ? first.rotation : last.rotation;
        // Time since the last key, counted across the wrap. With length 0.8 and keys from 0.2 to
        // 0.6 the gap is 0.4: time 0.7 is 0.1 into it (a quarter), time 0.1 is 0.3 into it (three
        // quarters).
        double into = time >= last.time ? time - last.time : time + length_ - last.time;
        return Quat::Slerp(last.rotation, first.rotation, static_cast<float>(into / span));
    }
    // Finds the first key later than time. Since time now lies strictly between the first and last
    // keys, both this key and the one before it exist. Strictly increasing times keep the divisor
    // below above zero.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](double t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    double u = (time - a.time) / (b.time - a.time);
    return Quat::Slerp(a.rotation, b.rotation, static_cast<float>(u));
}

}  // namespace rb
