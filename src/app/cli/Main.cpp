/*
 * Turns the command line into one options value and hands it to the matching Run function, whose
 * result becomes the exit code. Each subcommand's options are bound by reference to locals of
 * main, so parsing fills those directly and an option left out keeps its initial value. Dispatch
 * comes after parsing, when a subcommand object tests true if the user named it.
 */
#include <CLI/CLI.hpp>

#include "app/cli/Commands.hpp"
#ifdef RAGBOTS_HAS_PLAY
#include "app/desktop/PlayCommand.hpp"
#endif

int main(int argc, char** argv) {
    CLI::App app{"Ragbots: robot fights on one line"};
    // Exactly one subcommand must be given; without one, parsing fails before any dispatch.
    app.require_subcommand(1);

    rb::SimOptions sim;
    CLI::App* simCmd = app.add_subcommand("sim", "Run the game headless and print what happened");
    simCmd->add_option("--scene", sim.scene, "Scene file (default: the shipped scene)");
    // Every number a user gives is range-checked; "nan" fails every comparison, so the checks
    // ask for the good range rather than against the bad one.
    simCmd->add_option("--seconds", sim.seconds, "Game seconds to run (up to 1000000)")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                double value = 0;
                // Zero is refused and 1000000 accepted; text that is no number fails the cast
                // first.
                if (!CLI::detail::lexical_cast(text, value) || !(value > 0 && value <= 1e6))
                    return "expected game seconds above 0 and at most 1000000, not " + text;
                // An empty string tells CLI11 that the value passed.
                return {};
            },
            "SECONDS"));
    simCmd->add_option("--store", sim.store, "Preferences store path");
    simCmd->add_flag("--fresh", sim.fresh, "Start from an empty store");
    simCmd->add_option("--seed", sim.seed, "Random seed");
    simCmd->add_option("--levels", sim.levels, "Levels the scripted player plays")
        ->check(CLI::Range(0, 1'000'000));
    simCmd->add_option("--events", sim.events, "Write the event log to this file");
    simCmd->add_option("--script", sim.script, "Play this input script");
    simCmd->add_option("--set", sim.settings, "Override a setting: key=value (repeatable)");
    simCmd->add_option("--record", sim.record, "Write a recording of the run to this file");

    rb::ReplayOptions replay;
    CLI::App* replayCmd = app.add_subcommand("replay", "Play a recording of a sim run back");
    replayCmd->add_option("file", replay.file, "Recording written by sim --record")->required();
    replayCmd->add_option("--events", replay.events, "Write the event log to this file");

    std::vector<std::string> files;
    CLI::App* validateCmd = app.add_subcommand("validate", "Check scene and prefab files");
    validateCmd->add_option("files", files, "Files to check")->required();

#ifdef RAGBOTS_HAS_PLAY
    rb::PlayOptions play;
    CLI::App* playCmd = rb::AddPlayCommand(app, play);
#endif

    // On a parse error, or a request for help, this macro returns from main with CLI11's exit
    // code.
    CLI11_PARSE(app, argc, argv);
    if (*simCmd) return rb::RunSim(sim);
    if (*replayCmd) return rb::RunReplay(replay);
    if (*validateCmd) return rb::RunValidate(files);
#ifdef RAGBOTS_HAS_PLAY
    if (*playCmd) return rb::RunPlay(play);
#endif
    return 2;
}
