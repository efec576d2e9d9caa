/*
 * Reads and writes input scripts as JSON, with one line per event so that a recording can be
 * written piece by piece and rescued when cut short. Reading goes from file to text to JSON
 * document to checked script; each stage adds its problems to one error list, and a script comes
 * back only if that list stays empty. Writing builds on the same line helpers the recorder uses,
 * so saved scripts and live recordings share one format. Frame lengths are kept apart from the
 * events, sorted by frame, and lookups rely on that order.
 */
#include "platform/input/InputScript.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace rb {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Pointer coordinates may be negative or beyond the screen; this only bounds their size.
constexpr float kMaxCoordinate = 1e7f;
// The same upper limit as in Input::Valid, so a size accepted here is not refused when it is
// queued.
constexpr float kMaxScreen = 65536.0f;

const char* TypeName(InputEvent::Kind k) {
    switch (k) {
        case InputEvent::Kind::PointerDown:
            return "down";
        case InputEvent::Kind::PointerMove:
            return "move";
        case InputEvent::Kind::PointerUp:
            return "up";
        case InputEvent::Kind::ScreenSize:
            return "screen";
        case InputEvent::Kind::Focus:
            return "focus";
        case InputEvent::Kind::Pause:
            return "pause";
    }
    // Reached only by a value outside the enum.
    return "move";
}

// The keys written here must match those ParseEvent allows for the type, or saved scripts would be
// refused on loading. The ordered JSON type keeps them in the order they are assigned.
void PutEvent(OrderedJson& j, const InputEvent& e) {
    j["type"] = TypeName(e.kind);
    switch (e.kind) {
        case InputEvent::Kind::PointerDown:
        case InputEvent::Kind::PointerMove:
        case InputEvent::Kind::PointerUp:
            // The float widens to double without loss and is printed with enough digits to read
            // back the same: 0.1f becomes 0.10000000149011612, which narrows to 0.1f again.
            j["x"] = e.position.x;
            j["y"] = e.position.y;
            break;
        case InputEvent::Kind::ScreenSize:
            j["width"] = e.position.x;
            j["height"] = e.position.y;
            break;
        case InputEvent::Kind::Focus:
        case InputEvent::Kind::Pause:
            j["value"] = e.flag;
            break;
    }
}

std::string EntryLine(const InputScript::Entry& entry) {
    OrderedJson j;
    // Exactly one of the two keys is written, as ParseEvent demands; time is ignored when a frame
    // is set.
    if (entry.frame)
        j["frame"] = *entry.frame;
    else
        j["time"] = entry.time;
    PutEvent(j, entry.event);
    return j.dump();
}

/// Collects problems of one document, each with its JSON pointer.
class Checker {
  public:
    explicit Checker(std::vector<std::string>& errors) : errors_(errors) {}
    // Only notes the problem and returns, so checking goes on and one pass can report several. An
    // empty where stands for the document itself.
    void Fail(const std::string& where, const std::string& what) {
        errors_.push_back(where + ": " + what);
    }
    // Both limits are inclusive, and out is left alone on failure. A missing key is reported at
    // the object, a bad value at the key's own path.
    bool Number(const Json& obj, const std::string& where, const char* key, float lo, float hi,
                float& out) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            Fail(where, std::string("\"") + key + "\" is missing");
            return false;
        }
        if (!it->is_number()) {
            Fail(where + "/" + key, "expected a number");
            return false;
        }
        double d = it->get<double>();
        // Compared as double before narrowing: 65536.001 would round to 65536 as a float and slip
        // past the limit.
        if (!std::isfinite(d) || d < lo || d > hi) {
            std::ostringstream s;
            s << "expected a number from " << lo << " to " << hi;
            Fail(where + "/" + key, s.str());
            return false;
        }
        out = static_cast<float>(d);
        return true;
    }
    bool Bool(const Json& obj, const std::string& where, const char* key, bool& out) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            Fail(where, std::string("\"") + key + "\" is missing");
            return false;
        }
        if (!it->is_boolean()) {
            Fail(where + "/" + key, "expected true or false");
            return false;
        }
        out = it->get<bool>();
        return true;
    }
    // Returns nothing, so an unknown key does not clear the caller's ok; the document is still
    // refused because its error list is no longer empty.
    void OnlyKeys(const Json& obj, const std::string& where,
                  std::initializer_list<const char*> allowed) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            const std::string& key = it.key();
            bool ok = std::any_of(allowed.begin(), allowed.end(),
                                  [&](const char* a) { return key == a; });
            if (!ok) Fail(where + "/" + key, "unknown key");
        }
    }

  private:
    std::vector<std::string>& errors_;
};

