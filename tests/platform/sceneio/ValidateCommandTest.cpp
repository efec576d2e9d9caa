#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "SceneTestComponents.hpp"
#include "support/ChildProcess.hpp"
#include "support/Expect.hpp"

namespace rb {
namespace {

using test::CliRun;
using test::Quoted;

/// Runs `ragbots validate ARGS` and collects its exit status and its output (both streams).
CliRun Validate(const std::string& args) {
    return test::RunCli("validate " + args);
}

TEST(ValidateCommand, ExitsZeroOnlyWhenEveryFileIsValid) {
    test::TempDir dir;
    auto good = dir.Write("assets/scenes/good.json",
                          R"({"objects": [{"name": "Robot", "children": [{"prefab": "arm"}]}]})");
    auto prefab = dir.Write("assets/prefabs/arm.json", R"({"root": {"name": "Arm"}})");
    auto bad = dir.Write("assets/scenes/bad.json",
                         R"({"objects": [{"name": "A", "components": [{"type": "Gadget"}]},
                             {"prefab": "leg"}]})");

    CliRun ok = Validate(Quoted(good) + " " + Quoted(prefab));
    EXPECT_EQ(ok.status, 0) << ok.out;
    EXPECT_NE(ok.out.find(good.string() + ": ok"), std::string::npos) << ok.out;
    EXPECT_NE(ok.out.find(prefab.string() + ": ok"), std::string::npos)
        << "a prefab file is recognised by its root key: " << ok.out;

    CliRun mixed = Validate(Quoted(bad) + " " + Quoted(good));
    EXPECT_EQ(mixed.status, 1) << mixed.out;
    EXPECT_NE(
        mixed.out.find(bad.string() + ": /objects/0/components/0/type: unknown class 'Gadget'"),
        std::string::npos)
        << mixed.out;
    EXPECT_NE(mixed.out.find(bad.string() + ": /objects/1/prefab: prefab 'leg' not found"),
              std::string::npos)
        << "every error is printed: " << mixed.out;
    EXPECT_NE(mixed.out.find(good.string() + ": ok"), std::string::npos) << mixed.out;

    CliRun missing = Validate(Quoted(dir.Path() / "none.json"));
    EXPECT_NE(missing.status, 0) << missing.out;
}

TEST(ValidateCommand, ShippedMainSceneIsValid) {
    CliRun run = Validate(std::string("'") + RAGBOTS_ASSET_DIR + "/scenes/main.json'");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("main.json: ok"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace rb
