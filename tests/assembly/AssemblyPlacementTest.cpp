/*
 * Drives the assembly screen built by AssemblyScene with simulated touches and checks what the
 * robot's slots show afterwards. Press aims a touch at a card, while ReleaseOver aims it at the
 * projected position of an object in the world, so the release is resolved by a ray instead of a
 * card. Results are read from the slots, from RayManager's isArm and objectTag, and from the log,
 * where a fight start appears as an error line because the scene has no PlayBtnEvents. Open has to
 * run before any touch, since it plays the first frame and sets InMenuEvent::singletone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssemblyScene.hpp"
#include "flow/TutorLogic.hpp"
#include "platform/core/Log.hpp"

namespace rb {
namespace {

using test::AssemblyScene;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Uses ActiveInHierarchy, so a card also counts as hidden when the line above it is switched off.
std::vector<bool> Active(const std::vector<SceneObject*>& objects) {
    std::vector<bool> out;
    for (const SceneObject* o : objects) out.push_back(o->ActiveInHierarchy());
    return out;
}

TEST(AssemblyPlacement, TwoPressesFitTheArmsThenTheLegsAndStartTheFight) {
    AssemblyScene a;
    a.Open();

    // armCards follows kArmKinds, so index 1 is the Sabel card. A single press fits both arm slots
    // and passes the turn to the legs.
    a.Press(*a.armCards[1]);
    EXPECT_THAT(a.Shown(a.armSlots), Each("Sabel"));
    EXPECT_THAT(a.Shown(a.legSlots), Each("placeholder"));
    EXPECT_FALSE(a.rays->isArm);
    EXPECT_EQ(a.rays->objectTag, "Sabel");
    EXPECT_THAT(Active(a.armCards), Each(false)) << "the arm cards give way";
    EXPECT_THAT(Active(a.legCards), Each(true));
    EXPECT_EQ(a.fx.log.Count(LogLevel::Info, "click"), 1);
    // The leg slots still show placeholders, so the line is incomplete and no start is logged.
    EXPECT_EQ(a.FightStarts(), 0);

    a.Press(*a.legCards[2]);
    EXPECT_THAT(a.Shown(a.armSlots), Each("Sabel"));
    EXPECT_THAT(a.Shown(a.legSlots), Each("Spring"));
    EXPECT_TRUE(a.rays->isArm);
    EXPECT_EQ(a.fx.log.Count(LogLevel::Info, "click"), 2);
    EXPECT_EQ(a.FightStarts(), 1);
    EXPECT_FALSE(a.line->ActiveSelf()) << "line 0 ends with the assembly";
    EXPECT_THAT(a.Cubes(), IsEmpty());
}

TEST(AssemblyPlacement, PressesAlternateGroupsWhateverTheCardsKind) {
    AssemblyScene a;
    a.Open();
    a.legCards[0]->SetActive(true);  // a leg card reachable on the arms' turn

    // isArm is still true, so Turbine is tried on the arm slots, whose variants are Jainsaw, Sabel
    // and Hammer. Nothing matches, yet the turn passes and the arm cards are hidden.
    a.Press(*a.legCards[0]);
    EXPECT_THAT(a.Shown(a.AllSlots()), Each("placeholder")) << "arm slots have no turbine";
    EXPECT_FALSE(a.rays->isArm);
    EXPECT_EQ(a.rays->objectTag, "Turbine");
    EXPECT_THAT(Active(a.armCards), Each(false));
    EXPECT_FALSE(a.fx.prefs.Has("Tutor")) << "nothing was fitted";

    // The legs' turn now, so an arm kind fits nowhere either and the check still runs.
    a.armCards[0]->SetActive(true);
    a.Press(*a.armCards[0]);
    EXPECT_THAT(a.Shown(a.AllSlots()), Each("placeholder"));
    EXPECT_TRUE(a.rays->isArm);
    EXPECT_EQ(a.FightStarts(), 0);
}

TEST(AssemblyPlacement, FittingShowsTheOneVariantOfTheKindAndHidesThePlaceholder) {
    AssemblyScene a;
    a.Open();
    SceneObject& slot = *a.armSlots[0];
    // Its tag equals the objectTag held before a kind is chosen. A fit that merely matched child
    // tags would switch it on, and Shown would report "object".
    SceneObject& bolt = a.fx.CreateObject("Bolt", &slot);  // a hidden child that is no variant
    bolt.SetTag("object");
    bolt.SetActive(false);
    struct Step {
        const char* kind;
        const char* shown;
    };
    const Step steps[] = {
        {"object", "placeholder"},                        // no kind chosen yet
        {"Sabel", "Sabel"},        {"Hammer", "Hammer"},  // replaces the saber
        {"Hammer", "Hammer"},                             // the same kind twice
        {"Rolic", "Hammer"},  // no such variant: the slot keeps what it shows
        {"object", "Hammer"},
    };
    // The steps share one slot, so each result builds on the one before. Shown joins active
    // children with "+", so a saber left on under the hammer would read "Sabel+Hammer".
    for (const Step& step : steps) {
        a.Fit({&slot}, step.kind);
        EXPECT_EQ(AssemblyScene::Shown(slot), step.shown) << "after fitting " << step.kind;
    }
    EXPECT_EQ(AssemblyScene::Shown(*a.armSlots[1]), "placeholder") << "one slot only";
}

TEST(AssemblyPlacement, ALockedCardIgnoresThePress) {
    AssemblyScene a;
    a.Open();
    a.armCards[0]->GetComponent<Button>()->SetInteractable(false);

    // The lock has to stop the whole press: no fit, no change of turn or kind, no hidden cards and
    // no click line.
    a.Press(*a.armCards[0]);
    EXPECT_THAT(a.Shown(a.AllSlots()), Each("placeholder"));
    EXPECT_TRUE(a.rays->isArm);
    EXPECT_EQ(a.rays->objectTag, "object");
    EXPECT_THAT(Active(a.armCards), Each(true));
    EXPECT_FALSE(a.fx.log.Has(LogLevel::Info, "click"));

    a.Press(*a.armCards[2]);  // an unlocked card still works
    EXPECT_THAT(a.Shown(a.armSlots), Each("Hammer"));
}

TEST(AssemblyPlacement, ReleasePutsTheCardBackWhereItWasCreated) {
    struct Case {
        const char* name;
        bool locked;
    };
    for (const Case& c : {Case{"locked card", true}, Case{"leg card on the legs' turn", false}}) {
        SCOPED_TRACE(c.name);
        AssemblyScene a;
        a.Open();
        a.rays->isArm = false;
        SceneObject& card = *a.legCards[1];
        card.SetActive(true);
        card.GetComponent<Button>()->SetInteractable(!c.locked);
        // The card was hidden when the scene opened, so it gets a frame of its own before startPos
        // is read and the card is moved away.
        a.fx.Frame();
        const Vec3 created = card.GetComponent<ObjectTranslate>()->startPos;
        card.GetTransform().SetLocalPosition(created + Vec3{30, 10, 0});

        a.Press(card);
        EXPECT_EQ(card.GetTransform().LocalPosition(), created);
        // isArm was set to false above, so true means the press was accepted. The locked card goes
        // back to its place without taking the turn.
        EXPECT_EQ(a.rays->isArm, !c.locked);
    }
}

TEST(AssemblyPlacement, ReleaseOverASlotFitsTheChosenKindThereAndChecksTheLine) {
    AssemblyScene a;
    a.Open();
    a.Fit(a.armSlots, "Jainsaw");
    a.Fit({a.legSlots[1]}, "Rolic");
    // Fit overwrites objectTag, so the choice must be set after both calls; otherwise the release
    // would fit Rolic.
    a.rays->objectTag = "Spring";

    a.ReleaseOver(*a.legSlots[0]);
    EXPECT_THAT(a.Shown(a.AllSlots()), ElementsAre("Jainsaw", "Jainsaw", "Spring", "Rolic"));
    EXPECT_TRUE(a.rays->isArm) << "a release is no card press";
    // The release filled the last open slot. Spring and Rolic on the two legs show that a complete
    // line needs no matching pair.
    EXPECT_EQ(a.FightStarts(), 1);
    EXPECT_FALSE(a.line->ActiveSelf());
}

TEST(AssemblyPlacement, ReleaseWithNoKindChosenFitsNothingButStillChecks) {
    AssemblyScene a;
    a.Open();
    a.Fit(a.armSlots, "Hammer");
    a.Fit(a.legSlots, "Turbine");
    a.rays->objectTag = "object";

    // The four slots are already filled, so the check succeeds on what they show although this
    // release adds nothing.
    a.ReleaseOver(*a.armSlots[0]);
    EXPECT_THAT(a.Shown(a.AllSlots()), ElementsAre("Hammer", "Hammer", "Turbine", "Turbine"));
    EXPECT_EQ(a.FightStarts(), 1);
}

TEST(AssemblyPlacement, ReleaseOverTheGroundOrOutsideTheMenuDoesNothing) {
    enum class Setup { Plain, Ground, OutOfMenu, NoMenu, OtherObjectInFront };
    struct Case {
        const char* name;
        Setup setup;
        const char* shown;
        int fightStarts;
    };
    const Case cases[] = {
        {"the slot itself", Setup::Plain, "Spring", 1},
        {"ground in front of the slot", Setup::Ground, "Turbine", 0},
        {"menu flag down", Setup::OutOfMenu, "Turbine", 0},
        {"no menu in the scene", Setup::NoMenu, "Turbine", 0},
        // Anything but the ground is taken for a slot: it has no variant, and the line is
        // checked all the same.
        {"another object in front", Setup::OtherObjectInFront, "Turbine", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssemblyScene a;
        a.Open();
        a.Fit(a.armSlots, "Jainsaw");
        a.Fit(a.legSlots, "Turbine");
        a.rays->objectTag = "Spring";
        // The slots are filled before the setup is applied, so the robot is complete in every
        // case. A count of 0 therefore means the check was not reached, not that it found a gap.
        switch (c.setup) {
            case Setup::Plain:
                break;
            case Setup::Ground:
                // The blocker stands halfway between the camera and the slot, so a ray through the
                // slot's screen point meets it first.
                a.InFront(*a.legSlots[0], "ground");
                break;
            case Setup::OutOfMenu:
                a.menu->isInMenu = false;
                break;
            case Setup::NoMenu:
                // Open assigns the singleton, so it can be cleared only afterwards.
                InMenuEvent::singletone = nullptr;
                break;
            case Setup::OtherObjectInFront:
                a.InFront(*a.legSlots[0], "Untagged");
                break;
        }

        a.ReleaseOver(*a.legSlots[0]);
        EXPECT_EQ(AssemblyScene::Shown(*a.legSlots[0]), c.shown);
        EXPECT_EQ(a.FightStarts(), c.fightStarts);
    }
}

TEST(AssemblyPlacement, AFailureDuringTheRayFitIsIgnored) {
    AssemblyScene a;
    a.Open();
    a.rays->partsFlick.Reset();  // the line check after the fit cannot be reached
    a.rays->objectTag = "Sabel";

    a.ReleaseOver(*a.armSlots[1]);
    EXPECT_EQ(AssemblyScene::Shown(*a.armSlots[1]), "Sabel") << "the fit came first";
    // FightStarts counts error lines too, so an empty list rules out both a reported failure and a
    // start.
    EXPECT_THAT(a.fx.log.Texts(LogLevel::Error), IsEmpty());

    a.ReleaseOver(*a.armSlots[0]);  // the next frames go on as before
    EXPECT_EQ(AssemblyScene::Shown(*a.armSlots[0]), "Sabel");
}

TEST(AssemblyPlacement, TheFirstFitEverStoresTheTutorialAsDone) {
    struct Case {
        const char* name;
        bool stored;
        int before;
        int after;
    };
    // The value 7 tells a write of a missing key from a write on each fit: the latter would pass
    // the second case but turn 7 into 1 in the third.
    const Case cases[] = {
        {"fresh installation", false, 0, 1},
        {"tutorial done", true, 1, 1},
        {"hand-edited value", true, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssemblyScene a;
        // The stored value and the TutorLogic are in place before Open, so the first frame already
        // runs with them.
        if (c.stored) a.fx.prefs.WriteInt("Tutor", c.before);
        SceneObject& tutorRoot = a.fx.CreateObject("Tutorial", a.screen);
        TutorLogic& tutor = tutorRoot.AddComponent<TutorLogic>();
        tutor.tutorial = &a.fx.CreateObject("Overlay", &tutorRoot);
        tutor.hand = &a.fx.CreateObject("Hand", &tutorRoot);
        a.Open();

        a.Fit({a.armSlots[0]}, "object");
        EXPECT_EQ(a.fx.prefs.Has("Tutor"), c.stored) << "choosing no kind fits nothing";

        a.Press(*a.armCards[0]);  // card number 1, as the tutorial points at it
        EXPECT_THAT(a.Shown(a.armSlots), Each("Jainsaw"));
        EXPECT_EQ(a.fx.prefs.ReadInt("Tutor"), c.after);
    }
}

}  // namespace
}  // namespace rb
