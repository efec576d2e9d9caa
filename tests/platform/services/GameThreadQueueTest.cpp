/*
 * Exercises the ways in which work is handed back to the game thread or to listeners. The queue
 * stores tasks from any thread and runs them on whichever thread pumps, in the order posted. The
 * event calls its listeners directly inside Raise, while the one-shot operation keeps its result
 * for callbacks that arrive late. Guarded tasks and listeners are tied to a shared owner and stop
 * running once it is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/AsyncOp.hpp"
#include "platform/services/GameThreadQueue.hpp"
#include "platform/services/ServiceEvent.hpp"

namespace rb {

TEST(GameThreadQueue, RunsPostedTasksAtPumpInPostOrderAndDefersTasksPostedMeanwhile) {
    GameThreadQueue queue;
    std::vector<std::string> ran;
    queue.Post([&] {
        ran.push_back("a");
        // Posted while the pump is running, so it waits: the first pump counts 2 tasks and the
        // second counts 1.
        queue.Post([&] { ran.push_back("c"); });
    });
    queue.Post([&] { ran.push_back("b"); });
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(queue.Pump(), 2u);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(queue.Pump(), 1u);
    EXPECT_EQ(ran.back(), "c");
}

TEST(GameThreadQueue, TasksFromOtherThreadsRunOnThePumpingThreadKeepingEachThreadsOrder) {
    GameThreadQueue queue;
    constexpr int kThreads = 4;
    constexpr int kPerThread = 200;
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread::id> ranOn;
    {
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            // The thread index is copied because the loop variable changes while the threads run.
            threads.emplace_back([&, t] {
                for (int i = 0; i < kPerThread; ++i)
                    queue.Post([&, t, i] {
                        // No lock is needed, since these vectors are touched by the pumping thread
                        // and not by the posting threads.
                        seen[t].push_back(i);
                        ranOn.push_back(std::this_thread::get_id());
                    });
            });
        }
        // Joining first means that all 800 tasks are queued, so a single pump can deliver them.
        for (auto& thread : threads) thread.join();
    }
    queue.Pump();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPerThread));
        // Order is checked within each posting thread; how the threads interleave is left open.
        for (int i = 0; i < kPerThread; ++i) EXPECT_EQ(seen[t][i], i);
    }
    for (auto id : ranOn) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(GameThreadQueue, GuardedTaskIsSkippedOnceItsOwnerIsGone) {
    GameThreadQueue queue;
    int ran = 0;
    auto owner = std::make_shared<int>(0);
    queue.Post(owner, [&] { ++ran; });
    // This drops the last strong reference, which works because the queue does not keep the owner
    // alive.
    owner.reset();
    queue.Pump();
    EXPECT_EQ(ran, 0);
}

TEST(GameThreadQueue, ThrowingTaskLeavesTheRestQueuedAheadOfNewerTasks) {
    GameThreadQueue queue;
    std::vector<int> ran;
    queue.Post([] { throw std::runtime_error("boom"); });
    queue.Post([&] { ran.push_back(1); });
    // The exception leaves the pump and the throwing task is gone, while the task behind it stays
    // queued ahead of the one posted next.
    EXPECT_THROW(queue.Pump(), std::runtime_error);
    queue.Post([&] { ran.push_back(2); });
    queue.Pump();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(ServiceEvent, CallsListenersInSubscriptionOrderAndSkipsRemovedOrExpiredOnes) {
    ServiceEvent<int> event;
    std::vector<std::string> calls;
    auto owner = std::make_shared<int>(0);
    int second = 0;
    event.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        // The id is captured by reference because it is assigned after this listener is subscribed
        // but before the first raise.
        event.Unsubscribe(second);  // removed during the raise: not called any more
    });
    second = event.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
    event.Subscribe(owner, [&](int v) { calls.push_back("guarded " + std::to_string(v)); });
    event.Raise(1);
    owner.reset();
    event.Raise(2);
    // The first raise removes "second" before its turn, and the owner expires before the second
    // raise, which leaves one listener.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "guarded 1", "first 2"}));
    EXPECT_EQ(event.Count(), 1u);
}

TEST(AsyncOp, CompletesOnceAndRunsCallbacksInOrderIncludingLateOnes) {
    AsyncOp<int> op;
    std::vector<int> seen;
    op.OnDone([&](const int& v) { seen.push_back(v); });
    EXPECT_FALSE(op.IsDone());
    op.Complete(7);
    op.Complete(8);  // ignored
    ASSERT_TRUE(op.IsDone());
    EXPECT_EQ(op.Result(), 7);
    // The operation is already done, so the callback runs inside this call with the kept 7 and
    // adds 107.
    op.OnDone([&](const int& v) { seen.push_back(v + 100); });
    EXPECT_EQ(seen, (std::vector<int>{7, 107}));
}

}  // namespace rb
