/*
 * Follows analytics events from the service calls through the shared log file and back through the
 * reader. Each local service stamps an entry with its own service name and the clock's current
 * time, and the log writes one line per entry. The reader turns lines back into entries and lists
 * the ones it cannot parse. The remaining tests make the path unwritable and check that failures
 * are reported once and that logging picks up again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ManualClock.hpp"
#include "platform/core/Log.hpp"
#include "platform/services/EventLog.hpp"
#include "platform/services/EventLogReader.hpp"
#include "platform/services/LocalAttribution.hpp"
#include "platform/services/LocalDesignAnalytics.hpp"
#include "platform/services/LocalEventAnalytics.hpp"
#include "support/TempDir.hpp"

namespace rb {
namespace {

TEST(ParamMap, KeepsInsertionOrderAndReplacesAnExistingKeyInPlace) {
    ParamMap map{{"ad_type", "rewarded"}, {"result", "fail"}};
    // Replacing "result" keeps it at index 1 and the new "internet" goes to the end, so the size
    // is 3 and not 4.
    map.Set("internet", 1).Set("result", "success");
    ASSERT_EQ(map.Size(), 3u);
    EXPECT_EQ(map.Entries()[0].first, "ad_type");
    EXPECT_EQ(map.Entries()[1], (ParamMap::Entry{"result", "success"}));
    EXPECT_EQ(map.Entries()[2], (ParamMap::Entry{"internet", 1}));
    EXPECT_EQ(std::get<std::int32_t>(*map.Find("internet")), 1);
    EXPECT_EQ(map.Find("missing"), nullptr);
}

TEST(EventLog, LocalServicesWriteLinesThatReadBackInOrderWithServiceNameParamsAndTime) {
    test::TempDir dir;
    test::ManualClock clock;
    const std::string path = dir.File("data/events.jsonl");
    EventLog log(path);
    // The three services share one log and one clock, so their lines interleave in the order of
    // the calls below.
    LocalEventAnalytics events(log, clock.Fn());
    LocalDesignAnalytics design(log, clock.Fn());
    LocalAttribution attribution(log, clock.Fn());

    // Keys deliberately not in alphabetical order: the log must keep the game's order.
    const ParamMap adMap{{"ad_type", "REWARDED"},
                         {"result", "success"},
                         {"internet", 1},
                         {"ad_network", "Ragbots Test Network"}};
    // Initialize leaves no line of its own: the expected list starts with game_start.
    design.Initialize();
    clock.now = 1.25;
    events.SetUserId("TestId");
    events.LogEvent("game_start", {{"count", 1}});
    // The time is read when an event is logged, so both calls before the next change carry 60.0.
    clock.now = 60.0;
    design.NewDesignEvent("video_ads_ready", adMap, false);
    events.LogEvent("session_end");
    clock.now = 61.5;
    design.NewDesignEvent("main_menu");
    attribution.SendEvent("ads_viewed_5", {{"ads_count", "5"}});
    // Both ends of the 32-bit range must survive the round trip. The text holds a quote, a line
    // break and a two-byte UTF-8 character; an unescaped line break would split the entry over two
    // lines.
    events.LogEvent("extremes",
                    {{"min", INT32_MIN}, {"max", INT32_MAX}, {"text", "a\"b\n\xc3\xa9"}});

    const auto contents = EventLogReader::ReadFile(path);
    EXPECT_TRUE(contents.errors.empty());
    // The last field is the user id. It is set on the event analytics service alone, so the design
    // and attribution entries leave it empty.
    const std::vector<EventLogEntry> expected = {
        {"event_analytics", "game_start", {{"count", 1}}, 1.25, "TestId"},
        {"design_analytics", "video_ads_ready", adMap, 60.0, {}},
        {"event_analytics", "session_end", {}, 60.0, "TestId"},
        {"design_analytics", "main_menu", {}, 61.5, {}},
        {"attribution", "ads_viewed_5", {{"ads_count", "5"}}, 61.5, {}},
        {"event_analytics",
         "extremes",
         {{"min", INT32_MIN}, {"max", INT32_MAX}, {"text", "a\"b\n\xc3\xa9"}},
         61.5,
         "TestId"},
    };
    EXPECT_EQ(contents.entries, expected);
}

TEST(EventLog, ReaderKeepsGoodLinesAndReportsBadOnes) {
    const EventLogEntry entry{"attribution", "ads_viewed_10", {{"ads_count", "10"}}, 3.0, {}};
    const std::string text = EventLog::FormatLine(entry) + "\n\n" +
                             R"({"time":1,"service":"x","name":"y","params":[["k",4294967296]]})" +
                             "\n" + EventLog::FormatLine(entry).substr(0, 20);
    const auto contents = EventLogReader::Parse(text);
    EXPECT_EQ(contents.entries, std::vector<EventLogEntry>{entry});
    EXPECT_EQ(contents.errors, (std::vector<std::string>{"line 3: not a well-formed event line",
                                                         "line 4: not a well-formed event line"}));
}

TEST(EventLog, UnwritableLogGivesOneErrorAndTheGameCarriesOn) {
    test::TempDir dir;
    // A regular file named like the parent folder makes creating that folder fail.
    std::ofstream(dir.File("blocker")) << "a file where a folder should be";
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"folder cannot be created", dir.File("blocker/events.jsonl")},
        {"device full", "/dev/full"},
    };
    for (const auto& c : cases) {
        // This device, which refuses writes as if the disk were full, does not exist on every
        // platform.
        if (c.path == "/dev/full" && !std::filesystem::exists(c.path)) continue;
        SCOPED_TRACE(c.name);
        LogCapture capture;
        // A new log for each case starts without an earlier failure, so each case expects its own
        // single error for three events.
        EventLog log(c.path);
        test::ManualClock clock;
        LocalEventAnalytics events(log, clock.Fn());
        for (int i = 0; i < 3; ++i) events.LogEvent("level_start", {{"level", i}});
        EXPECT_EQ(capture.Texts(LogLevel::Error),
                  std::vector<std::string>{"event log: cannot write " + c.path +
                                           "; events are not recorded"});
    }
}

TEST(EventLog, ResumesWhenTheLogBecomesWritableAgain) {
    test::TempDir dir;
    const std::string blocker = dir.File("blocker");
    // The temporary stream closes at the end of the statement, so the blocker is on disk before
    // the first append.
    std::ofstream(blocker) << "x";
    const std::string path = blocker + "/events.jsonl";
    LogCapture capture;
    EventLog log(path);
    log.Append({"event_analytics", "lost", {}, 0.0, {}});
    std::filesystem::remove(blocker);
    // The same log object tries the path again here. The earlier entry was dropped and not held
    // back, so the file ends up with "kept" alone.
    log.Append({"event_analytics", "kept", {}, 1.0, {}});
    const auto contents = EventLogReader::ReadFile(path);
    ASSERT_EQ(contents.entries.size(), 1u);
    EXPECT_EQ(contents.entries[0].name, "kept");
    EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
}

}  // namespace
}  // namespace rb
