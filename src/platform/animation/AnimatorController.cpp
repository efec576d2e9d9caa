#include "platform/animation/AnimatorController.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/animation/AnimationFiles.hpp"
#include "platform/animation/AssetIssues.hpp"
#include "platform/animation/AssetJson.hpp"

namespace rb {
namespace {

using nlohmann::json;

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
    return &it->get_ref<const std::string&>();
}

/// An optional array member; records a problem and returns nullptr if present but not an array.
const json* ArrayAt(const json& object, const char* key, bool required, AssetIssues& issues) {
    auto it = object.find(key);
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

}  // namespace

AnimatorController::AnimatorController(Definition def) : def_(std::move(def)) {
    for (const State& s : def_.states)
        for (const AnimationClip::Track& t : s.clip->Tracks())
            if (std::find(bones_.begin(), bones_.end(), t.bone) == bones_.end())
                bones_.push_back(t.bone);
    for (const State& s : def_.states) {
        std::vector<int> row;
        for (const std::string& b : bones_) row.push_back(s.clip->FindTrack(b));
        tracks_.push_back(std::move(row));
    }
}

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
    const std::size_t before = issues.Count();
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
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
    Definition def;

    // Parameters.
    if (const json* params = ArrayAt(j, "parameters", false, issues)) {
        for (std::size_t i = 0; i < params->size(); ++i) {
            const json& p = (*params)[i];
            std::string path = Index("parameters", i);
            if (!p.is_object()) {
                issues.Add(path, "expected {\"name\": ..., \"kind\": \"bool\" or \"trigger\"}");
                continue;
            }
            AssetJson::RejectUnknownKeys(p, {"name", "kind", "default"}, path, issues);
            Parameter param;
            const std::string* name = NameAt(p, "name", path, issues);
            if (name) {
                param.name = *name;
                for (const Parameter& other : def.parameters)
                    if (other.name == *name)
                        issues.Add(path + ".name", "a parameter \"" + *name + "\" already exists");
            }
            auto kind = p.find("kind");
            if (kind == p.end() || !kind->is_string() || (*kind != "bool" && *kind != "trigger")) {
                issues.Add(path + ".kind", "expected \"bool\" or \"trigger\"");
            } else {
                param.kind = *kind == "bool" ? ParameterKind::Bool : ParameterKind::Trigger;
            }
            if (auto d = p.find("default"); d != p.end()) {
                if (!d->is_boolean())
                    issues.Add(path + ".default", "expected true or false");
                else if (param.kind == ParameterKind::Trigger && d->get<bool>())
                    issues.Add(path + ".default", "a trigger always starts unset");
                else
                    param.defaultValue = d->get<bool>();
            }
            def.parameters.push_back(std::move(param));
        }
    }

    // States and their clips (a clip file used by several states is read once).
    std::map<std::string, std::shared_ptr<const AnimationClip>> clipFiles;
    if (const json* states = ArrayAt(j, "states", true, issues)) {
        if (states->empty()) issues.Add("states", "a controller needs at least one state");
        for (std::size_t i = 0; i < states->size(); ++i) {
            const json& s = (*states)[i];
            std::string path = Index("states", i);
            if (!s.is_object()) {
                issues.Add(path, "expected {\"name\": ..., \"clip\": ...}");
                continue;
            }
            AssetJson::RejectUnknownKeys(s, {"name", "clip", "speed"}, path, issues);
            State state;
            if (const std::string* name = NameAt(s, "name", path, issues)) {
                state.name = *name;
                if (*name == "any")
                    issues.Add(path + ".name", "\"any\" is reserved for transitions");
                for (const State& other : def.states)
                    if (other.name == *name)
                        issues.Add(path + ".name", "a state \"" + *name + "\" already exists");
            }
            auto clip = s.find("clip");
            if (clip == s.end()) {
                issues.Add(path + ".clip", "expected a clip asset path or an inline clip");
            } else if (clip->is_string()) {
                const std::string& file = clip->get_ref<const std::string&>();
                auto known = clipFiles.find(file);
                if (known != clipFiles.end()) {
                    state.clip = known->second;
                } else {
                    state.clip = AnimationClip::Load(root, file, errors);
                    clipFiles[file] = state.clip;
                }
                if (!state.clip)
                    issues.Add(path + ".clip", "the clip \"" + file + "\" could not be loaded");
            } else {
                state.clip = AnimationClip::FromJson(*clip, path + ".clip", issues);
            }
            if (auto sp = s.find("speed"); sp != s.end()) {
                if (!AssetJson::FiniteNumber(*sp) || sp->get<double>() < 0)
                    issues.Add(path + ".speed", "expected a number of 0 or more");
                else
                    state.speed = sp->get<double>();
            }
            def.states.push_back(std::move(state));
        }
    }
    auto findState = [&](std::string_view name) {
        for (std::size_t i = 0; i < def.states.size(); ++i)
            if (def.states[i].name == name) return static_cast<int>(i);
        return -1;
    };

