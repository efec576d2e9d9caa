/*
 * Turns controller JSON into a playable AnimatorController or a list of problems. Load reads the
 * text through AnimationFiles and passes it to Parse, which runs a ControllerReader over the
 * document and builds the controller only if no issue was added. The reader takes parameters,
 * states, the default state and transitions in that order, because the later parts look up names
 * stored by the earlier ones. Names become indices into the Definition's vectors, and the
 * constructor adds a table from state and bone to clip track for playback.
 */
#include "platform/animation/AnimatorController.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/animation/AnimationFiles.hpp"
#include "platform/animation/AssetIssues.hpp"
#include "platform/animation/AssetJson.hpp"

namespace rb {
namespace {

using nlohmann::json;

// Builds the paths used in messages: "transitions[2].conditions" with 0 gives
// "transitions[2].conditions[0]".
std::string Index(const std::string& path, std::size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

/// A non-empty string member, or nullptr after recording what is wrong.
const std::string* NameAt(const json& object, const char* key, const std::string& path,
                          AssetIssues& issues) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
        issues.Add(path + "." + key, "expected a non-empty name");
        return nullptr;
    }
    // The pointer refers to the string inside the JSON document, so it is valid only while that
    // document is alive and unchanged.
    return &it->get_ref<const std::string&>();
}

/// An optional array member; records a problem and returns nullptr if present but not an array.
const json* ArrayAt(const json& object, const char* key, bool required, AssetIssues& issues) {
    auto it = object.find(key);
    // A missing optional array is not a problem: the caller gets nullptr and reads no elements.
    if (it == object.end()) {
        if (required) issues.Add(key, "expected an array");
        return nullptr;
    }
    if (!it->is_array()) {
        issues.Add(key, "expected an array");
        return nullptr;
    }
    return &*it;
}

/// Reads the parts of a controller file into a Definition, recording every problem found (in
/// file order) rather than stopping at the first.
class ControllerReader {
  public:
    using Definition = AnimatorController::Definition;
    using Parameter = AnimatorController::Parameter;
    using ParameterKind = AnimatorController::ParameterKind;
    using State = AnimatorController::State;
    using Transition = AnimatorController::Transition;
    using Condition = AnimatorController::Condition;

    // root, issues and errors are held by reference and must outlive the reader. Problems in this
    // document go to issues, while errors is handed on to the loading of clip files.
    ControllerReader(const std::filesystem::path& root, AssetIssues& issues,
                     std::vector<std::string>& errors)
        : root_(root), issues_(issues), errors_(errors) {}

    Definition Read(const json& j) {
        if (const json* params = ArrayAt(j, "parameters", false, issues_))
            for (std::size_t i = 0; i < params->size(); ++i)
                ReadParameter((*params)[i], Index("parameters", i));
        if (const json* states = ArrayAt(j, "states", true, issues_)) {
            if (states->empty()) issues_.Add("states", "a controller needs at least one state");
            for (std::size_t i = 0; i < states->size(); ++i)
                ReadState((*states)[i], Index("states", i));
        }
        ReadDefaultState(j);
        if (const json* transitions = ArrayAt(j, "transitions", false, issues_))
            for (std::size_t i = 0; i < transitions->size(); ++i)
                ReadTransition((*transitions)[i], Index("transitions", i));
        // Moves the result out of the member, so a reader is good for one Read.
        return std::move(def_);
    }

  private:
    void ReadParameter(const json& p, const std::string& path) {
        if (!p.is_object()) {
            issues_.Add(path, "expected {\"name\": ..., \"kind\": \"bool\" or \"trigger\"}");
            return;
        }
        AssetJson::RejectUnknownKeys(p, {"name", "kind", "default"}, path, issues_);
        Parameter param;
        if (const std::string* name = NameAt(p, "name", path, issues_)) {
            param.name = *name;
            for (const Parameter& other : def_.parameters)
                if (other.name == *name)
                    issues_.Add(path + ".name", "a parameter \"" + *name + "\" already exists");
        }
        auto kind = p.find("kind");
        if (kind == p.end() || !kind->is_string() || (*kind != "bool" && *kind != "trigger")) {
            issues_.Add(path + ".kind", "expected \"bool\" or \"trigger\"");
        } else {
            param.kind = *kind == "bool" ? ParameterKind::Bool : ParameterKind::Trigger;
        }
        // A trigger may spell out a default of false. True is refused, in line with
        // Animator::Reset, which starts triggers at 0.
        if (auto d = p.find("default"); d != p.end()) {
            if (!d->is_boolean())
                issues_.Add(path + ".default", "expected true or false");
            else if (param.kind == ParameterKind::Trigger && d->get<bool>())
                issues_.Add(path + ".default", "a trigger always starts unset");
            else
                param.defaultValue = d->get<bool>();
        }
        // Stored even when a field was wrong, so that conditions naming this parameter do not add
        // a misleading "no parameter named" message. The issue already recorded keeps the
        // definition from being used.
        def_.parameters.push_back(std::move(param));
    }

