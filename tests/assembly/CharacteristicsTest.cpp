/*
 * Checks how CharakteristicksAdd turns a row of elements into badges and entries, and how
 * TagsAndCharakteristiks sums those entries into a sword and a shield total. Build only lays out
 * the scene; Open wakes it, and the row then clones the two templates of element 0 and fills parts
 * and elementPositions. The tests add and subtract entries by name and compare the totals with the
 * texts on screen. Hiding and showing the screen resets the totals and restores the places without
 * a second build. A change to the templates has to come between Build and Open to affect the
 * clones.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstddef>
#include <string>
#include <vector>

#include "assembly/CharacteristicsRegistry.hpp"
#include "assembly/CharakteristicksAdd.hpp"
#include "assembly/TagsAndCharakteristiks.hpp"
#include "platform/core/Log.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"
#include "platform/ui/Text.hpp"
#include "support/GameFixture.hpp"

namespace rb {
namespace {

using test::GameFixture;
using ::testing::ElementsAre;
using ::testing::Pair;

// What the templates of element 0 show in the scene.
constexpr const char* kSwordTemplate = "4";
// The two template values differ from each other and from the 2s and 3s expected elsewhere, so a
// swapped badge or one that wrongly kept the template's text stands out.
constexpr const char* kShieldTemplate = "5";

using Tags = std::array<const char*, 8>;
// The order matters because badge values go with the position, not the tag: index 5 gives 3 and 2,
// index 7 gives 3 and 3, whatever the element is called.
constexpr Tags kTags{"Jainsaw", "Sabel", "Hammer", "Turbine", "Rolic", "Spring", "Shield", "Sword"};

// The assembly screen: the counters with their two texts, and the row of elements with the badge
// templates under element 0. Both sit under one screen object that can be hidden and shown.
class CharacteristicsTest : public ::testing::Test {
  protected:
    // Builds the screen with `elementCount` elements; the scene wakes up on Open().
    void Build(const Tags& tags = kTags, std::size_t elementCount = 8,
               const char* swordTemplate = kSwordTemplate) {
        screen = &fx.CreateObject("Screen");
        counters = &fx.Add<TagsAndCharakteristiks>("Counters", screen);
        counters->swordText = &fx.Add<Text>("SwordCount", screen);
        counters->shieldText = &fx.Add<Text>("ShieldCount", screen);
        // Neither text is a number, so a "0" after Open must have been written by the counters.
        counters->swordText->SetText("sword?");
        counters->shieldText->SetText("shield?");

        row = &fx.CreateObject("Elements", screen);
        for (std::size_t i = 0; i < elementCount; ++i) {
            SceneObject& element = fx.CreateObject("Element" + std::to_string(i), row);
            element.SetTag(tags[i]);
            // Places are 100 apart, so a restored position identifies its element: index 3 belongs
            // at x = 300.
            element.GetTransform().SetLocalPosition({static_cast<float>(i) * 100, 0, 0});
            elements.push_back(&element);
        }
        // The shield template is child 0 and the sword template child 1, the reverse of the order
        // expected of the clones. An empty row has no element to hold them.
        if (elementCount > 0) {
            AddBadge(*elements[0], "ShieldTemplate", kShieldTemplate, {0, -20, 0});
            AddBadge(*elements[0], "SwordTemplate", swordTemplate, {0, 20, 0});
        }
        add = &row->AddComponent<CharakteristicksAdd>();
    }

    // The text sits one level below the badge, in its first child, which is where BadgeText looks
    // for it.
    void AddBadge(SceneObject& element, const std::string& name, const char* text, Vec3 at) {
        SceneObject& badge = fx.CreateObject(name, &element);
        badge.GetTransform().SetLocalPosition(at);
        fx.Add<Text>("Value", &badge).SetText(text);
    }

    void Open() { fx.GetScene().Awaken(); }

    // The text of the badge that is child `child` of element i.
    std::string BadgeText(std::size_t i, std::size_t child) const {
        const SceneObject& badge = elements[i]->GetTransform().Child(child);
        return badge.GetTransform().Child(0).GetComponent<Text>()->GetText();
    }

    std::vector<std::string> Shown() const {
        return {counters->swordText->GetText(), counters->shieldText->GetText()};
    }

    GameFixture fx;
    SceneObject* screen = nullptr;
    SceneObject* row = nullptr;
    std::vector<SceneObject*> elements;
    TagsAndCharakteristiks* counters = nullptr;
    CharakteristicksAdd* add = nullptr;
};

TEST_F(CharacteristicsTest, BuildGivesEveryElementItsBadgesAndAnEntryInOrder) {
    Build();
    Open();

    struct Expected {
        const char* sword;
        const char* shield;
    };
    // Elements 1 and 4 keep the template's sword value, 2 and 3 its shield value, and 5 to 7 have
    // two values of their own. Only element 0 shows both template values.
    const std::array<Expected, 8> expected{{{kSwordTemplate, kShieldTemplate},
                                            {kSwordTemplate, "2"},
                                            {"2", kShieldTemplate},
                                            {"2", kShieldTemplate},
                                            {kSwordTemplate, "2"},
                                            {"3", "2"},
                                            {"2", "3"},
                                            {"3", "3"}}};
    ASSERT_EQ(counters->parts.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE("element " + std::to_string(i));
        // ElementsAre also fixes the order of the fields: name, sword, shield.
        EXPECT_THAT(counters->parts[i],
                    ElementsAre(Pair("name", kTags[i]), Pair("sword", expected[i].sword),
                                Pair("shield", expected[i].shield)));
        // The sword clone comes first, then the shield clone, after anything the element had.
        const std::size_t first = i == 0 ? 2 : 0;
        const Transform& t = elements[i]->GetTransform();
        // Element 0 already holds the two templates, so its clones are children 2 and 3 and it
        // ends with four children; the others end with two.
        ASSERT_EQ(t.ChildCount(), first + 2);
        EXPECT_EQ(BadgeText(i, first), expected[i].sword);
        EXPECT_EQ(BadgeText(i, first + 1), expected[i].shield);
        EXPECT_EQ(t.Child(first).GetTransform().LocalPosition(), (Vec3{0, 20, 0}));
        EXPECT_EQ(t.Child(first + 1).GetTransform().LocalPosition(), (Vec3{0, -20, 0}));
    }
    EXPECT_EQ(BadgeText(0, 0), kShieldTemplate) << "the templates keep their texts";
    EXPECT_EQ(BadgeText(0, 1), kSwordTemplate);
    EXPECT_EQ(add->tagsAndCharakteristiks.Get(), counters);
    EXPECT_EQ(TagsAndCharakteristiks::singletone, counters);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"0", "0"}));
}

TEST_F(CharacteristicsTest, AddingAnElementRaisesTheCountersAndSubtractingItBringsThemBack) {
    Build();
    Open();

    counters->AddCharakteristics("Spring");  // element 5: sword 3, shield 2
    EXPECT_EQ(counters->swordCount, 3);
    EXPECT_EQ(counters->shieldCount, 2);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"3", "2"}));

    // Adds 4 and 5 to the 3 and 2 already there, so both totals become 7.
    counters->AddCharakteristics("Jainsaw");  // element 0: the template values
    EXPECT_EQ(Shown(), (std::vector<std::string>{"7", "7"}));

    // The entries come off in the order they were added, not in reverse, since only the sums
    // matter.
    counters->MinusCharacterisitcs("Spring");
    counters->MinusCharacterisitcs("Jainsaw");
    EXPECT_EQ(counters->swordCount, 0);
    EXPECT_EQ(counters->shieldCount, 0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"0", "0"}));
}

TEST_F(CharacteristicsTest, EveryElementWithTheNameCounts) {
    Tags tags = kTags;
    tags[7] = "Spring";  // elements 5 (3, 2) and 7 (3, 3)
    Build(tags);
    Open();

    // Both entries named Spring are summed: 3 + 3 swords and 2 + 3 shields. Subtracting has to
    // visit both as well to get back to zero.
    counters->AddCharakteristics("Spring");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"6", "5"}));
    counters->MinusCharacterisitcs("Spring");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"0", "0"}));
}

TEST_F(CharacteristicsTest, SubtractingFromFreshCountersShowsNegativeTotals) {
    Build();
    Open();

    counters->MinusCharacterisitcs("Sabel");  // element 1: template sword, shield 2
    // Totals are not held at zero: 0 - 4 and 0 - 2 are kept and shown with their sign.
    EXPECT_EQ(counters->swordCount, -4);
    EXPECT_EQ(counters->shieldCount, -2);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"-4", "-2"}));
}

TEST_F(CharacteristicsTest, ANameWithoutAnEntryChangesNothing) {
    Build();
    Open();
    // Starting from 4 and 2 instead of zero makes a lost or cleared total visible.
    counters->AddCharakteristics("Rolic");

    for (const char* name : {"rolic", "Rolic ", "", "object"}) {
        counters->AddCharakteristics(name);
        counters->MinusCharacterisitcs(name);
    }
    EXPECT_EQ(Shown(), (std::vector<std::string>{"4", "2"}));
}

TEST_F(CharacteristicsTest, ReopeningResetsTheCountersAndPlacesWithoutRebuilding) {
    Build();
    Open();
    counters->AddCharakteristics("Sword");
    // With the elements piled on one spot, their old places can come back only from what the build
    // recorded.
    for (SceneObject* element : elements) element->GetTransform().SetLocalPosition({1, 2, 3});

    screen->SetActive(false);
    screen->SetActive(true);

    EXPECT_EQ(counters->swordCount, 0);
    EXPECT_EQ(counters->shieldCount, 0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"0", "0"}));
    // A second build would double the entries to 16 and add two more children to each element,
    // which the child counts below would reveal.
    EXPECT_EQ(counters->parts.size(), 8u);
    ASSERT_EQ(add->elementPositions.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(elements[i]->GetTransform().LocalPosition(),
                  (Vec3{static_cast<float>(i) * 100, 0, 0}));
        EXPECT_EQ(elements[i]->GetTransform().ChildCount(), i == 0 ? 4u : 2u);
    }
}

TEST_F(CharacteristicsTest, AShortRowBuildsThePresentElementsAndRestoresOnlyThem) {
    Build(kTags, 5);
    Open();

    // Rolic at index 4 is the last element present, so its entry proves the build ran up to the
    // end of the short row.
    ASSERT_EQ(counters->parts.size(), 5u);
    EXPECT_THAT(counters->parts[4],
                ElementsAre(Pair("name", "Rolic"), Pair("sword", "4"), Pair("shield", "2")));
    // Three elements are absent, yet the short row is reported once.
    EXPECT_EQ(fx.log.Texts(LogLevel::Error).size(), 1u);

    // An element removed after the build leaves a recorded place without its element.
    fx.GetScene().Destroy(*elements[4]);
    fx.Frame();
    // elements[4] now refers to the destroyed element, so the check uses its neighbour. Reopening
    // must cope with five recorded places and four elements and still bring this one back to 300.
    elements[3]->GetTransform().SetLocalPosition({9, 9, 9});
    screen->SetActive(false);
    screen->SetActive(true);
    EXPECT_EQ(elements[3]->GetTransform().LocalPosition(), (Vec3{300, 0, 0}));
}

TEST_F(CharacteristicsTest, ARowWithoutTemplatesBuildsNothing) {
    Build(kTags, 8);
    // Child 1 is the sword template, so element 0 keeps only the shield one. The move comes before
    // Open because the build looks for the templates when the scene wakes.
    elements[0]->GetTransform().Child(1).SetParent(elements[1]);  // element 0 keeps one badge
    Open();

    // One absent template stops the build as a whole: no entries, no recorded places, no clones
    // from the remaining template, and a single error.
    EXPECT_TRUE(counters->parts.empty());
    EXPECT_TRUE(add->elementPositions.empty());
    EXPECT_EQ(elements[2]->GetTransform().ChildCount(), 0u);
    EXPECT_EQ(fx.log.Texts(LogLevel::Error).size(), 1u);
}

TEST_F(CharacteristicsTest, AValueThatIsNotAWholeNumberCountsAsZero) {
    Build(kTags, 8, "lots");
    Open();

    counters->AddCharakteristics("Jainsaw");  // sword "lots", shield "5"
    // The unreadable sword value counts as zero without discarding the shield value of the same
    // entry.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"0", "5"}));
    EXPECT_FALSE(fx.log.Texts(LogLevel::Error).empty());
}

TEST_F(CharacteristicsTest, TotalsStopAtTheLimitsOfTheirRange) {
    Build();
    Open();
    // The entry goes straight into parts after Open, so it needs no element or badge in the row.
    counters->parts.push_back(
        {{"name", "Big"}, {"sword", "2147483647"}, {"shield", "-2147483648"}});

    // The first add lands exactly on the limits of int; the second would overflow and is held
    // there.
    counters->AddCharakteristics("Big");
    counters->AddCharakteristics("Big");
    EXPECT_EQ(counters->swordCount, INT_MAX);
    EXPECT_EQ(counters->shieldCount, INT_MIN);
    // The cut-off second add leaves no trace, so one subtraction reaches zero after two adds. The
    // shield side computes INT_MIN - INT_MIN, which must not be done by negating INT_MIN, as that
    // does not fit in an int.
    counters->MinusCharacterisitcs("Big");
    EXPECT_EQ(counters->swordCount, 0);
    EXPECT_EQ(counters->shieldCount, 0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"0", "0"}));
}

TEST_F(CharacteristicsTest, ScenesBindTheTwoOperationsWithATag) {
    // A registry local to the test is enough for the lookups; the scene is needed only for the
    // calls at the end.
    ComponentRegistry registry;
    RegisterCharacteristicsComponents(registry);
    for (const char* type :
         {"TagsAndCharakteristiks", "CharakteristicksAdd", "LevelPanelShow", "ShowLevelNumber"})
        EXPECT_TRUE(registry.Has(type)) << type;
    Build();
    Open();

    ComponentRegistry::ArgKind kind{};
    for (const char* op : {"AddCharakteristics", "MinusCharacterisitcs"}) {
        ASSERT_TRUE(registry.FindOperation("TagsAndCharakteristiks", op, &kind)) << op;
        EXPECT_EQ(kind, ComponentRegistry::ArgKind::String);
    }
    // The call goes by operation name with a string argument, as a scene binding would. Sword is
    // element 7, hence 3 and 3.
    EXPECT_TRUE(registry.Call(*counters, "AddCharakteristics", std::string("Sword")));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"3", "3"}));
    EXPECT_TRUE(registry.Call(*counters, "MinusCharacterisitcs", std::string("Sword")));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"0", "0"}));
}

}  // namespace
}  // namespace rb