// Adds one entry or one delta to out, or reports why not. ParseDocument ignores the result and
// goes by the error list, so each failure here has to be reported through check.
bool ParseEvent(const Json& j, const std::string& where, Checker& check, InputScript& out) {
    if (!j.is_object()) {
        check.Fail(where, "expected an event object");
        return false;
    }
    bool ok = true;
    std::optional<std::uint64_t> frame;
    double time = 0;
    bool hasFrame = j.contains("frame"), hasTime = j.contains("time");
    // Equal flags mean both keys are present or neither is.
    if (hasFrame == hasTime) {
        check.Fail(where, "expected exactly one of \"frame\" and \"time\"");
        ok = false;
    } else if (hasFrame) {
        const Json& f = j["frame"];
        // Reading as signed also refuses numbers too large for it: 9223372036854775808 turns
        // negative and fails the test. A value written 1.0 is a float in JSON and is refused too.
        if ((f.is_number_unsigned() || f.is_number_integer()) && f.get<std::int64_t>() >= 1) {
            frame = f.get<std::uint64_t>();
        } else {
            check.Fail(where + "/frame", "expected a whole frame number from 1");
            ok = false;
        }
    } else {
        const Json& t = j["time"];
        if (t.is_number() && std::isfinite(t.get<double>()) && t.get<double>() >= 0) {
            time = t.get<double>();
        } else {
            check.Fail(where + "/time", "expected seconds from 0");
            ok = false;
        }
    }
    // Checked even after a bad frame or time, so one event can report both problems.
    auto typeIt = j.find("type");
    if (typeIt == j.end() || !typeIt->is_string()) {
        check.Fail(where + "/type",
                   "expected one of \"down\", \"move\", \"up\", \"screen\", \"focus\", "
                   "\"pause\", \"delta\"");
        return false;
    }
    const std::string type = typeIt->get<std::string>();
    InputEvent e;
    if (type == "down" || type == "move" || type == "up") {
        e.kind = type == "down"   ? InputEvent::Kind::PointerDown
                 : type == "move" ? InputEvent::Kind::PointerMove
                                  : InputEvent::Kind::PointerUp;
        check.OnlyKeys(j, where, {"frame", "time", "type", "x", "y"});
        // The &= form does not short-circuit, so a bad x does not hide a bad y.
        ok &= check.Number(j, where, "x", -kMaxCoordinate, kMaxCoordinate, e.position.x);
        ok &= check.Number(j, where, "y", -kMaxCoordinate, kMaxCoordinate, e.position.y);
    } else if (type == "screen") {
        e.kind = InputEvent::Kind::ScreenSize;
        check.OnlyKeys(j, where, {"frame", "time", "type", "width", "height"});
        ok &= check.Number(j, where, "width", 1, kMaxScreen, e.position.x);
        ok &= check.Number(j, where, "height", 1, kMaxScreen, e.position.y);
    } else if (type == "focus" || type == "pause") {
        e.kind = type == "focus" ? InputEvent::Kind::Focus : InputEvent::Kind::Pause;
        check.OnlyKeys(j, where, {"frame", "time", "type", "value"});
        ok &= check.Bool(j, where, "value", e.flag);
    } else if (type == "delta") {
        // "time" is allowed here so that it gets the specific message below instead of "unknown
        // key".
        check.OnlyKeys(j, where, {"frame", "time", "type", "seconds"});
        // Number serves only as a range check here. The value is read again as a double below,
        // since a length such as 1/60 would change if it went through a float.
        float unused = 0;
        ok &= check.Number(j, where, "seconds", 0, static_cast<float>(InputScript::kMaxDelta),
                           unused);
        if (hasTime) {
            check.Fail(where, "a \"delta\" is keyed by \"frame\"");
            ok = false;
        }
        // With ok still true the event has exactly one key and it is not "time", so frame holds a
        // value.
        if (ok) out.deltas.push_back({*frame, j["seconds"].get<double>()});
        return ok;
    } else {
        check.Fail(where + "/type", "unknown event type '" + type + "'");
        return false;
    }
    if (ok) out.entries.push_back({frame, time, e});
    return ok;
}

