#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace rb {

/// What `ragbots play` was asked to do.
struct PlayOptions {
    std::string scene;                   // scene file; empty: the shipped main scene
    std::string store;                   // prefs store path; empty: the default data directory
    bool fresh = false;                  // start from an empty store
    std::uint64_t seed = 1;              // random seed
    std::string script;                  // input script to play; empty: none
    std::vector<std::string> shots;      // "T:FILE": a PNG of the window at T seconds
    std::vector<std::string> shotsWhen;  // "PATH[+S]:FILE": a PNG S seconds after the object
                                         // at PATH is first shown
    double quitAt = 0;                   // real seconds after which to quit; 0: never
    std::string size;                    // "WxH" window size; empty: the script's or 390x844
    bool stats = false;                  // print frame timings and draw calls
    std::vector<std::string> settings;   // "key=value" settings overrides
    std::string events;                  // event log file; empty: none
    bool bot = false;                    // the scripted player plays
    double step = 0;                     // game seconds per frame; 0: real frame times
    std::vector<std::string> prefs;      // "key=value" written into --store before the start
};

/// Adds the `play` subcommand, filling options when it is given.
CLI::App* AddPlayCommand(CLI::App& app, PlayOptions& options);
/// `ragbots play`: the game in a desktop window (SDL2, OpenGL ES 3). Returns the exit code.
int RunPlay(const PlayOptions& options);

}  // namespace rb
