/*
 * Plays whole side scenes with their recorded taps and checks how they end. Every row of kScenes
 * is used three ways: loaded in this process through GameRuntime and examined object by object,
 * run by the sim command, whose output is searched, and passed to the validate command. In the
 * first way SideScene loads the scene and its tap script, the test runs the row's number of
 * seconds, and the row's check function looks at the result.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "game/GameRuntime.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/FluidEmitter.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/RopeChain.hpp"
#include "prototypes/BombExploid.hpp"
#include "prototypes/PlatformShow.hpp"
#include "prototypes/RobberInCOL.hpp"
#include "prototypes/RobberPizza.hpp"
#include "prototypes/RopeCut.hpp"
#include "support/ChildProcess.hpp"
#include "support/Expect.hpp"

namespace rb {
namespace {

using test::Quoted;

// The side scenes live in a folder beside the main scene file, so their place follows from
// MainScenePath rather than from the working directory.
std::filesystem::path SceneDir() {
    return MainScenePath().parent_path() / "prototypes";
}

/// A side scene loaded by the game's own composition root, playing the tap script kept next to
/// it, with every log line captured.
struct SideScene {
    // Declared before the game so that it exists while the game is being created and, since
    // members are destroyed in reverse order, outlives it.
    LogCapture log;
    std::unique_ptr<GameRuntime> game;
    std::string error;

    // Failure shows in two ways. If the scene does not load, game stays null; if only the tap
    // script fails, game is set and error holds the messages. A caller must therefore check both
    // before using the scene.
    explicit SideScene(const std::string& name) {
        RuntimeOptions options;
        options.scene = SceneDir() / (name + ".json");
        options.memoryStore = true;
        options.useEnvironment = false;
        game = GameRuntime::Create(options, &error);
        if (!game) return;
        std::vector<std::string> errors;
        auto script = InputScript::Load((SceneDir() / (name + ".taps.json")).string(), &errors);
        if (script)
            game->GetInput().Play(std::move(*script));
        else
            for (const std::string& e : errors) error += e + "\n";
    }
    Scene& scene() { return game->GetScene(); }
    // Throws instead of returning null, so a check can dereference the result at once. A wrong
    // path then fails that test with the path in the message, as GoogleTest catches the exception.
    SceneObject& Object(const char* path) {
        SceneObject* o = scene().FindObject(path);
        if (!o) throw std::runtime_error(std::string("no object ") + path);
        return *o;
    }
    Vec3 Position(const char* path) { return Object(path).GetTransform().Position(); }
};

struct SceneCase {
    const char* name;
    double seconds;
    /// Checks what the scene should show once the taps have been played.
    std::function<void(SideScene&)> check;
};

// GoogleTest finds this overload by argument type and prints the scene's name for a parameter.
// Without it the struct would be shown as raw bytes.
void PrintTo(const SceneCase& c, std::ostream* os) {
    *os << c.name;
}

void RobberMoney(SideScene& s) {
    auto& robber = *s.Object("Robber").GetComponent<RobberInCOL>();
    EXPECT_FALSE(robber.isRun);
    // A counter strictly between 0 and 1 means the run had begun and was stopped before its full
    // length.
    EXPECT_GT(robber.counter, 0.0f);
    EXPECT_LT(robber.counter, 1.0f);
    // It ran at its own height to the money and stopped there.
    const Vec3 at = s.Position("Robber"), money = s.Position("Money");
    EXPECT_LT(std::abs(at.x - money.x), 0.8f + 0.1f);
    EXPECT_LT(std::abs(at.z - money.z), 1e-4f);
    EXPECT_GT(at.y, 1.0f);  // caught by the finish zone, it kept that height
    EXPECT_LT(at.y, 1.5f);
    EXPECT_TRUE(s.Object("Money/Confetti").ActiveSelf());
    EXPECT_TRUE(s.Object("Money/Confetti").GetComponent<ParticleSystem>()->IsPlaying());
}

void RobberPizzaScene(SideScene& s) {
    auto& robber = *s.Object("Robber").GetComponent<RobberPizza>();
    EXPECT_FALSE(robber.isWalk);
    EXPECT_FALSE(s.Object("Robber").GetComponent<Animator>()->Enabled());
    EXPECT_TRUE(robber.isAnim);
    EXPECT_TRUE(s.Object("Onlooker").GetComponent<Animator>()->Enabled());
    // The three presses: back to the first place, then to camPlace again.
    EXPECT_TRUE(robber.cameraBack);
    // This pair of flags is what the second press leaves behind; a third press does not change it
    // and only restarts the wait.
    EXPECT_FALSE(robber.isCameraSwap);
    const Vec3 cam = Camera::Main(s.scene())->GetTransform().Position();
    EXPECT_LT(Vec3::Distance(cam, s.Position("CamPlace")), 0.05f);
    // The ragdoll was knocked towards -x and lies on the floor.
    for (const char* part : {"Robber/Torso", "Robber/Legs"}) {
        Rigidbody& body = *s.Object(part).GetComponent<Rigidbody>();
        EXPECT_FALSE(body.IsKinematic()) << part;
        EXPECT_LT(body.Position().y, 0.6f) << part;
    }
}

void Ropes(SideScene& s) {
    // One click is counted for each of three taps, and by then both ropes must be torn.
    EXPECT_EQ(s.Object("Cutter").GetComponent<RopeCut>()->click, 3);
    for (const char* rope : {"Ropes/Rope", "Ropes/RopeZek"})
        EXPECT_TRUE(s.Object(rope).GetComponent<RopeChain>()->IsTorn()) << rope;
    // Both loads fell to the floor.
    EXPECT_NEAR(s.Position("Crate").y, 0.25f, 0.05f);
    EXPECT_LT(s.Position("Zek").y, 0.45f);
}

void PlatformFluid(SideScene& s) {
    // One more than the six taps that release the pieces, so the count goes on after the release.
    EXPECT_EQ(s.Object("Platform").GetComponent<PlatformShow>()->click, 7);
    EXPECT_EQ(s.log.Count(LogLevel::Info, "Click"), 3);  // a tap, then a drag and its click
    EXPECT_FLOAT_EQ(s.Object("Fluid").GetComponent<FluidEmitter>()->emissionSpeed, 3.0f);
    for (const char* piece : {"Piece1", "Piece2", "Piece3", "Piece4"}) {
        SceneObject& o = s.Object(piece);  // detached: now a root object
        EXPECT_EQ(o.Parent(), nullptr) << piece;
        EXPECT_TRUE(o.GetComponent<MeshRenderer>()->Enabled()) << piece;
        EXPECT_LT(o.GetTransform().Position().y, 0.2f) << piece;  // fell to the floor
    }
    EXPECT_TRUE(s.Object("Platform").GetComponent<MeshRenderer>()->Enabled());
}

void BombCop(SideScene& s) {
    EXPECT_FALSE(s.Object("Bomb").ActiveSelf());
    EXPECT_FALSE(s.Object("Bomb").GetComponent<Animator>()->Enabled());
    SceneObject& blast = s.Object("Explosion");
    EXPECT_TRUE(blast.ActiveSelf());
    EXPECT_LT(Vec3::Distance(blast.GetTransform().Position(), {0, 0.4f, 0}), 1e-5f);
    EXPECT_FALSE(s.Object("Crates/Crate3").GetComponent<Rigidbody>()->IsKinematic());
    EXPECT_LT(s.Position("Crates/Crate3").y, 1.0f);  // the overhanging stack toppled
}

using test::CliRun;
using test::RunCli;

// The name selects both the scene file and its tap script, and also becomes the test's name. The
// seconds must cover the last tap plus the time its effects need to settle, since the check runs
// only once, at the end.
const SceneCase kScenes[] = {
    {"robber_money", 3, RobberMoney},
    {"robber_pizza", 15, RobberPizzaScene},
    {"ropes", 7, Ropes},
    {"platform_fluid", 7, PlatformFluid},
    {"bomb_cop", 4, BombCop},
};

}  // namespace

class PrototypeScene : public ::testing::TestWithParam<SceneCase> {};

TEST_P(PrototypeScene, LoadsWithTheGameRegistryAndPlaysItsTaps) {
    const SceneCase& c = GetParam();
    SideScene s(c.name);
    ASSERT_TRUE(s.game) << s.error;
    ASSERT_TRUE(s.error.empty()) << s.error;
    s.game->RunFor(c.seconds);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(s.log.Texts(LogLevel::Error).empty()) << s.log.Texts(LogLevel::Error).front();
    c.check(s);
}

// Runs the same scene and taps in a child process, so it also covers the command's argument
// handling, exit status and printed summary.
TEST_P(PrototypeScene, RunsUnderTheSimCommandWithItsTapScript) {
    const SceneCase& c = GetParam();
    const std::filesystem::path dir = SceneDir();
    CliRun r = RunCli("sim --fresh --scene " + Quoted(dir / (std::string(c.name) + ".json")) +
                      " --script " + Quoted(dir / (std::string(c.name) + ".taps.json")) +
                      " --seconds " + std::to_string(c.seconds));
    EXPECT_EQ(r.status, 0) << r.out;
    // The leading space matters: without it, "10 error lines" would match as well.
    EXPECT_NE(r.out.find(" 0 error lines"), std::string::npos) << r.out;
    // This is the one scene whose printed times are compared, so the run must reach each click at
    // the same simulated time on every machine.
    if (std::string(c.name) == "platform_fluid") {
        // The tap on the platform itself, then the drag over it and its click.
        for (const char* line : {"2.54 s  Click", "5.04 s  Click", "5.08 s  Click"})
            EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("log: 3 information lines"), std::string::npos) << r.out;
    }
}

// All the scenes go to a single validate call. The exit status covers them together, and the
// separate "ok" lines show that each file was really looked at.
TEST(PrototypeScenes, ValidateAcceptsEverySideScene) {
    std::string files;
    for (const SceneCase& c : kScenes)
        files += " " + Quoted(SceneDir() / (std::string(c.name) + ".json"));
    CliRun r = RunCli("validate" + files);
    EXPECT_EQ(r.status, 0) << r.out;
    for (const SceneCase& c : kScenes)
        EXPECT_NE(r.out.find(std::string(c.name) + ".json: ok"), std::string::npos) << r.out;
}

// The lambda names each test after its scene instead of its index. GoogleTest accepts only
// letters, digits and underscores here, so scene names have to keep to those.
INSTANTIATE_TEST_SUITE_P(Scenes, PrototypeScene, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace rb