// Expects errors to be empty on entry, since anything already in it would make the result nullopt;
// the callers clear it first. "version" and "screen" may be absent, "events" may not.
std::optional<InputScript> ParseDocument(const Json& doc, std::vector<std::string>& errors) {
    Checker check(errors);
    InputScript script;
    if (!doc.is_object()) {
        check.Fail("", "expected an object with \"events\"");
        return std::nullopt;
    }
    check.OnlyKeys(doc, "", {"version", "screen", "events"});
    // The integer test matters because JSON comparison treats 1.0 and 1 as equal; 1.0 is refused.
    if (auto v = doc.find("version"); v != doc.end() && !(v->is_number_integer() && *v == 1))
        check.Fail("/version", "expected 1");
    if (auto s = doc.find("screen"); s != doc.end()) {
        if (s->is_array() && s->size() == 2 && (*s)[0].is_number() && (*s)[1].is_number()) {
            double w = (*s)[0].get<double>(), h = (*s)[1].get<double>();
            if (w >= 1 && h >= 1 && w <= kMaxScreen && h <= kMaxScreen)
                script.screen = Vec2{static_cast<float>(w), static_cast<float>(h)};
            else
                check.Fail("/screen", "expected a width and a height from 1 to 65536");
        } else {
            check.Fail("/screen", "expected [width, height]");
        }
    }
    auto events = doc.find("events");
    if (events == doc.end() || !events->is_array()) {
        check.Fail("/events", "expected a list of events");
    } else {
        for (std::size_t i = 0; i < events->size(); ++i)
            ParseEvent((*events)[i], "/events/" + std::to_string(i), check, script);
    }
    if (!errors.empty()) return std::nullopt;
    // DeltaAt searches by halves and needs this order. A stable sort keeps file order within a
    // frame, so of two deltas for frame 5 the later one in the file wins. Entries are not sorted;
    // they play in file order.
    std::stable_sort(script.deltas.begin(), script.deltas.end(),
                     [](const auto& a, const auto& b) { return a.frame < b.frame; });
    return script;
}

// Returns a view into the same text. The casts are needed because isspace is undefined for
// negative char values.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    return s;
}

}  // namespace

std::optional<InputScript> InputScript::FromDocument(const nlohmann::json& doc,
                                                     std::vector<std::string>* errors) {
    std::vector<std::string> local;
    std::vector<std::string>& errs = errors ? *errors : local;
    // Drops messages from an earlier call, which would otherwise make a good document fail.
    errs.clear();
    return ParseDocument(doc, errs);
}

std::optional<InputScript> InputScript::Parse(std::string_view text,
                                              std::vector<std::string>* errors) {
    std::vector<std::string> local;
    std::vector<std::string>& errs = errors ? *errors : local;
    errs.clear();
    std::string message;
    // Nesting is bounded while parsing, so no input builds a document too deep to handle.
    const Json::parser_callback_t bounded = [](int depth, Json::parse_event_t, Json&) {
        // The exception leaves Json::parse and is caught below, apart from syntax errors, so text
        // nested too deep is not taken for a cut recording.
        if (depth > kMaxDepth) throw std::length_error("nested too deep");
        return true;
    };
    try {
        Json doc = Json::parse(text.begin(), text.end(), bounded);
        return ParseDocument(doc, errs);
    } catch (const Json::parse_error& e) {
        // Kept for the end: if the repair fails too, the message describes the original text, not
        // the repaired one.
        message = e.what();
    } catch (const std::length_error&) {
        errs.push_back(": nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return std::nullopt;
    }
    // A recording cut short: keep its complete lines and close the list.
    std::string_view trimmed = Trim(text);
    // The first 13 characters, {"version": 1, are the same with or without a screen size. Text
    // that already ends in "]}" was closed, so its error lies elsewhere and no repair is tried.
    if (trimmed.starts_with(HeaderLine(std::nullopt).substr(0, 13)) && !trimmed.ends_with("]}")) {
        // Whatever follows the last newline is an unfinished line and is dropped. Header, event,
        // then a partial ,{"frame": 7 becomes header, event, ]}. Commas lead their lines, so none
        // is left dangling.
        std::size_t cut = text.rfind('\n');
        if (cut != std::string_view::npos) {
            std::string repaired(text.substr(0, cut + 1));
            repaired += "]}";
            // The false turns exceptions off; a failure gives a discarded value, and the first
            // error is reported below.
            Json fixed = Json::parse(repaired, nullptr, false);
            // Its nesting was bounded by the first parse, which read this far.
            if (!fixed.is_discarded()) {
                auto script = ParseDocument(fixed, errs);
                // Lets the caller tell a rescued recording from a complete one.
                if (script) script->truncated = true;
                return script;
            }
        }
    }
    errs.push_back(": not JSON: " + message);
    return std::nullopt;
}

std::optional<std::string> InputScript::ReadCapped(const std::string& path,
                                                   std::vector<std::string>& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back(path + ": cannot open the file");
        return std::nullopt;
    }
    // Read up to one byte past the cap: a device or an endless pipe stops there.
    std::string text;
    char chunk[1 << 16];
    // The last read usually comes up short and sets the fail state, but gcount still reports its
    // bytes, so they are appended. The next read then yields 0 and ends the loop.
    while (text.size() <= kMaxFileBytes && in.read(chunk, sizeof chunk).gcount() > 0)
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes) {
        errors.push_back(path + ": larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB");
        return std::nullopt;
    }
    return text;
}

