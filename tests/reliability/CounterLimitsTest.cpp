// Stored counters at the ends of the 32-bit range: a store edited by hand, or a very long life.
// The game plays on without wrapping a counter around, and (under the sanitizers) without any
// arithmetic overflow.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "assembly/ShowLevelNumber.hpp"
#include "platform/ui/Text.hpp"
#include "reliability/BotPlay.hpp"
#include "reliability/ReliabilitySupport.hpp"

namespace rb {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Every integer the game keeps, found by playing: two levels and a minute on a fresh store.
std::vector<std::string> IntegerKeys() {
    auto game = test::StartGame(test::GameOptions({}));
    Bot bot(*game, 5);
    for (int i = 0; i < 2; ++i) test::PlayLevel(*game, bot);
    game->RunFor(61);
    std::vector<std::string> keys;
    for (const PrefEntry& e : game->GetPrefs().Entries())
        if (e.value.IsInt()) keys.push_back(e.key);
    return keys;
}

std::string Caption(GameRuntime& game) {
    for (ShowLevelNumber* shown : game.GetScene().FindAllIncludingInactive<ShowLevelNumber>())
        if (Text* text = shown->GetComponent<Text>(); text && shown->Owner().ActiveInHierarchy())
            return text->GetText();
    return "";
}

TEST(CounterLimits, EveryCounterAtEitherEndOfTheRangeCountsOnWithoutWrapping) {
    const std::vector<std::string> keys = IntegerKeys();
    for (const char* key : {"LevelNumber", "SessionCount", "total_playtime", "rewarded"})
        ASSERT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;

    for (const std::int32_t extreme : {kMax, kMin}) {
        SCOPED_TRACE("every counter at " + std::to_string(extreme));
        RuntimeOptions options = test::GameOptions({});
        options.startingStore.emplace();
        for (const std::string& key : keys)
            options.startingStore->push_back({key, PrefValue::Int(extreme)});
        std::vector<std::int32_t> gameStarts;
        options.watchEvents = [&](const EventLogEntry& e) {
            if (e.name == "game_start" && e.service == "event_analytics")
                if (const ParamValue* count = e.params.Find("count"))
                    gameStarts.push_back(std::get<std::int32_t>(*count));
        };
        auto game = test::StartGame(options);
        ASSERT_TRUE(game);
        Bot bot(*game, 5);
        game->Frame(Clock::kFixedStep);
        const std::string caption = Caption(*game);
        for (int i = 0; i < 2; ++i) EXPECT_TRUE(test::PlayLevel(*game, bot).Whole());
        game->RunFor(61);

        Prefs& prefs = game->GetPrefs();
        ASSERT_EQ(gameStarts.size(), 1u);
        if (extreme == kMax) {
            // Counting on from the largest value stays there; the level shown is one past it.
            EXPECT_EQ(gameStarts[0], kMax);
            for (const char* key : {"LevelNumber", "SessionCount", "total_playtime", "rewarded"})
                EXPECT_EQ(prefs.ReadInt(key), kMax) << key;
            EXPECT_NE(caption.find("2147483648"), std::string::npos) << caption;
        } else {
            EXPECT_EQ(gameStarts[0], kMin + 1);
            EXPECT_EQ(prefs.ReadInt("SessionCount"), kMin + 1);
            EXPECT_GT(prefs.ReadInt("total_playtime"), kMin);
            EXPECT_NE(caption.find("-2147483647"), std::string::npos) << caption;
        }
        for (const PrefEntry& e : prefs.Entries()) {
            if (e.value.IsInt() && extreme == kMin) {
                EXPECT_LT(e.value.AsInt(), 0) << e.key << " wrapped from the smallest value";
            }
        }
    }
}

}  // namespace
}  // namespace rb