    void ReadState(const json& s, const std::string& path) {
        if (!s.is_object()) {
            issues_.Add(path, "expected {\"name\": ..., \"clip\": ...}");
            return;
        }
        AssetJson::RejectUnknownKeys(s, {"name", "clip", "speed"}, path, issues_);
        State state;
        if (const std::string* name = NameAt(s, "name", path, issues_)) {
            state.name = *name;
            // ReadFrom takes "any" as the wildcard before it looks up states, so a state of that
            // name could never be the source of a transition.
            if (*name == "any") issues_.Add(path + ".name", "\"any\" is reserved for transitions");
            for (const State& other : def_.states)
                if (other.name == *name)
                    issues_.Add(path + ".name", "a state \"" + *name + "\" already exists");
        }
        state.clip = ReadClip(s, path);
        if (auto sp = s.find("speed"); sp != s.end()) {
            // The number check must come first, because get<double> throws on a value such as a
            // string. A speed of 0 is accepted and makes Animator::Advance add no time.
            if (!AssetJson::FiniteNumber(*sp) || sp->get<double>() < 0)
                issues_.Add(path + ".speed", "expected a number of 0 or more");
            else
                state.speed = sp->get<double>();
        }
        // Kept even with a null clip, so that the default state and transitions can still resolve
        // its name. Code that runs during reading must therefore test clip before using it.
        def_.states.push_back(std::move(state));
    }

    /// A state's clip: a file below the asset root (each file read once per controller) or a
    /// clip written inline.
    std::shared_ptr<const AnimationClip> ReadClip(const json& s, const std::string& path) {
        auto clip = s.find("clip");
        if (clip == s.end()) {
            issues_.Add(path + ".clip", "expected a clip asset path or an inline clip");
            return nullptr;
        }
        // Anything but a string is treated as an inline clip, which is parsed for each state that
        // writes one and never enters clipFiles_.
        if (!clip->is_string()) return AnimationClip::FromJson(*clip, path + ".clip", issues_);
        const std::string& file = clip->get_ref<const std::string&>();
        std::shared_ptr<const AnimationClip> loaded;
        if (auto known = clipFiles_.find(file); known != clipFiles_.end()) {
            loaded = known->second;
        } else {
            loaded = AnimationClip::Load(root_, file, errors_);
            // A failed load is remembered as null too. If three states name the same broken file,
            // it is loaded once, yet each state gets its own message below.
            clipFiles_[file] = loaded;
        }
        // This issue makes Parse refuse the controller, whatever the clip's own loading wrote to
        // errors_.
        if (!loaded) issues_.Add(path + ".clip", "the clip \"" + file + "\" could not be loaded");
        return loaded;
    }

    // Must run after the states are read. Unlike "parameters" and "transitions", this member is
    // required.
    void ReadDefaultState(const json& j) {
        auto dflt = j.find("defaultState");
        if (dflt == j.end() || !dflt->is_string()) {
            issues_.Add("defaultState", "expected the name of a state");
        } else if (int s = FindState(dflt->get_ref<const std::string&>()); s < 0) {
            issues_.Add("defaultState", "no state named \"" + dflt->get<std::string>() + "\"");
        } else {
            def_.defaultState = s;
        }
    }

