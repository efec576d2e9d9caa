/*
 * Posts a callback from a worker thread and checks that the pump system delivers it in the next
 * frame, ahead of the component's own journal entries.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/services/ServicePump.hpp"
#include "platform/services/Services.hpp"
#include "support/Probe.hpp"

namespace rb {

TEST(ServicePump, CallbacksPostedFromAnyThreadReachComponentsBeforeTheirFrame) {
    Scene scene;
    Services services;
    scene.SetServices(&services);
    scene.System<ServicePump>();
    auto journal = test::NewJournal();
    test::Probe& p = test::AddProbe(scene.CreateObject("p"), "p", journal);
    (void)p;
    scene.Frame(0.02);
    // Drops what the first frame recorded, so the front entry belongs to the second.
    journal->clear();
    std::thread worker([&] { services.queue.Post([&] { journal->push_back("callback"); }); });
    // Joining guarantees that the callback is queued before the frame starts.
    worker.join();
    scene.Frame(0.02);
    ASSERT_FALSE(journal->empty());
    EXPECT_EQ(journal->front(), "callback");
}

}  // namespace rb
