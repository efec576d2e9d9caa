/*
 * Covers two placement components. PlaceEnemyOnStart returns the enemy to its starting world
 * position whenever its own object is shown or hidden. NewPlaneAppear moves a label onto one card
 * of a row, through a delayed call that each showing of the panel sets off, so those tests must
 * let time pass before they look at the result.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "fight/NewPlaneAppear.hpp"
#include "fight/PlaceEnemyOnStart.hpp"
#include "platform/ui/Button.hpp"
#include "support/Expect.hpp"
#include "support/GameFixture.hpp"

namespace rb {
namespace {

using test::ExpectAt;
using test::GameFixture;

TEST(PlaceEnemyOnStart, EveryShowingAndHidingPutsTheEnemyBackWhereItStartedInTheWorld) {
    GameFixture fx;
    // The enemy's parent is offset, so only a world position brings it back to the same place.
    SceneObject& arena = fx.CreateObject("Arena");
    arena.GetTransform().SetPosition({10, 0, 0});
    SceneObject& enemy = fx.CreateObject("Enemy", &arena);
    enemy.GetTransform().SetPosition({11, 2, 3});
    PlaceEnemyOnStart& placer = fx.Add<PlaceEnemyOnStart>("Placer");
    placer.enemy = &enemy;
    // The enemy's position at this point is the one to return to; the moves below must not replace
    // it.
    fx.GetScene().Awaken();

    const Vec3 moves[] = {{0, 0, 20}, {-4, 1, 7}, {3, 3, 3}, {0, -9, 1}};
    // The placer starts active, so the first change has to hide it. The four moves then run hide,
    // show, hide, show.
    bool show = false;
    for (const Vec3& move : moves) {
        enemy.GetTransform().SetPosition(move);
        // Moving the parent exposes a restore by local position: the enemy's offset (1, 2, 3)
        // would put it at (12, 2, 3) after the first round.
        arena.GetTransform().SetPosition(arena.GetTransform().Position() + Vec3{1, 0, 0});
        placer.Owner().SetActive(show);
        SCOPED_TRACE(show ? "shown" : "hidden");
        ExpectAt(enemy, {11, 2, 3});
        show = !show;
    }
}

TEST(PlaceEnemyOnStart, HidingItOnceTheEnemyIsGoneIsQuiet) {
    GameFixture fx;
    SceneObject& enemy = fx.CreateObject("Enemy");
    fx.Add<PlaceEnemyOnStart>("Placer").enemy = &enemy;
    fx.Frame();
    fx.GetScene().Destroy(enemy);
    // Lets a frame pass after the destruction, so the placer is hidden with its enemy already
    // gone.
    fx.Frame();

    fx.GetScene().FindObject("Placer")->SetActive(false);
    EXPECT_TRUE(fx.log.Texts(LogLevel::Error).empty());
}

// A card of the row: pressable, locked, or without a button at all.
enum Card { P, L, NoButton };

struct RowCase {
    const char* name;
    // The index is the card's place in the row and also sets its x: card 2 stands at 200.
    std::vector<Card> row;
    int expected;  // the card the label ends under; -1: it stays where it was
};

void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}

class NewestLabel : public ::testing::TestWithParam<RowCase> {};

TEST_P(NewestLabel, SitsOnTheNewestPressableCardOneMomentAfterTheRowIsShown) {
    const RowCase& c = GetParam();
    GameFixture fx;
    SceneObject& home = fx.CreateObject("LabelHome");
    // Far from every card, so a label that was not placed can be told by its position as well as
    // its parent.
    home.GetTransform().SetPosition({-50, 0, 0});
    SceneObject& label = fx.CreateObject("New", &home);
    SceneObject& panel = fx.CreateObject("Cards");
    // Hidden during the first frame, so the activation further down is the showing under test.
    panel.SetActive(false);
    SceneObject& row = fx.CreateObject("Row", &panel);
    row.GetTransform().SetPosition({0, 40, 0});
    std::vector<SceneObject*> cards;
    for (std::size_t i = 0; i < c.row.size(); ++i) {
        SceneObject& card = fx.CreateObject("Card" + std::to_string(i), &row);
        card.GetTransform().SetPosition({100.0f * static_cast<float>(i), 40, 0});
        // A locked card still has a button, only not an interactable one; NoButton leaves the
        // component out altogether.
        if (c.row[i] != NoButton) card.AddComponent<Button>().SetInteractable(c.row[i] == P);
        cards.push_back(&card);
    }
    panel.AddComponent<NewPlaneAppear>()._newText = &label;
    fx.Frame();

    panel.SetActive(true);
    EXPECT_EQ(label.Parent(), &home) << "placed by a delayed call, not at once";
    fx.Frame();

    if (c.expected < 0) {
        EXPECT_EQ(label.Parent(), &home);
        ExpectAt(label, {-50, 0, 0});
    } else {
        SceneObject& card = *cards[static_cast<std::size_t>(c.expected)];
        EXPECT_EQ(label.Parent(), &card);
        ExpectAt(label, card.GetTransform().Position());
    }
}

// With {P, L, P, L} the label ends on card 2 at (200, 40, 0). A missing button is not the same as
// a locked one: {P, L, L} places the label on card 0, while {P, P, NoButton} leaves it at home.
INSTANTIATE_TEST_SUITE_P(
    Rows, NewestLabel,
    ::testing::Values(RowCase{"LastCardPressable", {P, P, L, P}, 3},
                      RowCase{"OnlyTheFirstPressable", {P, L, L}, 0},
                      RowCase{"LaterMatchesWin", {P, L, P, L}, 2},
                      RowCase{"AllPressable", {P, P, P}, 2}, RowCase{"SinglePressableCard", {P}, 0},
                      RowCase{"NothingPressable", {L, L, L}, -1}, RowCase{"EmptyRow", {}, -1},
                      // A card without a button cannot be judged; the scan goes on past it.
                      RowCase{"ButtonlessNeighbour", {P, NoButton, P, L}, 2},
                      RowCase{"ButtonlessLastCard", {P, P, NoButton}, -1}));

TEST(NewPlaneAppear, EachShowingPlacesTheLabelAgain) {
    GameFixture fx;
    SceneObject& label = fx.CreateObject("New");
    SceneObject& panel = fx.CreateObject("Cards");
    SceneObject& row = fx.CreateObject("Row", &panel);
    std::vector<Button*> buttons;
    for (int i = 0; i < 3; ++i) {
        SceneObject& card = fx.CreateObject("Card" + std::to_string(i), &row);
        card.GetTransform().SetPosition({10.0f * static_cast<float>(i), 0, 0});
        buttons.push_back(&card.AddComponent<Button>());
    }
    buttons[1]->SetInteractable(false);
    buttons[2]->SetInteractable(false);
    panel.AddComponent<NewPlaneAppear>()._newText = &label;
    fx.Run(0.1);
    // Stops the test if the first showing failed, since the move to card 1 would then prove
    // nothing.
    ASSERT_EQ(label.Parent(), &buttons[0]->Owner());

    buttons[1]->SetInteractable(true);  // the next card was unlocked meanwhile
    // Hiding and showing without a frame between them must still count as a new showing.
    panel.SetActive(false);
    panel.SetActive(true);
    fx.Run(0.1);
    EXPECT_EQ(label.Parent(), &buttons[1]->Owner());
    ExpectAt(label, {10, 0, 0});
}

}  // namespace
}  // namespace rb