    void ReadTransition(const json& t, const std::string& path) {
        if (!t.is_object()) {
            issues_.Add(path, "expected {\"from\": ..., \"to\": ..., \"conditions\": [...]}");
            return;
        }
        AssetJson::RejectUnknownKeys(t, {"from", "to", "conditions", "crossFade", "exitTime"}, path,
                                     issues_);
        Transition tr;
        // Both ends name states that exist (the checks below need them).
        bool ends = ReadFrom(t, path, tr);
        // ReadTo stands on the left of && so that it runs even when ReadFrom failed, and problems
        // at both ends are reported in one pass.
        ends = ReadTo(t, path, tr) && ends;
        if (auto c = t.find("conditions"); c != t.end()) {
            if (!c->is_array()) {
                issues_.Add(path + ".conditions", "expected an array");
            } else {
                // Conditions that cannot be resolved are dropped here, having already recorded
                // their issue.
                for (std::size_t k = 0; k < c->size(); ++k)
                    if (std::optional<Condition> cond =
                            ReadCondition((*c)[k], Index(path + ".conditions", k)))
                        tr.conditions.push_back(*cond);
            }
        }
        if (auto cf = t.find("crossFade"); cf != t.end()) {
            if (!AssetJson::FiniteNumber(*cf) || cf->get<double>() < 0)
                issues_.Add(path + ".crossFade", "expected a number of seconds, 0 or more");
            else
                tr.crossFade = cf->get<double>();
        }
        if (auto ex = t.find("exitTime"); ex != t.end()) ReadExitTime(*ex, path, ends, tr);
        // Two unknown names would both be -1 and look like a loop, hence the test of ends. "walk"
        // to "walk" with nothing else is refused, while the same with an exitTime of 1 is accepted
        // if the clip does not loop.
        if (ends && tr.from == tr.to && tr.conditions.empty() && !tr.exitTime)
            issues_.Add(path,
                        "a state that goes to itself with no condition or exit time "
                        "would restart every frame");
        def_.transitions.push_back(std::move(tr));
    }

    /// "from": a state's name or "any". False when it names none.
    bool ReadFrom(const json& t, const std::string& path, Transition& tr) {
        const std::string* from = NameAt(t, "from", path, issues_);
        if (!from) return false;
        if (*from == "any") {
            tr.from = AnimatorController::kAnyState;
        } else if ((tr.from = FindState(*from)) < 0) {
            // tr.from stays negative in this case, so the false result must keep callers from
            // using it as an index.
            issues_.Add(path + ".from", "no state named \"" + *from + "\" (or \"any\")");
            return false;
        }
        return true;
    }

    /// "to": a state's name. False when it names none.
    bool ReadTo(const json& t, const std::string& path, Transition& tr) {
        const std::string* to = NameAt(t, "to", path, issues_);
        if (!to) return false;
        if ((tr.to = FindState(*to)) < 0) {
            issues_.Add(path + ".to", "no state named \"" + *to + "\"");
            return false;
        }
        return true;
    }

    /// One condition on a parameter read earlier; nothing when it cannot be used.
    std::optional<Condition> ReadCondition(const json& cj, const std::string& cp) {
        if (!cj.is_object()) {
            issues_.Add(cp, "expected {\"parameter\": ..., \"equals\": true/false}");
            return std::nullopt;
        }
        AssetJson::RejectUnknownKeys(cj, {"parameter", "equals"}, cp, issues_);
        const std::string* name = NameAt(cj, "parameter", cp, issues_);
        if (!name) return std::nullopt;
        Condition cond;
        // Resolved to an index now, so Animator can read values_ directly without a name lookup
        // each frame.
        cond.parameter = FindLastParameter(*name);
        if (cond.parameter < 0) {
            issues_.Add(cp + ".parameter", "no parameter named \"" + *name + "\"");
            return std::nullopt;
        }
        auto eq = cj.find("equals");
        // A bool has to state "equals" in full, with no implied true. For a trigger the member is
        // refused, since Animator::EvaluateTransitions would ignore it.
        if (def_.parameters[cond.parameter].kind == ParameterKind::Bool) {
            if (eq == cj.end() || !eq->is_boolean())
                issues_.Add(cp + ".equals", "a bool condition needs true or false");
            else
                cond.equals = eq->get<bool>();
        } else if (eq != cj.end()) {
            issues_.Add(cp + ".equals",
                        "a trigger condition takes no \"equals\": it holds while "
                        "the trigger is set");
        }
        return cond;
    }

    /// "exitTime": a fraction of a named, non-looping "from" state's clip.
    void ReadExitTime(const json& ex, const std::string& path, bool ends, Transition& tr) {
        // The order of the cases matters: any-state is ruled out before tr.from is used to index
        // the states, and ends rules out a name that was not found. When an end is unknown, just
        // the range is checked. Both 0 and 1 are allowed. Looping clips are refused because their
        // normalized time wraps.
        if (!AssetJson::FiniteNumber(ex) || ex.get<double>() < 0 || ex.get<double>() > 1) {
            issues_.Add(path + ".exitTime", "expected a fraction of the clip, 0 to 1");
        } else if (ends && tr.from == AnimatorController::kAnyState) {
            issues_.Add(path + ".exitTime", "an exit time needs a named \"from\" state");
        } else if (ends && def_.states[tr.from].clip && def_.states[tr.from].clip->Loops()) {
            issues_.Add(path + ".exitTime",
                        "an exit time needs a \"from\" state whose clip does not loop");
        } else {
            tr.exitTime = ex.get<double>();
        }
    }

