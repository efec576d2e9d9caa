/*
 * Checks that a dependency check completes off the calling thread and that its result is carried
 * back by hand. The completion notes its own thread and posts a task; the queue holds that task
 * until the test thread pumps, and only then is the status text written. Waiting for the checks
 * must come before reading what the worker wrote. The other tests cover destruction during a
 * completion and a completion that throws.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/Log.hpp"
#include "platform/services/GameThreadQueue.hpp"
#include "platform/services/LocalAppServicesInitializer.hpp"

namespace rb {
namespace {

// What a game component does with the completion: note the worker, hand the status over.
struct Receiver {
    std::thread::id completedOn;
    std::optional<std::string> statusOnGameThread;
    std::thread::id deliveredOn;
};

TEST(LocalAppServicesInitializer, CompletesOnAWorkerAndReachesTheGameThreadThroughTheQueue) {
    struct Case {
        DependencyStatus status;
        const char* name;
    };
    const Case cases[] = {{DependencyStatus::Available, "Available"},
                          {DependencyStatus::UnavailableMissing, "UnavailableMissing"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameThreadQueue queue;
        Receiver receiver;
        // Declared after the queue and the receiver so that it is destroyed first: its destructor
        // waits for the completion, which holds references to both.
        LocalAppServicesInitializer initializer(c.status);
        initializer.CheckAndFixDependencies([&](DependencyStatus status) {
            receiver.completedOn = std::this_thread::get_id();
            // The status is copied because the completion's parameter is gone by the time the pump
            // runs this task.
            queue.Post([&receiver, status] {
                receiver.statusOnGameThread = DependencyStatusName(status);
                receiver.deliveredOn = std::this_thread::get_id();
            });
        });
        initializer.WaitForChecks();
        EXPECT_NE(receiver.completedOn, std::this_thread::get_id());
        EXPECT_FALSE(receiver.statusOnGameThread.has_value());
        queue.Pump();
        EXPECT_EQ(receiver.statusOnGameThread, c.name);
        EXPECT_EQ(receiver.deliveredOn, std::this_thread::get_id());
    }
}

TEST(LocalAppServicesInitializer, DestructionWaitsForRunningChecks) {
    std::atomic<bool> finished{false};
    {
        LocalAppServicesInitializer initializer;
        // The sleep keeps the completion busy while the block ends, so the flag is set afterwards
        // because the destructor waited.
        initializer.CheckAndFixDependencies([&](DependencyStatus) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            finished = true;
        });
    }
    EXPECT_TRUE(finished);
}

TEST(LocalAppServicesInitializer, ThrowingCompletionIsLoggedNotFatal) {
    LogCapture capture;
    LocalAppServicesInitializer initializer;
    initializer.CheckAndFixDependencies(
        [](DependencyStatus) { throw std::runtime_error("no luck"); });
    initializer.WaitForChecks();
    EXPECT_TRUE(
        capture.Has(LogLevel::Error, "app services: dependency check completion failed: no luck"));
}

}  // namespace
}  // namespace rb
