#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "SceneTestComponents.hpp"

namespace rb {
namespace {

struct CliRun {
    int status;
    std::string output;
};

/// Runs `ragbots validate ARGS` and collects its exit status and its output (both streams).
CliRun Validate(const std::string& args) {
    std::string command = std::string("'") + RAGBOTS_CLI + "' validate " + args + " 2>&1";
    CliRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer;
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.output.append(buffer.data(), n);
    int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

std::string Quote(const std::filesystem::path& p) {
    std::string out = "'";
    out += p.string();
    out += '\'';
    return out;
}

TEST(ValidateCommand, ExitsZeroOnlyWhenEveryFileIsValid) {
    test::TempDir dir;
    auto good = dir.Write("assets/scenes/good.json",
                          R"({"objects": [{"name": "Robot", "children": [{"prefab": "arm"}]}]})");
    auto prefab = dir.Write("assets/prefabs/arm.json", R"({"root": {"name": "Arm"}})");
    auto bad = dir.Write("assets/scenes/bad.json",
                         R"({"objects": [{"name": "A", "components": [{"type": "Gadget"}]},
                             {"prefab": "leg"}]})");

    CliRun ok = Validate(Quote(good) + " " + Quote(prefab));
    EXPECT_EQ(ok.status, 0) << ok.output;
    EXPECT_NE(ok.output.find(good.string() + ": ok"), std::string::npos) << ok.output;
    EXPECT_NE(ok.output.find(prefab.string() + ": ok"), std::string::npos)
        << "a prefab file is recognised by its root key: " << ok.output;

    CliRun mixed = Validate(Quote(bad) + " " + Quote(good));
    EXPECT_EQ(mixed.status, 1) << mixed.output;
    EXPECT_NE(
        mixed.output.find(bad.string() + ": /objects/0/components/0/type: unknown class 'Gadget'"),
        std::string::npos)
        << mixed.output;
    EXPECT_NE(mixed.output.find(bad.string() + ": /objects/1/prefab: prefab 'leg' not found"),
              std::string::npos)
        << "every error is printed: " << mixed.output;
    EXPECT_NE(mixed.output.find(good.string() + ": ok"), std::string::npos) << mixed.output;

    CliRun missing = Validate(Quote(dir.Path() / "none.json"));
    EXPECT_NE(missing.status, 0) << missing.output;
}

TEST(ValidateCommand, ShippedMainSceneIsValid) {
    CliRun run = Validate(std::string("'") + RAGBOTS_ASSET_DIR + "/scenes/main.json'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("main.json: ok"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace rb
