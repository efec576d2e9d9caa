#include "platform/sceneio/JsonText.hpp"

#include <functional>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

namespace rb::sceneio {
namespace {

/// Offset of the first bracket that opens level maxDepth + 1, or npos.
std::size_t FindTooDeep(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string_view::npos;
}

/// Finds keys given twice in one object while the parser runs (the parser itself would keep
/// the last one silently); remembers the first, as the JSON pointer of its object.
class DuplicateKeys {
  public:
    bool operator()(int /*depth*/, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                frames_.push_back({event == Event::object_start, {}, {}, 0});
                break;
            case Event::object_end:
            case Event::array_end:
                if (!frames_.empty()) frames_.pop_back();
                Counted();
                break;
            case Event::key:
                if (!frames_.empty() && parsed.is_string()) {
                    Frame& top = frames_.back();
                    top.current = parsed.get<std::string>();
                    if (!top.keys.insert(top.current).second && !found_) {
                        found_ = true;
                        key_ = top.current;
                        where_ = Pointer(frames_.size() - 1);
                    }
                }
                break;
            case Event::value:
                Counted();
                break;
        }
        return true;
    }
    bool Found() const { return found_; }
    const std::string& Key() const { return key_; }
    const std::string& Where() const { return where_; }

  private:
    struct Frame {
        bool object;
        std::set<std::string> keys;
        std::string current;
        std::size_t index;
    };
    // An element of an array is complete: the next one has the next index.
    void Counted() {
        if (!frames_.empty() && !frames_.back().object) ++frames_.back().index;
    }
    // The pointer of the container at frame `upTo` (its parents' keys and indexes).
    std::string Pointer(std::size_t upTo) const {
        std::string out;
        for (std::size_t i = 0; i < upTo; ++i)
            out += "/" + (frames_[i].object ? JsonText::EscapeKey(frames_[i].current)
                                            : std::to_string(frames_[i].index));
        return out.empty() ? "/" : out;
    }

    std::vector<Frame> frames_;
    bool found_ = false;
    std::string key_, where_;
};

/// Builds the document straight from the parser's events, as the plain parser does, and stops
/// at the first key an object already holds or the first bracket nested too deep. It keeps no
/// per-object key sets and makes no call through a callback per token, which is most of the cost of
/// the checking parse below; that one runs only when this one stops, to say where the key is.
class DomWithoutDuplicates {
  public:
    using json = nlohmann::json;
    DomWithoutDuplicates(json& root, int maxDepth) : root_(root), maxDepth_(maxDepth) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(json::number_integer_t v) { return Put(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Put(v); }
    bool number_float(json::number_float_t v, const json::string_t& /*text*/) { return Put(v); }
    bool string(json::string_t& v) { return Put(std::move(v)); }
    bool binary(json::binary_t& v) { return Put(json::binary(std::move(v))); }
    bool start_object(std::size_t /*size*/) {
        stack_.push_back(Place(json::value_t::object));
        return Shallow();
    }
    bool key(json::string_t& k) {
        json& object = *stack_.back();
        auto [it, inserted] = object.get_ref<json::object_t&>().try_emplace(std::move(k));
        slot_ = &it->second;
        return inserted;
    }
    bool end_object() {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t /*size*/) {
        stack_.push_back(Place(json::value_t::array));
        return Shallow();
    }
    bool end_array() {
        stack_.pop_back();
        return true;
    }
    template <class Exception>
    bool parse_error(std::size_t /*position*/, const std::string& /*token*/, const Exception&) {
        return false;
    }

  private:
    bool Shallow() const { return static_cast<int>(stack_.size()) <= maxDepth_; }
    // The new value's place: the document itself, the next element of the open array, or the
    // slot of the key just read.
    template <class Value>
    json* Place(Value&& v) {
        if (stack_.empty()) {
            root_ = json(std::forward<Value>(v));
            return &root_;
        }
        json& top = *stack_.back();
        if (top.is_array()) {
            auto& items = top.get_ref<json::array_t&>();
            items.emplace_back(std::forward<Value>(v));
            return &items.back();
        }
        *slot_ = json(std::forward<Value>(v));
        return slot_;
    }
    template <class Value>
    bool Put(Value&& v) {
        Place(std::forward<Value>(v));
        return true;
    }

    json& root_;
    int maxDepth_;
    std::vector<json*> stack_;
    json* slot_ = nullptr;
};

std::string At(std::string_view text, std::size_t offset) {
    int line = 0, column = 0;
    JsonText::LineColumn(text, offset, line, column);
    return "at line " + std::to_string(line) + ", column " + std::to_string(column);
}

/// The parser's own explanation without its prefix and position.
std::string Detail(const std::string& what) {
    std::size_t col = what.find("column ");
    if (col != std::string::npos) {
        std::size_t colon = what.find(": ", col);
        if (colon != std::string::npos) return what.substr(colon + 2);
    }
    std::size_t bracket = what.find("] ");
    return bracket != std::string::npos ? what.substr(bracket + 2) : what;
}

}  // namespace

void JsonText::LineColumn(std::string_view text, std::size_t offset, int& line, int& column) {
    if (offset > text.size()) offset = text.size();
    line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    column = static_cast<int>(offset - lineStart) + 1;
}

std::unique_ptr<nlohmann::json> JsonText::Parse(std::string_view text, int maxDepth,
                                                std::string& error) {
    {
        // Most texts have no duplicate key, are not too deep and parse cleanly: build them the
        // quick way. Any other text is parsed again below, which says what is wrong and where.
        auto doc = std::make_unique<nlohmann::json>();
        DomWithoutDuplicates quick(*doc, maxDepth);
        if (nlohmann::json::sax_parse(text.begin(), text.end(), &quick)) return doc;
    }
    if (std::size_t deep = FindTooDeep(text, maxDepth); deep != std::string_view::npos) {
        error = "malformed JSON " + At(text, deep) + ": nested deeper than " +
                std::to_string(maxDepth) + " levels";
        return nullptr;
    }
    try {
        DuplicateKeys duplicates;
        auto doc = std::make_unique<nlohmann::json>(
            nlohmann::json::parse(text.begin(), text.end(), std::ref(duplicates)));
        if (!duplicates.Found()) return doc;
        error = "duplicate key " + Quoted(duplicates.Key()) + " in the object at " +
                duplicates.Where() + " (a key may be given once)";
        return nullptr;
    } catch (const nlohmann::json::parse_error& e) {
        // byte counts the characters read, so the offending one is at byte - 1.
        std::size_t offset = e.byte > 0 ? e.byte - 1 : 0;
        error = "malformed JSON " + At(text, offset) + ": " + Detail(e.what());
    } catch (const nlohmann::json::exception& e) {
        error = "malformed JSON: " + Detail(e.what());
    }
    return nullptr;
}

std::string JsonText::EscapeKey(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string JsonText::Quoted(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '\'';
    out += s;
    out += '\'';
    return out;
}

}  // namespace rb::sceneio