    // Default state.
    auto dflt = j.find("defaultState");
    if (dflt == j.end() || !dflt->is_string()) {
        issues.Add("defaultState", "expected the name of a state");
    } else if (int s = findState(dflt->get_ref<const std::string&>()); s < 0) {
        issues.Add("defaultState", "no state named \"" + dflt->get<std::string>() + "\"");
    } else {
        def.defaultState = s;
    }

    // Transitions.
    if (const json* transitions = ArrayAt(j, "transitions", false, issues)) {
        for (std::size_t i = 0; i < transitions->size(); ++i) {
            const json& t = (*transitions)[i];
            std::string path = Index("transitions", i);
            if (!t.is_object()) {
                issues.Add(path, "expected {\"from\": ..., \"to\": ..., \"conditions\": [...]}");
                continue;
            }
            AssetJson::RejectUnknownKeys(t, {"from", "to", "conditions", "crossFade", "exitTime"},
                                         path, issues);
            Transition tr;
            bool ok = true;
            if (const std::string* from = NameAt(t, "from", path, issues)) {
                if (*from == "any") {
                    tr.from = kAnyState;
                } else if ((tr.from = findState(*from)) < 0) {
                    issues.Add(path + ".from", "no state named \"" + *from + "\" (or \"any\")");
                    ok = false;
                }
            } else {
                ok = false;
            }
            if (const std::string* to = NameAt(t, "to", path, issues)) {
                if ((tr.to = findState(*to)) < 0) {
                    issues.Add(path + ".to", "no state named \"" + *to + "\"");
                    ok = false;
                }
            } else {
                ok = false;
            }
            if (auto c = t.find("conditions"); c != t.end()) {
                if (!c->is_array()) {
                    issues.Add(path + ".conditions", "expected an array");
                } else {
                    for (std::size_t k = 0; k < c->size(); ++k) {
                        const json& cj = (*c)[k];
                        std::string cp = Index(path + ".conditions", k);
                        if (!cj.is_object()) {
                            issues.Add(cp, "expected {\"parameter\": ..., \"equals\": true/false}");
                            continue;
                        }
                        AssetJson::RejectUnknownKeys(cj, {"parameter", "equals"}, cp, issues);
                        const std::string* name = NameAt(cj, "parameter", cp, issues);
                        if (!name) continue;
                        Condition cond;
                        cond.parameter = -1;
                        for (std::size_t p = 0; p < def.parameters.size(); ++p)
                            if (def.parameters[p].name == *name)
                                cond.parameter = static_cast<int>(p);
                        if (cond.parameter < 0) {
                            issues.Add(cp + ".parameter", "no parameter named \"" + *name + "\"");
                            continue;
                        }
                        auto eq = cj.find("equals");
                        bool isBool = def.parameters[cond.parameter].kind == ParameterKind::Bool;
                        if (isBool) {
                            if (eq == cj.end() || !eq->is_boolean())
                                issues.Add(cp + ".equals", "a bool condition needs true or false");
                            else
                                cond.equals = eq->get<bool>();
                        } else if (eq != cj.end()) {
                            issues.Add(cp + ".equals",
                                       "a trigger condition takes no \"equals\": it holds while "
                                       "the trigger is set");
                        }
                        tr.conditions.push_back(cond);
                    }
                }
            }
            if (auto cf = t.find("crossFade"); cf != t.end()) {
                if (!AssetJson::FiniteNumber(*cf) || cf->get<double>() < 0)
                    issues.Add(path + ".crossFade", "expected a number of seconds, 0 or more");
                else
                    tr.crossFade = cf->get<double>();
            }
            if (auto ex = t.find("exitTime"); ex != t.end()) {
                if (!AssetJson::FiniteNumber(*ex) || ex->get<double>() < 0 ||
                    ex->get<double>() > 1) {
                    issues.Add(path + ".exitTime", "expected a fraction of the clip, 0 to 1");
                } else if (ok && tr.from == kAnyState) {
                    issues.Add(path + ".exitTime", "an exit time needs a named \"from\" state");
                } else if (ok && def.states[tr.from].clip && def.states[tr.from].clip->Loops()) {
                    issues.Add(path + ".exitTime",
                               "an exit time needs a \"from\" state whose clip does not loop");
                } else {
                    tr.exitTime = ex->get<double>();
                }
            }
            if (ok && tr.from == tr.to && tr.conditions.empty() && !tr.exitTime)
                issues.Add(path,
                           "a state that goes to itself with no condition or exit time "
                           "would restart every frame");
            def.transitions.push_back(std::move(tr));
        }
    }

    if (issues.Count() != before) return nullptr;
    return std::shared_ptr<const AnimatorController>(new AnimatorController(std::move(def)));
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(
    const std::filesystem::path& root, const std::string& relativePath,
    std::vector<std::string>& errors) {
    std::string text, error;
    if (!AnimationFiles::ReadText(root, relativePath, text, error)) {
        AssetIssues(relativePath, errors).Add("", error);
        return nullptr;
    }
    return Parse(text, relativePath, root, errors);
}

}  // namespace rb
