#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/InputScript.hpp"
#include "platform/storage/PrefValue.hpp"

namespace rb {

/// A recorded `ragbots sim` run: what is needed to start the same game again (scene, seed,
/// the test network's behaviour, the date, the store as it was at the start) and everything
/// the player did (the input, frame by frame, and the frames at which a test ad was closed).
/// `ragbots replay` plays it back without a bot. The format is described in docs/replay.md.
struct ReplayFile {
    static constexpr int kVersion = 2;
    /// Largest recording Load reads (a thousand levels take about 60 MiB).
    static constexpr std::size_t kMaxFileBytes = InputScript::kMaxFileBytes;
    /// Latest date a recording may give: the last second of the year 9999.
    static constexpr std::int64_t kMaxDate = 253402300799;
    /// Longest timed run, in game seconds (also the bound of `sim --seconds`).
    static constexpr double kMaxSeconds = 1e6;

    /// Scene file; empty: the shipped main scene.
    std::string scene;
    /// Digest of the scene file and the asset files a game on it loads (AssetsDigest); empty
    /// in a recording made before digests were written.
    std::string assets;
    std::uint64_t seed = 1;
    /// Levels the bot played (0: a timed run without a bot).
    int levels = 0;
    /// Game seconds asked for by a timed run (printed in the header only).
    double seconds = 0;
    /// "testAdNetwork.key=value" settings in force.
    std::vector<std::string> settings;
    /// The wall-clock time the device reported (seconds since 1970).
    std::time_t date = 0;
    /// The store's contents at the start, sorted by key.
    std::vector<PrefEntry> store;
    /// Frames the run lasted.
    std::uint64_t frames = 0;
    /// Frames before which the player closed the test ad on screen, ascending.
    std::vector<std::uint64_t> adCloses;
    /// Every input event applied, with its frame, and the frame lengths.
    InputScript input;

    /// Writes the file; false with *error set when it cannot (a store key or text that is not
    /// UTF-8 cannot be written either).
    bool Save(const std::string& path, std::string* error) const;
    /// Reads a file of at most kMaxFileBytes; nothing, with every problem in *errors, when it
    /// is not a valid recording.
    static std::optional<ReplayFile> Load(const std::string& path,
                                          std::vector<std::string>* errors);
    /// A digest ("fnv1a64:" and 16 hex digits) of the scene file (empty: the shipped one) and
    /// of what a game on it reads from the asset root: prefabs, animations and settings.json.
    /// Empty with *error set when a file cannot be read. Reads every such file.
    static std::string AssetsDigest(const std::string& scene, std::string* error);
};

}  // namespace rb
