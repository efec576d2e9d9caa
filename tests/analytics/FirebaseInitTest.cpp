/*
 * Exercises a component that starts a dependency check and receives the answer from another
 * thread. The fake initialiser leaves the check pending until a test completes it, so the steps
 * run in a fixed order: add the component, run a frame to start the check, complete it on a
 * worker, then run another frame in which the component takes up the result. The last test
 * replaces the fake with an initialiser that uses its own thread, and waits for that instead.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "analytics/FirebaseInit.hpp"
#include "platform/services/LocalAppServicesInitializer.hpp"
#include "support/GameFixture.hpp"

namespace rb {
namespace {

using test::GameFixture;
using ::testing::IsEmpty;

// Completes every pending check on a thread of its own, as the real initialiser does.
void CompleteOnWorker(FakeAppServicesInitializer& initializer, DependencyStatus status) {
    std::thread worker([&] { initializer.Complete(status); });
    // Joining here means the completion has fully returned before the test goes on, so the checks
    // that follow need no sleeping or polling.
    worker.join();
}

TEST(FirebaseInit, StartsOneDependencyCheck) {
    GameFixture fx;
    fx.Add<FirebaseInit>("Firebase");
    // Runs on past the first frame, so a check repeated on later frames would push the count above
    // 1.
    fx.Run(1);
    EXPECT_EQ(fx.Service<FakeAppServicesInitializer>().checkCount, 1);
}

TEST(FirebaseInit, AnAvailableResultKeepsTheDefaultAppOnTheNextFrame) {
    GameFixture fx;
    FirebaseInit& init = fx.Add<FirebaseInit>("Firebase");
    fx.Frame();
    auto& initializer = fx.Service<FakeAppServicesInitializer>();

    CompleteOnWorker(initializer, DependencyStatus::Available);
    EXPECT_EQ(init.app, nullptr) << "the worker never writes the component";
    fx.Frame();
    EXPECT_EQ(init.app, &initializer.DefaultApp());
    EXPECT_THAT(fx.log.Texts(LogLevel::Error), IsEmpty());
}

TEST(FirebaseInit, AnyOtherResultWritesTheErrorLineWithTheStatusName) {
    const struct {
        DependencyStatus status;
        const char* line;
    } cases[] = {
        {DependencyStatus::UnavailableDisabled,
         "Could not resolve all Firebase dependencies: UnavailableDisabled"},
        {DependencyStatus::UnavailableInvalid,
         "Could not resolve all Firebase dependencies: UnavailableInvalid"},
        {DependencyStatus::UnavailableMissing,
         "Could not resolve all Firebase dependencies: UnavailableMissing"},
        {DependencyStatus::UnavailablePermission,
         "Could not resolve all Firebase dependencies: UnavailablePermission"},
        {DependencyStatus::UnavailableUpdateRequired,
         "Could not resolve all Firebase dependencies: UnavailableUpdateRequired"},
        {DependencyStatus::UnavailableUpdating,
         "Could not resolve all Firebase dependencies: UnavailableUpdating"},
        {DependencyStatus::UnavailableOther,
         "Could not resolve all Firebase dependencies: UnavailableOther"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // A new fixture for each status starts with an empty log, which lets the match below
        // demand exactly one error line.
        GameFixture fx;
        FirebaseInit& init = fx.Add<FirebaseInit>("Firebase");
        fx.Frame();
        CompleteOnWorker(fx.Service<FakeAppServicesInitializer>(), c.status);
        fx.Frame();
        EXPECT_EQ(init.app, nullptr);
        EXPECT_THAT(fx.log.Texts(LogLevel::Error), ::testing::ElementsAre(c.line));
    }
}

TEST(FirebaseInit, ACompletionAfterTheComponentIsGoneDoesNothing) {
    GameFixture fx;
    FirebaseInit& init = fx.Add<FirebaseInit>("Firebase");
    fx.Frame();
    fx.GetScene().Destroy(init.Owner());
    fx.Frame();

    // The failing status is deliberate: a live component would write an error line for it, so an
    // empty log shows that the late result reached nothing.
    CompleteOnWorker(fx.Service<FakeAppServicesInitializer>(),
                     DependencyStatus::UnavailableMissing);
    fx.Run(0.1);
    EXPECT_THAT(fx.log.Texts(LogLevel::Error), IsEmpty());
}

TEST(FirebaseInit, TheShippedInitialiserCompletesOnItsOwnThread) {
    GameFixture fx;
    // Has to be in place before the first frame, since that frame starts the check on whichever
    // initialiser is installed.
    fx.GetServices().appServices =
        std::make_unique<LocalAppServicesInitializer>(DependencyStatus::Available);
    FirebaseInit& init = fx.Add<FirebaseInit>("Firebase");
    fx.Frame();

    auto& initializer = fx.Service<LocalAppServicesInitializer>();
    initializer.WaitForChecks();
    fx.Frame();
    EXPECT_EQ(init.app, &initializer.DefaultApp());
    EXPECT_THAT(fx.log.Texts(LogLevel::Error), IsEmpty());
}

}  // namespace
}  // namespace rb
