// Punch styles a person can get: at level 3 the punch screen offers Fury, the person watches the
// ad and owns it, and it stays theirs on every later punch screen of the run and after a restart.
// A locked style's note says what the screen in front of the person can give.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/Bot.hpp"
#include "game/ScreenSight.hpp"
#include "gfx/Font.hpp"
#include "gfx/GlyphAtlas.hpp"
#include "gfx/TextLayout.hpp"
#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiDrawList.hpp"
#include "scenario/ShippedGame.hpp"
#include "support/Person.hpp"
#include "support/TempDir.hpp"

namespace rb {
namespace {

using test::Person;
using test::ShippedGame;

constexpr const char* kPunchesBtn = "AssemblyScreen/AssemblyCanvas/PunchesBtn";

// Options for a game on a store file, so that a second game can start on what the first kept.
RuntimeOptions OnFile(const test::TempDir& dir) {
    RuntimeOptions options = ShippedGame::InMemory();
    options.memoryStore = false;
    options.store = dir / "prefs.db";
    return options;
}

// Writes the level into the store file before the game that a person plays starts on it, so the
// first assembly screen opens on that level as it does for a returning player.
void StartStoreAt(const RuntimeOptions& options, int levelNumber) {
    ShippedGame seed(options);
    seed.GetPrefs().WriteInt("LevelNumber", levelNumber);
}

// A person at the assembly screen of a phone-sized game.
struct Player {
    ShippedGame& g;
    Person person;
    explicit Player(ShippedGame& game) : g(game), person(*game.game) {
        g.GetScene().System<Input>().SetScreenSize(390, 844);
        person.Wait(0.5);
    }
    bool Shown(const std::string& path) { return sight::RectOf(&g.Object(path)).has_value(); }
    std::string Note(const char* style) {
        return g.Object(std::string("PunchPanel/") + style + "/Unlock")
            .GetComponent<Text>()
            ->GetText();
    }
    // What the person reads off a style's slot.
    bool LooksUnlocked(const char* style) {
        const std::string slot = std::string("PunchPanel/") + style;
        return Shown(slot + "/Unlocked") && !Shown(slot + "/Locked") &&
               g.Object(slot + "/Caption").GetComponent<Text>()->GetText() == style &&
               Note(style) == "Unlocked";
    }
    void OpenPunches() {
        person.Tap(&g.Object(kPunchesBtn));
        person.Wait(0.5);
        ASSERT_TRUE(Shown("PunchPanel/Title")) << "the punch screen is up";
    }
    void Back() {
        person.Tap(&g.Object("PunchPanel/CloseBtn"));
        person.Wait(0.3);
    }
    // The scripted player plays the level and its end screen; the person takes over when the
    // assembly screen is back (the scripted player no longer touches it).
    void PlayTheLevel() {
        ASSERT_TRUE(g.PlayUntil(Bot::Phase::Fight, 20)) << "the fight starts";
        ASSERT_TRUE(g.PlayUntil(Bot::Phase::EndScreen, 200)) << "the fight ends";
        const double end = g.Time() + 60;
        while (Bot::See(*g.game) != Bot::Phase::Assembly) {
            ASSERT_LT(g.Time(), end) << "back on the assembly screen";
            g.Step();
        }
        person.Wait(0.5);
    }
};

// The two watch-ad buttons of an offered style: the pop-up's on the style's own level (store
// level 2, the third), and the one over its slot on a later level, where no pop-up opens.
struct WatchAd {
    const char* button;
    int levelNumber;
    bool popUp;
};
void PrintTo(const WatchAd& c, std::ostream* os) {
    *os << c.button << " at store level " << c.levelNumber;
}
class PunchStyles : public ::testing::TestWithParam<WatchAd> {};

TEST_P(PunchStyles, AStyleWonWithAnAdStaysUnlockedOnLaterScreensAndAfterARestart) {
    test::TempDir dir;
    const RuntimeOptions options = OnFile(dir);
    const WatchAd& c = GetParam();
    StartStoreAt(options, c.levelNumber);
    {
        ShippedGame g(options);
        Player p(g);
        p.OpenPunches();
        ASSERT_EQ(p.Shown("PunchPanel/OfferPanel"), c.popUp) << "the pop-up opens at level 3 only";
        EXPECT_TRUE(p.Shown("PunchPanel/FuryBtn")) << "Fury's slot has a watch-ad button";
        EXPECT_FALSE(p.LooksUnlocked("Fury"));
        if (c.popUp) {
            EXPECT_EQ(g.Object("PunchPanel/OfferPanel/Name").GetComponent<Text>()->GetText(),
                      "Fury")
                << "the pop-up names the style it offers";
            // The pop-up's lines are read clear of the slots.
            for (const char* line : {"PunchPanel/OfferPanel/Title", "PunchPanel/OfferPanel/Name"})
                for (const char* slot :
                     {"PunchPanel/Fury", "PunchPanel/Robot", "PunchPanel/Zombie"}) {
                    const std::optional<UiRect> a = sight::RectOf(&g.Object(line));
                    const std::optional<UiRect> b = sight::RectOf(&g.Object(slot));
                    ASSERT_TRUE(a && b) << line << " " << slot;
                    EXPECT_TRUE(a->Bottom() <= b->Top() || b->Bottom() <= a->Top())
                        << line << " lies under " << slot;
                }
        }
        SceneObject* get = &g.Object(GetParam().button);
        ASSERT_TRUE(p.person.WaitFor([&] { return sight::Pressable(g.GetScene(), get); }, 20))
            << "the offer's button waits for an ad";
        p.person.Tap(get);
        p.person.Wait(1.0);
        p.person.CloseAd();
        p.person.Wait(0.3);
        EXPECT_TRUE(p.LooksUnlocked("Fury")) << "right after the ad";
        EXPECT_FALSE(p.Shown("PunchPanel/OfferPanel"));
        EXPECT_FALSE(p.Shown("PunchPanel/FuryBtn"));
        EXPECT_TRUE(g.GetPrefs().Has("Fury"));

        p.Back();
        p.PlayTheLevel();
        p.OpenPunches();
        EXPECT_TRUE(p.LooksUnlocked("Fury")) << "on the next assembly screen";
    }
    {
        ShippedGame g(options);
        Player p(g);
        p.OpenPunches();
        EXPECT_TRUE(p.LooksUnlocked("Fury")) << "after a restart";
        EXPECT_FALSE(p.Shown("PunchPanel/FuryBtn"));
    }
    // Another restart, and a level played before the person first looks at the punch screen:
    // its offers build nothing now, and the slot still shows what the person owns.
    ShippedGame g(options);
    Player p(g);
    p.PlayTheLevel();
    p.OpenPunches();
    EXPECT_TRUE(p.LooksUnlocked("Fury")) << "on a later screen after a restart";
    EXPECT_FALSE(p.Shown("PunchPanel/FuryBtn"));
}

INSTANTIATE_TEST_SUITE_P(Offer, PunchStyles,
                         ::testing::Values(WatchAd{"PunchPanel/OfferPanel/GetBtn", 2, true},
                                           WatchAd{"PunchPanel/FuryBtn", 3, false}));

// True when every glyph of the element's text lies inside its box, set at the size drawn.
bool TextFits(Scene& scene, SceneObject& element, GlyphAtlas& atlas) {
    const Vec2 screen = scene.System<Input>().ScreenSize();
    for (const UiDrawItem& i : UiDrawList::Build(scene, screen)) {
        if (i.object != &element || !i.text) continue;
        const float px = static_cast<float>(i.text->FontSize()) * i.canvas->Scale(screen);
        const TextBlock b =
            TextLayout::Layout(atlas, i.text->GetText(), px, i.rect, i.text->Alignment(), false);
        return b.lineCount == 1 && b.width <= i.rect.width && b.height <= i.rect.height * 1.5f;
    }
    return false;
}

// Level 4 (store level 3): Fury's level is reached, the later styles' are not. On the first
// assembly screen of the run Fury has its watch-ad button; once that screen has closed the
// punch screen offers nothing, and the note says when it will.
TEST(PunchStyleNotes, ALockedStylesNoteSaysWhatThisScreenCanGive) {
    test::TempDir dir;
    const RuntimeOptions options = OnFile(dir);
    StartStoreAt(options, 3);
    ShippedGame g(options);
    Player p(g);
    std::string error;
    const std::shared_ptr<Font> font(Font::LoadDefault(&error).release());
    ASSERT_TRUE(font) << error;
    GlyphAtlas atlas(font);
    struct Seen {
        const char* style;
        const char* note;
        bool button;
    };
    auto check = [&](const std::vector<Seen>& table, const char* screen) {
        for (const Seen& s : table) {
            EXPECT_EQ(p.Note(s.style), s.note) << s.style << " on " << screen;
            EXPECT_EQ(p.Shown(std::string("PunchPanel/") + s.style + "Btn"), s.button)
                << s.style << "'s watch-ad button on " << screen;
            for (const Vec2 size : {Vec2{390, 844}, Vec2{360, 640}}) {
                g.GetScene().System<Input>().SetScreenSize(size.x, size.y);
                EXPECT_TRUE(TextFits(g.GetScene(),
                                     g.Object(std::string("PunchPanel/") + s.style + "/Unlock"),
                                     atlas))
                    << s.style << "'s note at " << size.x << "x" << size.y;
            }
            g.GetScene().System<Input>().SetScreenSize(390, 844);
        }
    };
    p.OpenPunches();
    EXPECT_FALSE(p.Shown("PunchPanel/OfferPanel")) << "the offer panel pops up only at level 3";
    check({{"Fury", "Watch ad to get", true},
           {"Robot", "From level 6", false},
           {"Zombie", "From level 9", false}},
          "the first screen");
    p.Back();
    p.PlayTheLevel();
    p.OpenPunches();
    check({{"Fury", "At next launch", false},
           {"Robot", "From level 6", false},
           {"Zombie", "From level 9", false}},
          "a later screen");
}

}  // namespace
}  // namespace rb
