/*
 * Runs the validate command of the ragbots program in a child process and checks its exit status
 * and printed lines. The tests write scene and prefab files to a temporary directory, pass their
 * quoted paths and search the output for "path: message". The child has its own registry, so
 * engine classes such as Camera are known to it but the test components are not.
 */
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
    // The arguments become part of a command line as they are, so callers quote each path
    // themselves.
    return test::RunCli("validate " + args);
}

TEST(ValidateCommand, ExitsZeroOnlyWhenEveryFileIsValid) {
    test::TempDir dir;
    auto good = dir.Write("assets/scenes/good.json",
                          R"({"objects": [{"name": "Robot", "children": [{"prefab": "arm"}]}]})");
    auto prefab = dir.Write("assets/prefabs/arm.json", R"({"root": {"name": "Arm"}})");
    // Holds two separate errors: Gadget exists just in the test registry, which the child process
    // does not have, and no prefab named leg is written.
    auto bad = dir.Write("assets/scenes/bad.json",
                         R"({"objects": [{"name": "A", "components": [{"type": "Gadget"}]},
                             {"prefab": "leg"}]})");

    CliRun ok = Validate(Quoted(good) + " " + Quoted(prefab));
    EXPECT_EQ(ok.status, 0) << ok.out;
    EXPECT_NE(ok.out.find(good.string() + ": ok"), std::string::npos) << ok.out;
    EXPECT_NE(ok.out.find(prefab.string() + ": ok"), std::string::npos)
        << "a prefab file is recognised by its root key: " << ok.out;

    // The bad file comes first on purpose of the check: the good one after it must still be
    // reported as ok, while the status for the whole run is 1.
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

// Small files that would take gigabytes to load are refused by limits no real scene reaches,
// and validate says which; the shipped scene stays within them (test below).
TEST(ValidateCommand, ReportsFilesPastTheLoadLimits) {
    test::TempDir dir;
    // Makes count objects named O0, O1 and so on, each with the same component list. The comma
    // goes before every item but the first, as JSON allows no trailing one.
    auto objects = [](int count, const std::string& components) {
        std::string text = R"({"objects": [)";
        for (int i = 0; i < count; ++i)
            text += (i ? "," : "") + std::string(R"({"name": "O)") + std::to_string(i) +
                    R"(", "components": [)" + components + "]}";
        return text + "]}";
    };
    auto repeat = [](int count, const std::string& item) {
        std::string text;
        for (int i = 0; i < count; ++i) text += (i ? "," : "") + item;
        return text;
    };
    // The expected pointers follow from the limits, with indexes counted from 0. Component 64 is
    // the 65th on its object. At 60 per object, objects 0 to 332 hold 19980 components, so number
    // 20001 is component 20 of object 333. At two per object, objects 0 to 499 use up the 1000
    // bodies, and object 500 fails at its first.
    const struct {
        const char* what;
        std::string text;
        const char* expected;
    } cases[] = {
        {"components on one object", objects(1, repeat(300, R"({"type": "Camera"})")),
         "/objects/0/components/64: too many components on one object: at most 64"},
        {"components in one load", objects(400, repeat(60, R"({"type": "Camera"})")),
         "/objects/333/components/20: too many components: one load may create at most 20000"},
        {"bodies at one spot", objects(2000, R"({"type": "Rigidbody"}, {"type": "BoxCollider"})"),
         "/objects/500/components/0: too many rigidbodies and colliders: one load may create at "
         "most 1000"},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same file. The output can be very long, so failure messages
        // show just its first 2000 characters.
        auto file = dir.Write("assets/scenes/big.json", c.text);
        CliRun run = Validate(Quoted(file));
        EXPECT_EQ(run.status, 1) << c.what << "\n" << run.out.substr(0, 2000);
        EXPECT_NE(run.out.find(file.string() + ": " + c.expected), std::string::npos)
            << c.what << "\n"
            << run.out.substr(0, 2000);
    }
}

TEST(ValidateCommand, ShippedMainSceneIsValid) {
    // The single quotes are added by hand around the joined path, so that a directory with spaces
    // still arrives as one argument.
    CliRun run = Validate(std::string("'") + RAGBOTS_ASSET_DIR + "/scenes/main.json'");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("main.json: ok"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace rb
