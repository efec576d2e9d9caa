#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/input/InputEvent.hpp"

namespace rb {

/// A timed list of input events for headless runs and replays, kept in a JSON file:
///
///     {
///       "version": 1,
///       "screen": [390, 844],
///       "events": [
///         {"frame": 1, "type": "delta", "seconds": 0.02},
///         {"frame": 3, "type": "down", "x": 195, "y": 700},
///         {"frame": 5, "type": "move", "x": 230, "y": 700},
///         {"time": 1.5, "type": "up", "x": 230, "y": 700},
///         {"frame": 90, "type": "screen", "width": 1280, "height": 720},
///         {"frame": 120, "type": "focus", "value": false},
///         {"frame": 121, "type": "pause", "value": true}
///       ]
///     }
///
/// "version" (optional, 1) and "screen" (optional, the screen size at the start) are the
/// header. Each event is due at a "frame" number (1 is the scene's first frame) or a "time" in
/// real seconds since the start of the first frame (real, not game time, so a script can bring
/// focus back while the game's clock stands still); it is handed to Input in the input phase of
/// the first frame at which it is due, in file order (an event waits for the ones before it).
/// Types: "down", "move", "up" with "x" and "y" in pixels; "screen" with "width" and "height";
/// "focus" and "pause" with a bool "value"; "delta" with "seconds", the real length of the
/// frames from that frame on, which a replaying driver reads through DeltaAt ("delta" must use
/// "frame"). Unknown keys and types are errors.
///
/// A recording that was cut short (the program died) is read up to its last complete event
/// line; `truncated` tells.
class InputScript {
  public:
    /// One event and when it is due.
    struct Entry {
        /// Due at this frame (set) or at `time` seconds.
        std::optional<std::uint64_t> frame;
        double time = 0;
        InputEvent event;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    /// The real length of the frames from `frame` on.
    struct Delta {
        std::uint64_t frame = 1;
        double seconds = 0;
        friend bool operator==(const Delta&, const Delta&) = default;
    };

    /// Screen size at the start, if the script sets one.
    std::optional<Vec2> screen;
    /// Events in file order.
    std::vector<Entry> entries;
    /// Frame lengths, by ascending frame.
    std::vector<Delta> deltas;
    /// True when Parse had to cut off an unfinished recording.
    bool truncated = false;

    /// Reads a script. On failure returns nothing and sets *errors (when given) to every
    /// problem found, each "/json/pointer: what was expected".
    static std::optional<InputScript> Parse(std::string_view json,
                                            std::vector<std::string>* errors = nullptr);
    /// Reads a script from a JSON document already parsed (a recording's "input"), as Parse.
    static std::optional<InputScript> FromDocument(const nlohmann::json& doc,
                                                   std::vector<std::string>* errors = nullptr);
    /// Reads a script file of at most kMaxFileBytes; errors start with the path.
    static std::optional<InputScript> Load(const std::string& path,
                                           std::vector<std::string>* errors = nullptr);
    /// Reads a whole file of at most kMaxFileBytes into memory; nothing, with one line starting
    /// with the path in errors, when it cannot be opened or is larger. Stops reading one byte past
    /// the cap, so a device or an endless pipe costs at most that much memory.
    static std::optional<std::string> ReadCapped(const std::string& path,
                                                 std::vector<std::string>& errors);
    /// Largest script file Load reads (a recording of a thousand levels is far smaller).
    static constexpr std::size_t kMaxFileBytes = std::size_t{128} << 20;
    /// Deepest nesting of JSON arrays and objects a script may have (a script has 3).
    static constexpr int kMaxDepth = 16;
    /// Longest frame a "delta" may give, in seconds (50 physics steps).
    static constexpr double kMaxDelta = 1.0;
    /// The script as JSON text, one event per line, that Parse reads back identically.
    std::string ToJson() const;
    /// Writes ToJson to path; false with *error set when it cannot.
    bool Save(const std::string& path, std::string* error = nullptr) const;

    /// The real frame length to use for frame: the last "delta" at or before it, else fallback.
    double DeltaAt(std::uint64_t frame, double fallback) const;
    /// The highest frame number any frame-keyed entry or delta names (0 if none).
    std::uint64_t LastFrame() const;

    /// One event as a JSON object line (used by the recorder): {"frame": F, "type": ...}.
    static std::string EventLine(std::uint64_t frame, const InputEvent& event);
    /// One delta as a JSON object line.
    static std::string DeltaLine(std::uint64_t frame, double seconds);
    /// The header line up to the opening of the event list.
    static std::string HeaderLine(std::optional<Vec2> screen);
};

}  // namespace rb
