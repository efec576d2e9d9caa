/*
 * Checks how the enemy shows one variant in each slot, chosen by the stored level number or by a
 * random draw where the slot has no variant with that index. The fixture builds hidden slots with
 * all variants shown, and the component configures them on its first frame; ChangePart does the
 * same on request. The level and the queued random answers must therefore be in place before that
 * frame. Table cases relaunch the fixture and clear the slot list before building again, so that
 * no pointer from the previous scene is used.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fight/EnemyCustomize.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "support/GameFixture.hpp"

namespace rb {
namespace {

using test::GameFixture;
using Draws = std::vector<std::pair<int, int>>;

// The enemy robot with its slots, each a box collider whose children are its variants. As the
// scene leaves them, every slot is hidden and every variant shown, so the test sees what the
// configuration changed.
class EnemyCustomizeTest : public ::testing::Test {
  protected:
    // Takes one count per slot: {3, 3, 1} gives Slot0 and Slot1 three variants each and Slot2 a
    // single one. The slots vector and the component's parts receive the slots in the same order,
    // so an index means the same slot in both.
    void Build(const std::vector<int>& variantCounts) {
        SceneObject& enemy = fx.CreateObject("Enemy");
        customize = &enemy.AddComponent<EnemyCustomize>();
        for (std::size_t s = 0; s < variantCounts.size(); ++s) {
            SceneObject& slot = fx.CreateObject("Slot" + std::to_string(s), &enemy);
            customize->parts.push_back(&slot.AddComponent<BoxCollider>());
            for (int v = 0; v < variantCounts[s]; ++v)
                fx.CreateObject("Variant" + std::to_string(v), &slot);
            slot.SetActive(false);
            slots.push_back(&slot);
        }
    }

    // The index of the one shown variant of slot s; nullopt if none or several are shown.
    std::optional<std::size_t> Shown(std::size_t s) const {
        std::optional<std::size_t> shown;
        const Transform& t = slots[s]->GetTransform();
        for (std::size_t i = 0; i < t.ChildCount(); ++i) {
            // Reads the variant's own flag, so the answer does not depend on whether the slot
            // itself is hidden.
            if (!t.Child(i).ActiveSelf()) continue;
            // A second shown variant voids the answer. A returned index thus also proves that all
            // other variants of the slot are hidden.
            if (shown) return std::nullopt;
            shown = i;
        }
        return shown;
    }

    // Looked up on each call, so no reference to the random source is carried across a Relaunch.
    FakeRandom& Random() { return fx.Service<FakeRandom>(); }

    GameFixture fx;
    EnemyCustomize* customize = nullptr;
    std::vector<SceneObject*> slots;
};

TEST_F(EnemyCustomizeTest, EachSlotShowsTheLevelsVariantWhileItHasOneElseARandomOne) {
    struct Case {
        const char* name;
        std::optional<int> level;  // the stored "LevelNumber"; nullopt: absent
        std::vector<int> randoms;  // what the random source answers, in order
        std::vector<std::size_t> shown;
        // One pair per expected draw: 0 and the slot's variant count. At level 2 the slots of
        // three have an index 2 and draw nothing, while the slot of one has only index 0 and draws
        // from (0, 1), which gives {2, 2, 0}.
        Draws draws;
    };
    // Slots of three, three and one variants.
    const Case cases[] = {
        {"no saved level", std::nullopt, {}, {0, 0, 0}, {}},
        {"level 0", 0, {}, {0, 0, 0}, {}},
        {"level 2: the single variant is drawn", 2, {0}, {2, 2, 0}, {{0, 1}}},
        {"level 3: every slot draws for itself", 3, {1, 2, 0}, {1, 2, 0}, {{0, 3}, {0, 3}, {0, 1}}},
        {"level 40", 40, {2, 0, 0}, {2, 0, 0}, {{0, 3}, {0, 3}, {0, 1}}},
        {"a stored level too large for any list",
         INT_MAX,
         {0, 1, 0},
         {0, 1, 0},
         {{0, 3}, {0, 3}, {0, 1}}},
        {"a negative stored level names no variant",
         -1,
         {2, 2, 0},
         {2, 2, 0},
         {{0, 3}, {0, 3}, {0, 1}}},
        {"the lowest stored level", INT_MIN, {1, 0, 0}, {1, 0, 0}, {{0, 3}, {0, 3}, {0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh store drops the level of the previous case, so an absent level is really absent.
        fx.prefs = Prefs::InMemory();
        if (c.level) fx.prefs.WriteInt("LevelNumber", *c.level);
        fx.Relaunch();
        slots.clear();
        Build({3, 3, 1});
        Random().Push(c.randoms);
        fx.Frame();

        // An absent level counts as 0. Other values are kept unclamped, even a negative one or
        // INT_MAX.
        EXPECT_EQ(customize->tempPart, c.level.value_or(0));
        EXPECT_EQ(Random().calls, c.draws);
        for (std::size_t s = 0; s < slots.size(); ++s) {
            EXPECT_TRUE(slots[s]->ActiveSelf()) << "slot " << s;
            EXPECT_EQ(Shown(s), c.shown[s]) << "slot " << s;
        }
    }
}

TEST_F(EnemyCustomizeTest, ConfiguresOnceWhenItStarts) {
    fx.prefs.WriteInt("LevelNumber", 1);
    Build({3});
    fx.GetScene().Awaken();
    // Waking does not configure the enemy; that waits for the start in the first frame.
    EXPECT_FALSE(slots[0]->ActiveSelf()) << "nothing before the first frame";
    fx.Frame();
    EXPECT_EQ(Shown(0), 1u);

    fx.prefs.WriteInt("LevelNumber", 2);
    // A second of further frames must not read the changed level.
    fx.Run(1);
    EXPECT_EQ(Shown(0), 1u) << "a new level shows only when the enemy is configured again";
    customize->ChangePart();
    EXPECT_EQ(Shown(0), 2u);
    EXPECT_EQ(customize->tempPart, 2);
}

// A slot that cannot be configured stops the pass at that point. With slot 1 at fault, slot 0
// already shows variant 1, while slot 2 is still hidden with all its variants on.
TEST_F(EnemyCustomizeTest, AFaultySlotEndsTheConfigurationQuietly) {
    struct Case {
        const char* name;
        std::vector<int> variantCounts;
        bool dropSecondSlot;
    };
    const Case cases[] = {
        {"a slot without variants", {3, 0, 3}, false},
        {"a missing slot reference", {3, 3, 3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fx.Relaunch();
        slots.clear();
        fx.prefs.WriteInt("LevelNumber", 1);
        Build(c.variantCounts);
        // Only the component's reference is dropped; the slot object stays in the scene and in the
        // slots vector.
        if (c.dropSecondSlot) customize->parts[1].Reset();
        fx.Frame();

        EXPECT_EQ(Shown(0), 1u) << "the slots before it are configured";
        EXPECT_FALSE(slots[2]->ActiveSelf()) << "the slots after it stay as they were";
        const Transform& last = slots[2]->GetTransform();
        for (std::size_t i = 0; i < last.ChildCount(); ++i) EXPECT_TRUE(last.Child(i).ActiveSelf());
        EXPECT_TRUE(fx.log.Texts(LogLevel::Error).empty());
    }
}

}  // namespace
}  // namespace rb
