#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rb {

/// What `ragbots sim` was asked to do.
struct SimOptions {
    std::string scene;                  // scene file; empty: the shipped main scene
    double seconds = 30.0;              // game time to run
    std::string store;                  // prefs store path; empty: the default data directory
    bool fresh = false;                 // start from an empty store
    std::uint64_t seed = 1;             // random seed
    std::string events;                 // event log file; empty: a temporary file
    std::string script;                 // input script to play; empty: none
    std::vector<std::string> settings;  // "key=value" settings overrides
    int levels = 0;                     // levels the bot plays; 0: run `seconds` without a bot
    std::string record;                 // write a recording of the run here; empty: none
};

/// What `ragbots replay` was asked to do.
struct ReplayOptions {
    std::string file;    // the recording to play back
    std::string events;  // event log file; empty: a temporary file
};

/// `ragbots validate FILE...`: prints every problem of each file; 0 when all are valid.
int RunValidate(const std::vector<std::string>& files);
/// `ragbots sim`: runs a scene headless at the fixed step and prints what happened.
int RunSim(const SimOptions& options);
/// `ragbots replay`: plays a recording back and prints what `sim` printed for it.
int RunReplay(const ReplayOptions& options);

}  // namespace rb
