/*
 * Checks how coroutines started on a component run, wait, nest, fail and end with their object.
 * Each routine adds a line to its Runner's steps as it passes a point, so the order and timing of
 * resumes can be read back after the scene has run some frames. RoutineCount then shows whether
 * the scene still holds a routine.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Log.hpp"
#include "support/Probe.hpp"

namespace rb {

struct Runner : ComponentOf<Runner> {
    static constexpr const char* kTypeName = "Runner";
    std::vector<std::string> steps;
};

/// A stand-in for a service's asynchronous operation.
struct FakeOp {
    // Shared, so a copy handed to a routine sees the value the test sets later; -1 stands for not
    // finished, and 0 or more is a result.
    std::shared_ptr<int> result = std::make_shared<int>(-1);
    bool IsDone() const { return *result >= 0; }
    int Result() const { return *result; }
};

Routine Waits(Runner& r) {
    r.steps.push_back("begin " + std::to_string(r.GetScene().GetClock().FrameCount()));
    co_await NextFrame();
    r.steps.push_back("next " + std::to_string(r.GetScene().GetClock().FrameCount()));
    co_await WaitSeconds(1.0);
    r.steps.push_back("second " + std::to_string(r.GetScene().GetClock().FrameCount()));
}

TEST(Routine, RunsAtOnceThenResumesAfterFramesAndSeconds) {
    Scene scene;
    Runner& r = scene.CreateObject("r").AddComponent<Runner>();
    scene.Frame(0.02);  // frame 1
    r.StartRoutine(Waits(r));
    // The body runs inside StartRoutine up to its first co_await, so the first line is there
    // before another frame.
    EXPECT_EQ(r.steps, (std::vector<std::string>{"begin 1"}));
    test::RunFor(scene, 2.0);
    // Next frame is 2; one second later at 0.02 s per frame is frame 52.
    EXPECT_EQ(r.steps, (std::vector<std::string>{"begin 1", "next 2", "second 52"}));
    EXPECT_EQ(scene.RoutineCount(), 0u);
}

Routine AwaitsOp(Runner& r, FakeOp op) {
    int v = co_await Await(op);
    r.steps.push_back("got " + std::to_string(v));
}

Routine Inner(Runner& r) {
    r.steps.push_back("inner start");
    co_await NextFrame();
    r.steps.push_back("inner end");
}

Routine Outer(Runner& r) {
    co_await Inner(r);
    r.steps.push_back("outer after");
}

TEST(Routine, AwaitsAnAsynchronousOperationAndNestedRoutines) {
    Scene scene;
    Runner& r = scene.CreateObject("r").AddComponent<Runner>();
    scene.Frame(0.02);
    FakeOp op;
    r.StartRoutine(AwaitsOp(r, op));
    r.StartRoutine(Outer(r));
    test::RunFor(scene, 0.1);
    // The operation is still at -1, so its routine has added nothing, while the nested pair has
    // finished: Outer goes on only after Inner has ended.
    EXPECT_EQ(r.steps, (std::vector<std::string>{"inner start", "inner end", "outer after"}));
    *op.result = 42;
    // One frame is enough for the waiting routine to notice the result and resume.
    scene.Frame(0.02);
    EXPECT_EQ(r.steps.back(), "got 42");
}

Routine Forever(Runner& r) {
    for (;;) {
        r.steps.push_back("tick");
        co_await NextFrame();
    }
}

TEST(Routine, StopsWhenItsObjectIsDeactivatedOrDestroyed) {
    Scene scene;
    SceneObject& o = scene.CreateObject("o");
    Runner& r = o.AddComponent<Runner>();
    scene.Frame(0.02);
    r.StartRoutine(Forever(r));
    test::RunFor(scene, 0.06);
    // One tick at the start and one in each of the three 0.02 frames make 4.
    EXPECT_EQ(r.steps.size(), 4u);
    o.SetActive(false);
    test::RunFor(scene, 0.06);
    EXPECT_EQ(r.steps.size(), 4u);
    // Deactivating drops the routine rather than pausing it, so activating the object again needs
    // a new StartRoutine.
    EXPECT_EQ(scene.RoutineCount(), 0u);

    o.SetActive(true);
    r.StartRoutine(Forever(r));
    scene.Destroy(o);
    test::RunFor(scene, 0.06);
    EXPECT_EQ(scene.RoutineCount(), 0u);

    LogCapture log;
    SceneObject& off = scene.CreateObject("off");
    Runner& r2 = off.AddComponent<Runner>();
    off.SetActive(false);
    // On an inactive object the body is not entered at all, not even up to its first wait, and one
    // error is logged.
    r2.StartRoutine(Forever(r2));
    EXPECT_TRUE(r2.steps.empty());
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
}

Routine Throws(Runner& r) {
    // Waiting first makes the exception surface while a frame resumes the routine, not inside
    // StartRoutine.
    co_await NextFrame();
    r.steps.push_back("before");
    throw std::runtime_error("bad");
}

TEST(Routine, FailureIsLoggedAndTheRoutineDropped) {
    LogCapture log;
    Scene scene;
    Runner& r = scene.CreateObject("r").AddComponent<Runner>();
    scene.Frame(0.02);
    r.StartRoutine(Throws(r));
    test::RunFor(scene, 0.1);
    EXPECT_EQ(r.steps, (std::vector<std::string>{"before"}));
    // The line starts with the owner's kTypeName and ends with the exception's text.
    EXPECT_TRUE(log.Has(LogLevel::Error, "Runner routine failed: bad"));
    EXPECT_EQ(scene.RoutineCount(), 0u);
}

}  // namespace rb
