/*
 * Binds the command line of `play` to a PlayOptions and runs the desktop app with the result.
 * AddPlayCommand only registers the options: CLI11 fills them in when the caller parses, so
 * RunPlay has to come after parsing.
 */
#include "app/desktop/PlayCommand.hpp"

#include <CLI/CLI.hpp>

#include "app/desktop/DesktopApp.hpp"

namespace rb {

// CLI11 keeps references to the fields of o, so o must outlive the parsing; options not given keep
// their defaults from PlayOptions.
CLI::App* AddPlayCommand(CLI::App& app, PlayOptions& o) {
    CLI::App* cmd = app.add_subcommand("play", "Play the game in a window (mouse or touch)");
    cmd->add_option("--scene", o.scene, "Scene file (default: the shipped scene)");
    cmd->add_option("--store", o.store, "Preferences store path");
    cmd->add_flag("--fresh", o.fresh, "Start from an empty store");
    cmd->add_option("--seed", o.seed, "Random seed");
    cmd->add_option("--script", o.script, "Play this input script");
    // Repeats collect in the vector as plain text; the T:FILE form is not checked during parsing.
    cmd->add_option("--shot-at", o.shots,
                    "T:FILE: save a PNG of the window at T seconds (repeatable)");
    cmd->add_option("--shot-when", o.shotsWhen,
                    "PATH[+S]:FILE: save a PNG S seconds after the scene object at PATH is first "
                    "shown (repeatable)");
    // A negative time is refused while parsing; 0 passes and still means never.
    cmd->add_option("--quit-at", o.quitAt, "Quit after this many seconds")
        ->check(CLI::NonNegativeNumber);
    cmd->add_option("--size", o.size, "Window size WxH (default 390x844, portrait)");
    cmd->add_flag("--stats", o.stats, "Print frame times and draw calls");
    cmd->add_option("--set", o.settings, "Override a setting: key=value (repeatable)");
    cmd->add_option("--events", o.events, "Write the event log to this file");
    cmd->add_flag("--bot", o.bot,
                  "The scripted player plays (it waits 1.5 s on each end screen to show it)");
    // The range check runs only on a value that was given, so the default 0 (real frame times)
    // stands, while an explicit `--step 0` is refused.
    cmd->add_option("--step", o.step,
                    "Advance the game exactly this many seconds per frame, as fast as the machine "
                    "draws (reproducible runs); --shot-at and --quit-at then count game time, only "
                    "saved frames are drawn and the run ends with its last screenshot")
        ->check(CLI::Range(0.001, 0.1));
    cmd->add_option("--pref", o.prefs,
                    "key=value: write this into the --store file before the game opens it "
                    "(an integer when the value is one, else a string; repeatable)");
    return cmd;
}

int RunPlay(const PlayOptions& options) {
    DesktopApp app(options);
    return app.Run();
}

}  // namespace rb