std::optional<InputScript> InputScript::Load(const std::string& path,
                                             std::vector<std::string>* errors) {
    std::vector<std::string> local;
    std::vector<std::string>& errs = errors ? *errors : local;
    errs.clear();
    std::optional<std::string> text = ReadCapped(path, errs);
    if (!text) return std::nullopt;
    auto script = Parse(*text, &errs);
    // Only messages from Parse get the path here; those from ReadCapped already carry it and
    // return earlier.
    for (std::string& e : errs) e = path + ": " + e;
    return script;
}

// Leaves the list and the object open; the writer adds the lines and the closing "]}". Parse
// recognises a cut recording by how this text begins, so changing its first characters or their
// spacing breaks the rescue.
std::string InputScript::HeaderLine(std::optional<Vec2> screen) {
    std::string s = "{\"version\": 1, ";
    if (screen) {
        OrderedJson size = OrderedJson::array({screen->x, screen->y});
        s += "\"screen\": " + size.dump() + ", ";
    }
    return s + "\"events\": [";
}

std::string InputScript::EventLine(std::uint64_t frame, const InputEvent& event) {
    return EntryLine(Entry{frame, 0, event});
}

std::string InputScript::DeltaLine(std::uint64_t frame, double seconds) {
    OrderedJson j;
    j["frame"] = frame;
    j["type"] = "delta";
    j["seconds"] = seconds;
    return j.dump();
}

// Puts deltas among the entries by frame: deltas at 1 and 4 with entries at 2 and 4 give delta 1,
// entry 2, delta 4, entry 4. This relies on deltas being sorted. Entries keyed by time pull no
// deltas forward.
std::string InputScript::ToJson() const {
    std::string out = HeaderLine(screen) + "\n";
    bool first = true;
    auto line = [&](const std::string& l) {
        out += first ? "" : ",";
        out += l + "\n";
        first = false;
    };
    std::size_t d = 0;
    for (const Entry& e : entries) {
        if (e.frame)
            for (; d < deltas.size() && deltas[d].frame <= *e.frame; ++d)
                line(DeltaLine(deltas[d].frame, deltas[d].seconds));
        line(EntryLine(e));
    }
    // Deltas after the last framed entry, or all of them when no entry has a frame.
    for (; d < deltas.size(); ++d) line(DeltaLine(deltas[d].frame, deltas[d].seconds));
    return out + "]}\n";
}

bool InputScript::Save(const std::string& path, std::string* error) const {
    // Opening empties an existing file at once, so its old content is gone even if writing then
    // fails.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << ToJson();
    if (!out) {
        if (error) *error = path + ": cannot write the file";
        return false;
    }
    return true;
}

// Finds the first delta past frame and steps back one. With 0.016 from frame 1 and 0.033 from
// frame 10, frame 9 gives 0.016, frame 10 gives 0.033 and frame 0 gives the fallback.
double InputScript::DeltaAt(std::uint64_t frame, double fallback) const {
    auto it = std::upper_bound(deltas.begin(), deltas.end(), frame,
                               [](std::uint64_t f, const Delta& d) { return f < d.frame; });
    if (it == deltas.begin()) return fallback;
    return std::prev(it)->seconds;
}

// Looks at every entry because they need not be in frame order. A script with only timed entries
// and no deltas gives 0.
std::uint64_t InputScript::LastFrame() const {
    std::uint64_t last = 0;
    for (const Entry& e : entries)
        if (e.frame) last = std::max(last, *e.frame);
    for (const Delta& d : deltas) last = std::max(last, d.frame);
    return last;
}

}  // namespace rb