    // Searches the states read so far, so it gives a full answer only once all states have been
    // read.
    int FindState(std::string_view name) const {
        for (std::size_t i = 0; i < def_.states.size(); ++i)
            if (def_.states[i].name == name) return static_cast<int>(i);
        return -1;
    }
    /// The last parameter of that name (a duplicate is already reported; conditions use the
    /// later one).
    int FindLastParameter(std::string_view name) const {
        // The test comes before the decrement takes effect in the body, so the unsigned index does
        // not run below 0: size 2 visits 1 then 0, and size 0 visits nothing.
        for (std::size_t i = def_.parameters.size(); i-- > 0;)
            if (def_.parameters[i].name == name) return static_cast<int>(i);
        return -1;
    }

    const std::filesystem::path& root_;
    AssetIssues& issues_;
    std::vector<std::string>& errors_;
    // Filled as reading goes on and also searched by FindState and FindLastParameter, so elements
    // must be appended in file order.
    Definition def_;
    // Keyed by the path as written, so two spellings of one file are loaded separately.
    std::map<std::string, std::shared_ptr<const AnimationClip>> clipFiles_;
};

}  // namespace

// Each state's clip is dereferenced here, so a definition with a null clip must not reach this
// constructor.
AnimatorController::AnimatorController(Definition def) : def_(std::move(def)) {
    // Collects each bone name once, in order of first appearance. Clips with tracks hip, knee and
    // then knee, foot give bones_ as hip, knee, foot. Animator::Bind follows this order.
    for (const State& s : def_.states)
        for (const AnimationClip::Track& t : s.clip->Tracks())
            if (std::find(bones_.begin(), bones_.end(), t.bone) == bones_.end())
                bones_.push_back(t.bone);
    // Needs the finished bones_, as each row has one entry per bone. In the example above, hip,
    // knee, foot, the second state's row starts with a negative entry for hip, which
    // Animator::SampleBone answers with the rest pose.
    for (const State& s : def_.states) {
        std::vector<int> row;
        for (const std::string& b : bones_) row.push_back(s.clip->FindTrack(b));
        tracks_.push_back(std::move(row));
    }
}

// The index also serves Animator's values_. Parse refuses duplicate names, so the first match is
// the only one in a parsed controller.
int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < def_.parameters.size(); ++i)
        if (def_.parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < def_.states.size(); ++i)
        if (def_.states[i].name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(
    std::string_view text, const std::string& source, const std::filesystem::path& root,
    std::vector<std::string>& errors) {
    AssetIssues issues(source, errors);
    // The count is compared again after reading, so only issues added in between decide the
    // result.
    const std::size_t before = issues.Count();
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        // e.byte is the position at which the parser gave up, which lets the message point into
        // text.
        issues.AddInvalidJson(text, e.byte);
        return nullptr;
    }
    if (!j.is_object()) {
        issues.Add("",
                   "expected an object with \"parameters\", \"states\", \"defaultState\" and "
                   "\"transitions\"");
        return nullptr;
    }
    AssetJson::RejectUnknownKeys(j, {"parameters", "states", "defaultState", "transitions"}, "",
                                 issues);
    Definition def = ControllerReader(root, issues, errors).Read(j);
    // Tested after the whole document has been read, so one attempt lists all the problems found
    // instead of the first alone.
    if (issues.Count() != before) return nullptr;
    return std::shared_ptr<const AnimatorController>(new AnimatorController(std::move(def)));
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(
    const std::filesystem::path& root, const std::string& relativePath,
    std::vector<std::string>& errors) {
    std::string text, error;
    if (!AnimationFiles::ReadText(root, relativePath, text, error)) {
        // ReadText leaves the file name out of its message, so the asset path is supplied here as
        // the source.
        AssetIssues(relativePath, errors).Add("", error);
        return nullptr;
    }
    // The same root goes along for the clips, so their paths start at the asset folder and not at
    // the folder of the controller file.
    return Parse(text, relativePath, root, errors);
}

}  // namespace rb
