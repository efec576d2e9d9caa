#include <CLI/CLI.hpp>

#include "app/cli/Commands.hpp"

int main(int argc, char** argv) {
    CLI::App app{"Ragbots: robot fights on one line"};
    app.require_subcommand(1);

    rb::SimOptions sim;
    CLI::App* simCmd = app.add_subcommand("sim", "Run the game headless and print what happened");
    simCmd->add_option("--scene", sim.scene, "Scene file (default: the shipped scene)");
    simCmd->add_option("--seconds", sim.seconds, "Game seconds to run")->check(CLI::PositiveNumber);
    simCmd->add_option("--store", sim.store, "Preferences store path");
    simCmd->add_flag("--fresh", sim.fresh, "Start from an empty store");
    simCmd->add_option("--seed", sim.seed, "Random seed");
    simCmd->add_option("--levels", sim.levels, "Levels the scripted player plays")
        ->check(CLI::NonNegativeNumber);
    simCmd->add_option("--events", sim.events, "Write the event log to this file");
    simCmd->add_option("--script", sim.script, "Play this input script");
    simCmd->add_option("--set", sim.settings, "Override a setting: key=value (repeatable)");

    std::vector<std::string> files;
    CLI::App* validateCmd = app.add_subcommand("validate", "Check scene and prefab files");
    validateCmd->add_option("files", files, "Files to check")->required();

    CLI11_PARSE(app, argc, argv);
    if (*simCmd) return rb::RunSim(sim);
    if (*validateCmd) return rb::RunValidate(files);
    return 2;
}
