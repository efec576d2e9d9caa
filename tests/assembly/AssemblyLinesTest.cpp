/*
 * Covers the robot assembly screen and its small helper components. Opening the screen resets the
 * robot and gathers the outlined limb slots into the flick's cubes; fitting parts replaces their
 * placeholders, and SwitchLines starts the fight once no gathered slot shows a placeholder. Tests
 * that change the slots' groups or the lines do so before Open, because opening reads them. The
 * helpers that swap cards, outline sabers and restore the player's groups are tested alone in a
 * bare fixture, and the last test checks the names under which scenes reach these classes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "AssemblyScene.hpp"
#include "assembly/AssemblyRegistry.hpp"
#include "assembly/EnableSabers.hpp"
#include "assembly/PlayerEnablePart.hpp"
#include "fight/RobotsDeath.hpp"
#include "platform/core/Log.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"
#include "support/GameFixture.hpp"

namespace rb {
namespace {

using test::AssemblyScene;
using test::GameFixture;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// An object without a mesh counts as not drawn, so callers need not look for the component first.
bool Drawn(const SceneObject& o) {
    const MeshRenderer* mesh = o.GetComponent<MeshRenderer>();
    return mesh && mesh->Enabled();
}
// A missing outline gives the same answer as a disabled one, so a true result also proves that the
// component exists.
bool Outlined(const SceneObject& o) {
    const Outline* outline = o.GetComponent<Outline>();
    return outline && outline->Enabled();
}

TEST(AssemblyLines, OpeningResetsTheRobotOutlinesTheLimbsAndShowsLineZero) {
    AssemblyScene a;
    // A slot of another group, and a limb slot that is hidden, are left alone.
    SceneObject& back = a.fx.CreateObject("Back", a.armSlots[0]->Parent());
    back.AddComponent<Outline>().SetEnabled(false);
    back.AddComponent<RobotPartInfo>().part = "Body";
    SceneObject& spare = a.fx.CreateObject("Spare", a.armSlots[0]->Parent());
    spare.AddComponent<Outline>().SetEnabled(false);
    spare.AddComponent<RobotPartInfo>().part = "Limbs";
    // Its group matches the limbs, so being inactive is the only thing that keeps it out of the
    // list.
    spare.SetActive(false);
    a.Open();

    // A whole assembly, then the robot as a fight leaves it, then the screen again.
    a.Press(*a.armCards[0]);
    // One arm card and one leg card are enough to complete the robot, as the single fight start
    // confirms.
    a.Press(*a.legCards[1]);
    ASSERT_EQ(a.FightStarts(), 1);
    // The reset runs when the screen becomes active, so it must be closed first. While it is
    // closed, each piece is put in the opposite state to the one expected below, so a reset that
    // skipped a piece would fail.
    a.screen->SetActive(false);
    a.torso->GetComponent<Outline>()->SetEnabled(true);
    a.torso->GetComponent<MeshRenderer>()->SetEnabled(false);
    a.chest->GetComponent<MeshRenderer>()->SetEnabled(true);
    a.head->SetActive(false);
    a.punchPanel->SetActive(true);
    a.flick->tempLineNumber = 3;
    a.screen->SetActive(true);

    EXPECT_THAT(a.Shown(a.AllSlots()), Each("placeholder"));
    EXPECT_EQ(AssemblyScene::Shown(*a.torso), "placeholder") << "its plate is hidden too";
    EXPECT_FALSE(Outlined(*a.torso));
    // Compares count and order as well as members, so neither Back nor Spare could slip in
    // unnoticed.
    EXPECT_THAT(a.Cubes(), ElementsAreArray(a.AllSlots()));
    for (SceneObject* slot : a.AllSlots()) EXPECT_TRUE(Outlined(*slot)) << slot->Name();
    EXPECT_FALSE(Outlined(back));
    EXPECT_FALSE(Outlined(spare));
    EXPECT_FALSE(Drawn(*a.chest));
    EXPECT_TRUE(a.head->ActiveSelf());
    EXPECT_FALSE(a.punchPanel->ActiveSelf());
    EXPECT_TRUE(a.line->ActiveSelf());
    EXPECT_EQ(a.flick->tempLineNumber, 0);
    EXPECT_THAT(a.armCards, Each(::testing::Property(&SceneObject::ActiveSelf, true)))
        << "the arm cards are back";
}

TEST(AssemblyLines, TheCheckWaitsForEveryOutlinedSlotThenStartsTheFightOnce) {
    AssemblyScene a;
    a.Open();
    a.Fit(a.armSlots, "Sabel");
    a.Fit({a.legSlots[0]}, "Rolic");

    // Three of the four slots are fitted here, so the check must refuse. A refusal keeps the line
    // visible and the list at four entries, which lets the same check succeed once the last slot
    // is filled.
    a.flick->SwitchLines();
    EXPECT_EQ(a.FightStarts(), 0);
    EXPECT_TRUE(a.line->ActiveSelf());
    EXPECT_EQ(a.Cubes().size(), 4u);

    a.Fit({a.legSlots[1]}, "Rolic");
    a.flick->SwitchLines();
    EXPECT_EQ(a.FightStarts(), 1);
    EXPECT_FALSE(a.line->ActiveSelf());
    EXPECT_THAT(a.Cubes(), IsEmpty());
    EXPECT_TRUE(Outlined(*a.legSlots[1])) << "outlines stay until the screen opens again";
}

TEST(AssemblyLines, WithNoOutlinedSlotTheCheckStartsTheFight) {
    AssemblyScene a;
    // Moving every slot out of the limb group before opening leaves nothing to gather. An empty
    // list counts as complete, since no entry in it shows a placeholder.
    for (SceneObject* slot : a.AllSlots()) slot->GetComponent<RobotPartInfo>()->part = "Body";
    a.Open();
    ASSERT_THAT(a.Cubes(), IsEmpty());

    a.flick->SwitchLines();
    EXPECT_EQ(a.FightStarts(), 1);
    EXPECT_FALSE(a.line->ActiveSelf());
}

TEST(AssemblyLines, TheCheckStopsAtTheFirstSlotShowingItsPlaceholder) {
    AssemblyScene a;
    a.Open();
    a.Fit({a.armSlots[0]}, "Hammer");
    // Behind the empty slot: a slot without a placeholder mesh and one that is gone.
    SceneObject& bare = a.fx.CreateObject("Bare");
    SceneObject& gone = a.fx.CreateObject("Gone");
    // The list is written by hand to fix the order: a fitted slot, an empty one, then the two odd
    // entries. The first check ends at the second entry.
    a.flick->cubes = {a.armSlots[0], a.armSlots[1], &bare, &gone};
    a.fx.GetScene().Destroy(gone);
    a.fx.Frame();

    a.flick->SwitchLines();
    EXPECT_EQ(a.FightStarts(), 0);
    EXPECT_EQ(a.Cubes().size(), 4u);

    // Neither shows a placeholder, so once the empty slot is fitted the line is complete.
    a.Fit({a.armSlots[1]}, "Hammer");
    a.flick->SwitchLines();
    EXPECT_EQ(a.FightStarts(), 1);
    // The fight start's own error is the only line allowed, so passing over the bare and destroyed
    // entries must not log anything.
    EXPECT_THAT(a.fx.log.Texts(LogLevel::Error), ElementsAre(AssemblyScene::kNoPlayStart));
}

TEST(AssemblyLines, ALineNumberOutsideTheListIsSkipped) {
    for (int number : {-1, 1, 99}) {
        SCOPED_TRACE(number);
        AssemblyScene a;
        a.Open();
        a.flick->cubes.clear();
        a.flick->tempLineNumber = number;

        a.flick->SwitchLines();
        EXPECT_EQ(a.FightStarts(), 0) << "only line 0 starts the fight";
        EXPECT_TRUE(a.line->ActiveSelf());
    }
}

TEST(AssemblyLines, WithoutAnyLineTheScreenStillOpensAndTheFightStillStarts) {
    AssemblyScene a;
    a.flick->lines.clear();
    a.Open();
    EXPECT_TRUE(a.fx.log.Has(LogLevel::Error, "PartsFlick: no line of cards to show"));
    EXPECT_EQ(a.Cubes().size(), 4u);

    a.Fit(a.armSlots, "Sabel");
    a.Fit(a.legSlots, "Spring");
    // The start depends on the line number and the fitted slots, not on there being a line object
    // to hide.
    a.flick->SwitchLines();
    EXPECT_EQ(a.FightStarts(), 1);
}

TEST(AssemblyLines, ClosingTheScreenWithdrawsThePunchOfferForGood) {
    AssemblyScene a;
    a.flick->isCanShowGetPunchPanel = true;
    a.Open();
    EXPECT_TRUE(a.flick->isCanShowGetPunchPanel) << "the scene's value holds while open";

    a.punchPanel->SetActive(true);
    a.screen->SetActive(false);
    EXPECT_FALSE(a.flick->isCanShowGetPunchPanel);
    EXPECT_FALSE(a.punchPanel->ActiveSelf());

    // A second round of opening and closing shows that opening never turns the offer back on once
    // a close has cleared it.
    a.screen->SetActive(true);
    a.screen->SetActive(false);
    a.screen->SetActive(true);
    EXPECT_FALSE(a.flick->isCanShowGetPunchPanel);
}

TEST(AssemblyLines, EnableLegsSwapsEachArmCardForItsLegCardAndBack) {
    struct Case {
        std::size_t legs;
        bool reported;
    };
    // Three arm cards are used each time. Three legs pair up without a report; one or none leaves
    // arms without a partner, which is logged as an error but must not stop the swap.
    for (const Case& c : {Case{3, false}, Case{1, true}, Case{0, true}}) {
        SCOPED_TRACE(c.legs);
        GameFixture fx;
        std::vector<SceneObject*> arms, legs;
        EnableLegs& swapper = fx.Add<EnableLegs>("Cards");
        for (int i = 0; i < 3; ++i) {
            arms.push_back(&fx.CreateObject("Arm" + std::to_string(i)));
            swapper.arms.push_back(arms.back());
        }
        for (std::size_t i = 0; i < c.legs; ++i) {
            legs.push_back(&fx.CreateObject("Leg" + std::to_string(i)));
            legs.back()->SetActive(false);
            swapper.legs.push_back(legs.back());
        }
        fx.Frame();
        EXPECT_EQ(EnableLegs::singletone, &swapper);
        EXPECT_EQ(!fx.log.Texts(LogLevel::Error).empty(), c.reported);

        // With one leg, for example, all three arms are hidden and that single leg is shown, so
        // arms without a partner are still switched.
        swapper.DisableArms();
        for (SceneObject* arm : arms) EXPECT_FALSE(arm->ActiveSelf());
        for (SceneObject* leg : legs) EXPECT_TRUE(leg->ActiveSelf());

        // Disabling the component undoes the swap, with no separate call to bring the arms back.
        swapper.SetEnabled(false);
        for (SceneObject* arm : arms) EXPECT_TRUE(arm->ActiveSelf());
        for (SceneObject* leg : legs) EXPECT_FALSE(leg->ActiveSelf());
    }
    // Each pass destroys its fixture at the end of the loop body, so a pointer left set here would
    // refer to a component that no longer exists.
    EXPECT_EQ(EnableLegs::singletone, nullptr) << "cleared with its scene";
}

TEST(AssemblyLines, EnableSabersOutlinesItsObjectsEachTimeItIsEnabled) {
    GameFixture fx;
    EnableSabers& sabers = fx.Add<EnableSabers>("Sabers");
    std::vector<Outline*> outlines;
    for (int i = 0; i < 2; ++i) {
        Outline& outline = fx.Add<Outline>("Saber" + std::to_string(i));
        // Switched off before the first frame, so only the sabers component can be what turns it
        // on.
        outline.SetEnabled(false);
        sabers.sabers.push_back(&outline.Owner());
        outlines.push_back(&outline);
    }
    sabers.sabers.push_back(Ref<SceneObject>());  // an entry the scene left empty
    fx.Frame();
    for (Outline* outline : outlines) EXPECT_TRUE(outline->Enabled());

    // Cleared again so that the second activation has something to do; without this the final
    // check would pass on the first result.
    for (Outline* outline : outlines) outline->SetEnabled(false);
    sabers.Owner().SetActive(false);
    sabers.Owner().SetActive(true);
    for (Outline* outline : outlines) EXPECT_TRUE(outline->Enabled());
}

TEST(AssemblyLines, PlayerEnablePartBringsBackThePlayersGroups) {
    GameFixture fx;
    RobotsDeath& referee = fx.Add<RobotsDeath>("Referee");
    std::vector<SceneObject*> groups;
    for (int i = 0; i < 2; ++i) {
        groups.push_back(&fx.CreateObject("Group" + std::to_string(i)));
        groups.back()->SetActive(false);
        referee.playerFinishParts.push_back(groups.back());
    }
    // An empty entry among the groups must be passed over without stopping the others from coming
    // back.
    referee.playerFinishParts.push_back(Ref<SceneObject>());
    SceneObject& screen = fx.CreateObject("Screen");
    PlayerEnablePart& restore = screen.AddComponent<PlayerEnablePart>();
    fx.Frame();
    // The test never assigns this reference, so the component has to find the active referee by
    // itself.
    EXPECT_EQ(restore.robotsDeath.Get(), &referee);
    for (SceneObject* g : groups) EXPECT_TRUE(g->ActiveSelf());

    // The groups are hidden before the screen closes, so the next check can tell whether closing
    // wrongly restores them.
    for (SceneObject* g : groups) g->SetActive(false);
    screen.SetActive(false);
    EXPECT_FALSE(groups[0]->ActiveSelf()) << "only when enabled";
    screen.SetActive(true);
    for (SceneObject* g : groups) EXPECT_TRUE(g->ActiveSelf());
}

TEST(AssemblyLines, PlayerEnablePartWithoutARefereeSaysSo) {
    GameFixture fx;
    fx.Add<PlayerEnablePart>("Screen");
    fx.Frame();
    EXPECT_TRUE(fx.log.Has(
        LogLevel::Error,
        "PlayerEnablePart: no active RobotsDeath; the player's groups are not restored"));
}

TEST(AssemblyLines, RegistryKnowsTheClassesAndTheBindableOperations) {
    ComponentRegistry registry;
    RegisterAssemblyComponents(registry);
    for (const char* type : {"ObjectTranslate", "RayManager", "RobotPartInfo", "PartsFlick",
                             "EnableLegs", "EnableSabers", "PlayerEnablePart"})
        EXPECT_TRUE(registry.Has(type)) << type;
    struct Op {
        const char* type;
        const char* name;
    };
    // Operations are looked up by type and name together: EnableLegs is a component type and also
    // an operation of RayManager.
    for (const Op& op : {Op{"PartsFlick", "SwitchLines"}, Op{"EnableLegs", "DisableArms"},
                         Op{"EnableLegs", "EnableArms"}, Op{"RayManager", "EnableParts"},
                         Op{"RayManager", "EnableLegs"}}) {
        ComponentRegistry::ArgKind kind{};
        EXPECT_TRUE(registry.FindOperation(op.type, op.name, &kind)) << op.type << "." << op.name;
        // None of these operations takes an argument, which is why the call below passes an empty
        // one.
        EXPECT_EQ(kind, ComponentRegistry::ArgKind::None);
    }

    // A bound press on the legs' swap goes through the registry as a scene's button would.
    GameFixture fx;
    EnableLegs& swapper = fx.Add<EnableLegs>("Cards");
    SceneObject& arm = fx.CreateObject("Arm");
    // Only an arm is given and no leg, so the bound call must work on an incomplete pairing too.
    swapper.arms.push_back(&arm);
    fx.Frame();
    EXPECT_TRUE(registry.Call(swapper, "DisableArms", {}));
    EXPECT_FALSE(arm.ActiveSelf());
}

}  // namespace
}  // namespace rb
