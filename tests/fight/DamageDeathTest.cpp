/*
 * Plays whole fights against the referee and checks what happens from the deciding hit up to the
 * next start. Hits drain a bar; the deciding one clears both alive flags and turns pieces into
 * loose copies. About two seconds of simulated time later the end screen opens, the death callback
 * fires and the loose copies are removed, and after a victory the saved level advances. Tests
 * therefore run the clock for 2.1 seconds before they look at the outcome, and call NextFight
 * before further hits can count.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "fight/FightCoreScene.hpp"
#include "fight/RobotsDeath.hpp"
#include "platform/core/Log.hpp"
#include "platform/services/FakeRandom.hpp"

namespace rb {
namespace {

using test::DamageRig;
using test::GameFixture;

// A referee with breakable groups on both robots and listeners on both death callbacks.
struct DeathScene {
    // The sizes give the totals the tests expect: 2 + 3 = 5 enemy pieces that can break during a
    // fight, 2 more enemy pieces for its death, and 2 for the player's.
    DeathScene() {
        rig.Group(rig.enemy, rig.referee.enemyParts, 2);
        rig.Group(rig.enemy, rig.referee.enemyParts, 3);
        rig.Group(rig.enemy, rig.referee.enemyFinishParts, 2);
        rig.Group(rig.player, rig.referee.playerFinishParts, 2, "PlayerPart");
        fx.Frame();
        // Each call adds an entry, so a callback fired twice, or for the wrong robot, shows up
        // when the list is compared.
        rig.referee.OnEnemyDie.Subscribe([this] { heard.push_back("OnEnemyDie"); });
        rig.referee.OnPlayerDie.Subscribe([this] { heard.push_back("OnPlayerDie"); });
    }

    int BrokenOf(const std::vector<Ref<SceneObject>>& groups) const {
        int n = 0;
        for (const auto& g : groups) n += DamageRig::Broken(*g);
        return n;
    }

    // What the next fight's play start and assembly screen put back.
    void NextFight() {
        // Broken originals are still children of their groups, merely hidden, so showing them
        // again makes the groups whole.
        for (auto* list : {&rig.referee.enemyParts, &rig.referee.enemyFinishParts,
                           &rig.referee.playerFinishParts})
            for (const auto& g : *list)
                for (SceneObject* piece : g->GetTransform().Children()) piece->SetActive(true);
        rig.endScreen.SetActive(false);
        rig.enemyPanel.object.SetActive(true);
        rig.playerPanel.object.SetActive(true);
        rig.playerPanel.panels.HealtRestart();
        rig.enemyPanel.panels.HealtRestart();
        // Sets the referee going again. Without this, hits would go on being dropped although the
        // bars are full.
        rig.referee.EnemyCanTakeDamage();
    }

    GameFixture fx;
    // Built from fx, so it has to stay declared after it.
    DamageRig rig{fx};
    std::vector<std::string> heard;
};

// A hit takes 0.025 from the enemy or 0.01 from the player, so on paper 40 or 100 hits empty the
// bar. Subtracted step by step in float, they leave a tiny remainder, which is why the 41st and
// the 101st hit decide.
TEST(DamageDeath, TheEnemyDiesOnThe41stCountedHitAndThePlayerOnThe101st) {
    struct Case {
        const char* name;
        bool enemyDies;
        int hits;
    };
    for (const Case c : {Case{"enemy", true, 41}, Case{"player", false, 101}}) {
        SCOPED_TRACE(c.name);
        DeathScene s;
        DamageRig& rig = s.rig;
        Image& bar = c.enemyDies ? rig.enemyPanel.bar : rig.playerPanel.bar;
        Image& otherBar = c.enemyDies ? rig.playerPanel.bar : rig.enemyPanel.bar;
        // The animator belongs to the robot that survives, not to the one being hit.
        Animator& winner = c.enemyDies ? rig.playerAnim : rig.enemyAnim;
        SceneObject& panel = c.enemyDies ? rig.enemyPanel.object : rig.playerPanel.object;
        SceneObject& otherPanel = c.enemyDies ? rig.playerPanel.object : rig.enemyPanel.object;
        auto hit = [&](int n) { c.enemyDies ? rig.HitEnemy(n) : rig.HitPlayer(n); };

        hit(c.hits - 1);
        EXPECT_GT(bar.FillAmount(), 0.0f) << "a tiny remainder is left";
        EXPECT_LT(bar.FillAmount(), 1e-5f);
        EXPECT_TRUE(rig.referee.isEnemyAlive);
        EXPECT_FALSE(winner.GetBool("isWin"));
        EXPECT_TRUE(panel.ActiveSelf());

        hit(1);
        EXPECT_EQ(bar.FillAmount(), 0.0f);
        EXPECT_TRUE(winner.GetBool("isWin"));
        EXPECT_FALSE(rig.referee.isEnemyAlive);
        // One death clears both flags, which is why hits on the survivor are dropped as well.
        EXPECT_FALSE(rig.referee.isPlayerAlive);
        EXPECT_FALSE(panel.ActiveSelf()) << "the panel holding the bar hides";
        EXPECT_TRUE(otherPanel.ActiveSelf());
        EXPECT_EQ(s.BrokenOf(rig.referee.enemyParts), c.enemyDies ? 5 : 0);
        EXPECT_EQ(s.BrokenOf(rig.referee.enemyFinishParts), c.enemyDies ? 2 : 0);
        EXPECT_EQ(s.BrokenOf(rig.referee.playerFinishParts), c.enemyDies ? 0 : 2);
        // The enemy's death leaves 5 + 2 = 7 loose pieces. The player's leaves 2, and the enemy's
        // groups stay whole.
        EXPECT_EQ(rig.referee.partDeactivate.size(), c.enemyDies ? 7u : 2u);

        // Over: every contact is dropped, on both robots.
        const std::size_t draws = s.fx.Service<FakeRandom>().calls.size();
        rig.HitEnemy(5);
        rig.HitPlayer(5);
        EXPECT_EQ(bar.FillAmount(), 0.0f);
        EXPECT_EQ(otherBar.FillAmount(), 1.0f);
        // A counted hit on the enemy takes a random draw, so an unchanged number of calls proves
        // the hits were dropped even where the bar already stands at 0.
        EXPECT_EQ(s.fx.Service<FakeRandom>().calls.size(), draws);

        // After 1.9 seconds the end screen must still be closed and after 2.1 it must be open,
        // which pins the delay between the two.
        s.fx.Run(1.9);
        EXPECT_FALSE(rig.endScreen.ActiveSelf());
        EXPECT_TRUE(s.heard.empty());
        s.fx.Run(0.2);
        EXPECT_TRUE(rig.endScreen.ActiveSelf());
        EXPECT_EQ(s.heard, std::vector<std::string>{c.enemyDies ? "OnEnemyDie" : "OnPlayerDie"});
        EXPECT_FALSE(winner.GetBool("isWin"));
        EXPECT_TRUE(rig.referee.partDeactivate.empty());
        EXPECT_EQ(rig.referee.partNumber, 0);

        // Still over until the next play start re-arms the referee.
        rig.HitEnemy();
        // If the player lost, the enemy's bar was not drained in this fight and stays at 1;
        // otherwise it stays empty.
        EXPECT_EQ(rig.enemyPanel.bar.FillAmount(), c.enemyDies ? 0.0f : 1.0f);
        s.NextFight();
        rig.HitEnemy();
        rig.HitPlayer();
        EXPECT_FLOAT_EQ(rig.enemyPanel.bar.FillAmount(), 0.975f);
        EXPECT_FLOAT_EQ(rig.playerPanel.bar.FillAmount(), 0.99f);
    }
}

TEST(DamageDeath, AVictoryAdvancesTheLevelAfterItsListenersHaveReadIt) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        int after;
        const char* line;  // the information line written, if any
    };
    // INT_MAX is kept because adding one would overflow. A victory with no stored number saves 1
    // without writing the information line.
    const Case cases[] = {
        {"first victory", std::nullopt, 1, nullptr},
        {"level 0 stored", 0, 1, "LevelNumber: 1"},
        {"level 3", 3, 4, "LevelNumber: 4"},
        {"the largest number stays", INT_MAX, INT_MAX, "LevelNumber: 2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeathScene s;
        if (c.stored) s.fx.prefs.WriteInt("LevelNumber", *c.stored);
        std::vector<std::string> seen;
        // The name is captured by value, because the loop variable is gone when the listeners run.
        // What they capture by reference lives until the end of the case.
        for (const char* who : {"first", "second"})
            s.rig.referee.OnEnemyDie.Subscribe([&, who] {
                seen.push_back(std::string(who) + " reads " +
                               (s.fx.prefs.Has("LevelNumber")
                                    ? std::to_string(s.fx.prefs.ReadInt("LevelNumber"))
                                    : "nothing"));
            });
        s.rig.HitEnemy(41);
        s.fx.Run(2.1);

        const std::string old = c.stored ? std::to_string(*c.stored) : "nothing";
        // Both listeners must read the old number. Were the level advanced between them, the
        // second would read 4 where 3 was stored.
        EXPECT_EQ(seen, (std::vector<std::string>{"first reads " + old, "second reads " + old}));
        EXPECT_EQ(s.fx.prefs.ReadInt("LevelNumber"), c.after);
        int lines = 0;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix. Counting the lines also catches one written twice.
        for (const std::string& text : s.fx.log.Texts(LogLevel::Info))
            if (text.rfind("LevelNumber: ", 0) == 0) ++lines;
        EXPECT_EQ(lines, c.line ? 1 : 0);
        if (c.line) {
            EXPECT_TRUE(s.fx.log.Has(LogLevel::Info, c.line));
        }
        EXPECT_EQ(s.heard, std::vector<std::string>{"OnEnemyDie"});
    }
}

TEST(DamageDeath, AFailureLeavesTheLevelNumberAsItWas) {
    for (std::optional<int> stored : {std::optional<int>{}, std::optional<int>{3}}) {
        SCOPED_TRACE(stored ? "level 3" : "no level stored");
        DeathScene s;
        if (stored) s.fx.prefs.WriteInt("LevelNumber", *stored);
        s.rig.HitPlayer(101);
        s.fx.Run(2.1);
        EXPECT_EQ(s.heard, std::vector<std::string>{"OnPlayerDie"});
        // A missing key must stay missing and not turn into a stored 0; the next check alone could
        // not tell the two apart.
        EXPECT_EQ(s.fx.prefs.Has("LevelNumber"), stored.has_value());
        EXPECT_EQ(s.fx.prefs.ReadInt("LevelNumber"), stored.value_or(0));
        // The enemy won this fight, but its flag is down again once the end screen is open.
        EXPECT_FALSE(s.rig.enemyAnim.GetBool("isWin"));
    }
}

TEST(DamageDeath, LoosePiecesGoAtTheNextEndScreenSoNothingPilesUpOverFights) {
    DeathScene s;
    // Both totals are taken before the first hit, and every fight has to come back to them.
    const std::size_t objects = s.fx.GetScene().ObjectCount();
    const std::size_t bodies = s.rig.Bodies();
    for (int fight = 0; fight < 6; ++fight) {
        SCOPED_TRACE("fight " + std::to_string(fight));
        const bool victory = fight % 2 == 0;
        if (victory) {
            // The first hit draws the 3 that lets the second break group 0, whose own draw lets
            // the third break group 1. The 38 hits that follow bring the total to the deciding 41.
            s.fx.Service<FakeRandom>().Push({3, 3, 3});
            s.rig.HitEnemy(3);
            EXPECT_EQ(s.BrokenOf(s.rig.referee.enemyParts), 5) << "both groups broke mid-fight";
            s.rig.HitEnemy(38);
        } else {
            s.rig.HitPlayer(101);
        }
        ASSERT_FALSE(s.rig.referee.isEnemyAlive);
        s.fx.Run(0.5);
        // The loose pieces are additional objects, since the originals stay in their groups: 5 + 2
        // = 7 after a victory, 2 after a defeat.
        EXPECT_EQ(s.fx.GetScene().ObjectCount(), objects + (victory ? 7 : 2));
        EXPECT_EQ(s.rig.Bodies(), bodies + (victory ? 7 : 2));
        s.fx.Run(1.6);
        EXPECT_EQ(s.fx.GetScene().ObjectCount(), objects);
        EXPECT_EQ(s.rig.Bodies(), bodies);
        EXPECT_TRUE(s.rig.referee.partDeactivate.empty());
        s.NextFight();
    }
    // Fights 0, 2 and 4 are the victories, and the defeats between them add nothing.
    EXPECT_EQ(s.fx.prefs.ReadInt("LevelNumber"), 3);
    // The delayed end of a fight must not leave a scheduled call behind.
    EXPECT_EQ(s.fx.GetScene().PendingCallCount(), 0u);
}

}  // namespace
}  // namespace rb
