// The shipped game in its real window under a virtual X server, played by the scripted player at
// a fixed step: the screenshots show the cards, the health bars and the result caption where
// the scene's layout puts them. The same run is replayed in this process to the frames of the
// screenshots that depend on the fight, and the expected rectangles are read from that scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "PlayWindow.hpp"
#include "PngImage.hpp"
#include "game/Bot.hpp"
#include "game/GameRuntime.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/GroupOutline.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/HitFeedback.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectLayout.hpp"
#include "platform/ui/Text.hpp"
#include "support/TempDir.hpp"

namespace rb {
namespace {

constexpr double kStep = 0.02;
constexpr const char* kLegRow = "AssemblyScreen/AssemblyCanvas/CardLine/LegLine/Row";
constexpr const char* kResult = "VictoryScreen/Result";
constexpr const char* kBars[] = {"PlayerHealth/Frame/Bar", "EnemyHealth/Frame/Bar"};

std::array<int, 3> Expected(Color c) {
    auto channel = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

int Distance(std::array<int, 3> a, std::array<int, 3> b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// How far a colour is from every blend of a and b (sum of channel differences).
int BlendDistance(std::array<int, 3> c, std::array<int, 3> a, std::array<int, 3> b) {
    int best = 1 << 30;
    for (int k = 0; k <= 16; ++k) {
        std::array<int, 3> m;
        for (int i = 0; i < 3; ++i) m[i] = a[i] + (b[i] - a[i]) * k / 16;
        best = std::min(best, Distance(c, m));
    }
    return best;
}

std::array<int, 3> Pixel(const test::PngImage& img, Vec2 p) {
    return img.At(static_cast<int>(p.x), static_cast<int>(p.y));
}

// The game as `ragbots play --bot --step` runs it, on a store holding the same values.
struct Replay {
    std::unique_ptr<GameRuntime> game;
    std::unique_ptr<Bot> bot;
    long frames = 0;

    explicit Replay(const std::string& store, std::uint64_t seed = 1) {
        RuntimeOptions options;
        options.store = store;
        options.seed = seed;
        options.useEnvironment = false;
        std::string error;
        game = GameRuntime::Create(options, &error);
        if (!game) throw std::runtime_error(error);
        bot = std::make_unique<Bot>(*game, seed);
    }
    // Runs to the end of the given frame, as the window does before it draws that frame (the
    // scripted player first acts after the first frame).
    void RunTo(long frame) {
        for (; frames < frame; ++frames) {
            if (frames > 0) bot->Step();
            game->Frame(kStep);
        }
    }
    UiRect Rect(const char* path) {
        SceneObject* o = game->GetScene().FindObject(path);
        if (!o) throw std::runtime_error(std::string("missing ") + path);
        return o->GetComponent<RectLayout>()->ScreenRect();
    }
};

TEST(GameScreenshotTest, CardsHealthBarsAndTheResultAreDrawnWhereTheLayoutPutsThem) {
    if (std::string missing = test::PlayWindowMissing(); !missing.empty()) GTEST_SKIP() << missing;
    test::TempDir dir;
    const std::string childStore = dir.File("child.db"), replayStore = dir.File("replay.db");
    // No review dialog over the first victory.
    for (const std::string& s : {childStore, replayStore}) Prefs::Open(s).WriteInt("RateUs", 1);

    const std::string log = dir.File("play.log");
    const std::map<std::string, std::string> shots = {
        {"assembly", "--shot-at 0.1:" + dir.File("assembly.png")},
        // Early in the fight, before the first blow lands (a struck bar pulses).
        {"fight", "--shot-when JoystickCanv+0.3:" + dir.File("fight.png")},
        {"result", "--shot-when VictoryScreen/Get+0.5:" + dir.File("result.png")}};
    std::string command =
        test::PlayUnderXvfb() + " --store " + childStore + " --bot --step 0.02 --quit-at 60";
    for (const auto& [name, option] : shots) command += " " + option;
    ASSERT_TRUE(test::Succeeds(command + " >" + log + " 2>&1")) << test::ReadFileBytes(log);

    // "ragbots play: screenshot FILE (390x844) at T s": the frame of each picture.
    std::map<std::string, long> frameOf;
    const std::string out = test::ReadFileBytes(log);
    const std::regex line(R"(screenshot \S*/(\w+)\.png \(390x844\) at ([0-9.]+) s)");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator();
         ++it)
        frameOf[(*it)[1]] = std::lround(std::stod((*it)[2]) / kStep);
    ASSERT_EQ(frameOf.size(), 3u) << out;
    ASSERT_LT(frameOf["assembly"], frameOf["fight"]);
    ASSERT_LT(frameOf["fight"], frameOf["result"]);

    Replay replay(replayStore);
    std::map<std::string, test::PngImage> img;
    for (const auto& [name, option] : shots) {
        img[name] = test::PngImage::Load(dir.File(name + ".png"));
        ASSERT_EQ(img[name].width, 390) << name;
        ASSERT_EQ(img[name].height, 844) << name;
        // Not blank: a picture of a game, not of one colour.
        std::set<std::array<int, 3>> colours;
        for (int y = 0; y < 844; y += 4)
            for (int x = 0; x < 390; x += 4) colours.insert(img[name].At(x, y));
        EXPECT_GT(colours.size(), 100u) << name;
    }

    // The assembly screen: each card of the shown row in its rectangle, in its own colour as its
    // button tints it.
    replay.RunTo(frameOf["assembly"]);
    SceneObject* row = replay.game->GetScene().FindObject(kLegRow);
    ASSERT_TRUE(row && row->ActiveInHierarchy()) << "the arm is fitted, the legs are offered";
    int cards = 0;
    for (SceneObject* card : row->GetTransform().Children()) {
        if (!card->ActiveInHierarchy()) continue;
        ++cards;
        const UiRect r = card->GetComponent<RectLayout>()->ScreenRect();
        Color c = card->GetComponent<Image>()->GetColor();
        if (const Button* b = card->GetComponent<Button>()) {
            const Color t = b->Tint();
            c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
        }
        // A point at the top of the card, above its icon, clear of its rounded corners and of
        // the "new" badge on its left; just outside its left edge the panel behind it shows, and
        // a locked card's faded colour is laid over that panel.
        const Vec2 p{r.x + r.width * 0.75f, r.y + 8};
        const std::array<int, 3> behind =
            img["assembly"].At(static_cast<int>(r.x) - 4, static_cast<int>(p.y));
        std::array<int, 3> want = Expected(c);
        for (int k = 0; k < 3; ++k)
            want[k] = static_cast<int>(std::lround(want[k] * c.a + behind[k] * (1 - c.a)));
        EXPECT_LE(Distance(Pixel(img["assembly"], p), want), 12) << card->Name();
        EXPECT_GT(Distance(behind, Expected(c)), 30) << card->Name();
    }
    EXPECT_EQ(cards, 3);

    // The fight: both health bars float above their robots, filled from the left in their
    // colours.
    replay.RunTo(frameOf["fight"]);
    Scene& scene = replay.game->GetScene();
    Camera* camera = Camera::Main(scene);
    ASSERT_NE(camera, nullptr);
    for (const char* path : kBars) {
        // The panel (the bar's frame) sits where the camera sees its object, its rectangle laid
        // round that point in the units of a 390 x 844 canvas (one pixel each here); the bar is
        // laid out inside it by the usual rules.
        SceneObject* bar = scene.FindObject(path);
        ASSERT_NE(bar, nullptr) << path;
        SceneObject* panel = bar->Parent();
        const RectLayout* pl = panel->GetComponent<RectLayout>();
        ASSERT_NE(pl, nullptr) << path;
        Vec3 at = camera->ProjectToScreen(panel->GetTransform().Position(), {390, 844});
        ASSERT_GT(at.z, 0) << path << " is in front of the camera";
        // A point above the screen waits at its top edge, and the panel stays within its sides.
        at.y = std::max(at.y, 0.0f);
        RectLayout::Frame frame;
        frame.origin = {at.x + pl->offset.x, at.y + pl->offset.y};
        frame.local = {-pl->pivot.x * pl->size.x, -pl->pivot.y * pl->size.y, pl->size.x,
                       pl->size.y};
        frame.origin.x -= std::min(0.0f, frame.origin.x + frame.local.x);
        frame.origin.x -= std::max(0.0f, frame.origin.x + frame.local.x + pl->size.x - 390);
        const UiRect r = RectLayout::ChildFrame(frame, *bar).ScreenRect();
        ASSERT_GT(r.x, 0) << path;
        ASSERT_LT(r.x + r.width, 390) << path;
        const Image* image = bar->GetComponent<Image>();
        ASSERT_EQ(image->PulseAt(scene.GetClock().Time()), 0) << path << " is not pulsing";
        const Color c = image->GetColor();
        const Vec2 p{r.x + 3, r.y + r.height / 2};
        EXPECT_LE(Distance(Pixel(img["fight"], p), Expected(c)), 12) << path;
        const Vec2 above{r.x + 3, r.y - 12};
        EXPECT_GT(Distance(Pixel(img["fight"], above), Expected(c)), 60) << path;
    }

    // The end screen (a victory: its get button is what the picture waited for): the result
    // caption's glyphs inside its rectangle, none in the same band above it. The caption's
    // place does not depend on the fight, so the replay need not play it to its end.
    Text* result = scene.FindObject(kResult)->GetComponent<Text>();
    const UiRect r = replay.Rect(kResult);
    const std::array<int, 3> ink = Expected(result->GetColor());
    int inside = 0, above = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
            if (Distance(img["result"].At(x, y), ink) <= 30) ++inside;
            if (Distance(img["result"].At(x, y - static_cast<int>(r.height)), ink) <= 30) ++above;
        }
    EXPECT_GT(inside, 40);
    EXPECT_LT(above, inside / 4);

    // The confetti flies behind the get button: inside the button (clear of its rounded
    // corners) every pixel is the button's colour, its label's, or a blend of the two.
    const UiRect get = replay.Rect("VictoryScreen/Get");
    SceneObject* getObject = scene.FindObject("VictoryScreen/Get");
    Color face = getObject->GetComponent<Image>()->GetColor();
    if (const Button* b = getObject->GetComponent<Button>()) {
        const Color t = b->Tint();
        face = {face.r * t.r, face.g * t.g, face.b * t.b, 1};
    }
    const Color label =
        scene.FindObject("VictoryScreen/Get/Label")->GetComponent<Text>()->GetColor();
    int foreign = 0;
    for (int y = static_cast<int>(get.y) + 14; y < static_cast<int>(get.Bottom()) - 14; ++y)
        for (int x = static_cast<int>(get.x) + 14; x < static_cast<int>(get.Right()) - 14; ++x)
            if (BlendDistance(img["result"].At(x, y), Expected(face), Expected(label)) > 30)
                ++foreign;
    EXPECT_LE(foreign, 4) << "pixels of another colour over the get button";

    // Nor does it fly over the white card: between and beside what the card holds, from its top
    // down to the unlocked item, the card is its own colour. (The content's places do not
    // depend on the game, so the rectangles of every item it may hold are kept clear.)
    const UiRect card = replay.Rect("VictoryScreen/Card");
    const std::array<int, 3> paper =
        Expected(scene.FindObject("VictoryScreen/Card")->GetComponent<Image>()->GetColor());
    std::vector<UiRect> held;
    float itemBottom = 0;
    for (const char* path :
         {"VictoryScreen/Result", "VictoryScreen/WinEmoji", "VictoryScreen/YouUnlock",
          "VictoryScreen/Win0", "VictoryScreen/Win1", "VictoryScreen/Win2", "VictoryScreen/Win3"}) {
        const UiRect r = replay.Rect(path);
        held.push_back({r.x - 4, r.y - 4, r.width + 8, r.height + 8});
        itemBottom = std::max(itemBottom, r.Bottom());
    }
    int blank = 0, stained = 0;
    for (int y = static_cast<int>(card.y) + 14; y < static_cast<int>(itemBottom); ++y)
        for (int x = static_cast<int>(card.x) + 14; x < static_cast<int>(card.Right()) - 14; ++x) {
            const bool inContent = std::any_of(held.begin(), held.end(), [&](const UiRect& r) {
                return x >= r.x && x < r.Right() && y >= r.y && y < r.Bottom();
            });
            if (inContent) continue;
            ++blank;
            if (Distance(img["result"].At(x, y), paper) > 30) ++stained;
        }
    EXPECT_GT(blank, 20000) << "the card has room round what it holds";
    EXPECT_LE(stained, 4) << "pixels of another colour on the card";
}

// From three seconds into the scripted player's first fight, the robots chest to chest. Where
// they overlap on the screen a person still tells them apart, and sees whose weapon is whose:
// each robot's edge is drawn in its own team's colour round the robot, and the player's fitted
// weapon shows with the player's edge.
TEST(GameScreenshotTest, InTheClinchEachRobotAndThePlayersWeaponShowTheirTeamsEdge) {
    if (std::string missing = test::PlayWindowMissing(); !missing.empty()) GTEST_SKIP() << missing;
    test::TempDir dir;
    const std::string childStore = dir.File("child.db"), replayStore = dir.File("replay.db");
    for (const std::string& s : {childStore, replayStore}) Prefs::Open(s).WriteInt("RateUs", 1);
    Replay replay(replayStore);
    Scene& scene = replay.game->GetScene();
    SceneObject* stick = scene.FindObject("JoystickCanv");
    ASSERT_NE(stick, nullptr);
    while (!stick->ActiveInHierarchy() && replay.frames < 2000) replay.RunTo(replay.frames + 1);
    ASSERT_TRUE(stick->ActiveInHierarchy()) << "the fight did not start";
    const auto pelvisZ = [&](const char* robot) {
        return scene.FindObject(std::string(robot) + "/Body/Balance/Pelvis")
            ->GetTransform()
            .Position()
            .z;
    };
    const auto apart = [&] { return std::fabs(pelvisZ("PlayerRobot") - pelvisZ("EnemyRobot")); };
    // From three seconds in, the first frame the two stand chest to chest.
    replay.RunTo(replay.frames + 150);
    const long fightStart = replay.frames - 150;
    while (apart() > 1.2f && replay.frames < fightStart + 1500) replay.RunTo(replay.frames + 1);
    const long frame = replay.frames;
    ASSERT_LE(apart(), 1.2f) << "a clinch within half a minute";

    const Camera* camera = Camera::Main(scene);
    ASSERT_NE(camera, nullptr);
    const auto onScreen = [&](Vec3 world) { return camera->ProjectToScreen(world, {390, 844}); };
    // The screen box round both robots' parts, and the places of the player's weapon parts.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    std::map<std::string, std::array<int, 3>> edge;
    for (const char* robot : {"PlayerRobot", "EnemyRobot"}) {
        SceneObject* o = scene.FindObject(robot);
        ASSERT_NE(o, nullptr);
        const GroupOutline* outline = o->GetComponent<GroupOutline>();
        ASSERT_NE(outline, nullptr) << robot;
        edge[robot] = Expected(outline->color);
        for (MeshRenderer* mr : o->GetComponentsInChildren<MeshRenderer>()) {
            if (!mr->IsActiveAndEnabled()) continue;
            const Vec3 p = onScreen(mr->GetTransform().Position());
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
    }
    std::vector<Vec3> weapon;
    const std::string arm = "PlayerRobot/Body/Balance/Pelvis/Spine/";
    for (const std::string& slot : {arm + "UpperArm.L/LowerArm.L/Hand.L/ArmSlot.L",
                                    arm + "UpperArm.R/LowerArm.R/Hand.R/ArmSlot.R"})
        for (SceneObject* fitted : scene.FindObject(slot)->GetTransform().Children())
            if (fitted->ActiveInHierarchy())
                for (MeshRenderer* mr : fitted->GetComponentsInChildren<MeshRenderer>())
                    if (mr->IsActiveAndEnabled())
                        weapon.push_back(onScreen(mr->GetTransform().Position()));
    ASSERT_FALSE(weapon.empty()) << "the scripted player fits a weapon first";

    const std::string log = dir.File("play.log");
    ASSERT_TRUE(test::Succeeds(test::PlayUnderXvfb() + " --store " + childStore +
                               " --bot --step 0.02 --shot-at " +
                               std::to_string((static_cast<double>(frame) - 0.5) * kStep) + ":" +
                               dir.File("clinch.png") + " >" + log + " 2>&1"))
        << test::ReadFileBytes(log);
    const test::PngImage img = test::PngImage::Load(dir.File("clinch.png"));
    const auto count = [&](const std::array<int, 3>& colour, float cx0, float cy0, float cx1,
                           float cy1) {
        int n = 0;
        for (int y = std::max(0, static_cast<int>(cy0)); y < std::min(img.height, int(cy1)); ++y)
            for (int x = std::max(0, static_cast<int>(cx0)); x < std::min(img.width, int(cx1)); ++x)
                if (Distance(img.At(x, y), colour) <= 30) ++n;
        return n;
    };
    // Parts' centres lie inside the robots' outlines: the box is widened by a part's size.
    for (const auto& [robot, colour] : edge)
        EXPECT_GE(count(colour, x0 - 40, y0 - 40, x1 + 40, y1 + 40), 400)
            << robot << "'s edge round the pair (" << x0 << ", " << y0 << ")-(" << x1 << ", " << y1
            << ") at frame " << frame;
    int weaponEdge = 0;
    for (const Vec3& w : weapon)
        weaponEdge = std::max(weaponEdge,
                              count(edge["PlayerRobot"], w.x - 25, w.y - 25, w.x + 25, w.y + 25));
    EXPECT_GE(weaponEdge, 15) << "the player's weapon drawn with the player's edge";
}

// The first counted hit of the scripted player's first fight that the camera sees (no solid part
// of a robot between the camera and the contact): the replay finds its frame and contact point,
// the window draws that frame and the one before it. The sparks are the hit's own: their colour
// gathers round the point where the camera sees the contact, and was not there a frame earlier.
TEST(GameScreenshotTest, SparksFlyFromTheContactPointOfACountedHit) {
    // A run whose first fight has a counted hit in the camera's sight (the window's bot waits on
    // the end screens, so later fights are not at the replay's frames). Every change to the
    // robots or the fight clips re-rolls the fights; with the current ones seeds 1 and 6 have
    // none that the test can use in their first fight with the scripted player acting from the
    // second frame on, and seed 4 has.
    constexpr std::uint64_t kSparkSeed = 4;
    if (std::string missing = test::PlayWindowMissing(); !missing.empty()) GTEST_SKIP() << missing;
    test::TempDir dir;
    const std::string childStore = dir.File("child.db"), replayStore = dir.File("replay.db");
    for (const std::string& s : {childStore, replayStore}) Prefs::Open(s).WriteInt("RateUs", 1);

    Replay replay(replayStore, kSparkSeed);
    Scene& scene = replay.game->GetScene();
    auto inSight = [&](Vec3 point) {
        const Camera* seeing = Camera::Main(scene);
        if (!seeing) return false;
        const Vec3 eye = seeing->Owner().GetTransform().Position();
        const float far = Vec3::Distance(eye, point);
        const auto first = scene.System<PhysicsWorld>().Raycast(eye, point - eye, far, false);
        return !first || first->distance > far - 0.05f;
    };
    const HitFeedback::Hit* hit = nullptr;
    while (!hit && replay.frames < 3000) {
        const double before = scene.GetClock().Time();
        replay.RunTo(replay.frames + 1);
        for (HitFeedback* f : scene.FindAll<HitFeedback>())
            for (const HitFeedback::Hit& h : f->Shown())
                if (!hit && h.time > before && inSight(h.point)) hit = &h;
    }
    ASSERT_NE(hit, nullptr) << "no counted hit in sight in the first minute of play";
    const long frame = replay.frames;
    Camera* camera = Camera::Main(scene);
    ASSERT_NE(camera, nullptr);
    const Vec3 at = camera->ProjectToScreen(hit->point, {390, 844});
    ASSERT_GT(at.z, 0);
    ASSERT_TRUE(at.x > 0 && at.x < 390 && at.y > 0 && at.y < 844) << at.x << ", " << at.y;
    const ParticleSystem* sparks = scene.FindObject("HitSparks")->GetComponent<ParticleSystem>();
    const std::array<int, 3> spark = Expected(sparks->color);

    const std::string log = dir.File("play.log");
    const std::string options =
        "--shot-at " + std::to_string((static_cast<double>(frame) - 1.5) * kStep) + ":" +
        dir.File("before.png") + " --shot-at " +
        std::to_string((static_cast<double>(frame) - 0.5) * kStep) + ":" + dir.File("hit.png");
    ASSERT_TRUE(test::Succeeds(test::PlayUnderXvfb() + " --store " + childStore + " --seed " +
                               std::to_string(kSparkSeed) + " --bot --step 0.02 " + options + " >" +
                               log + " 2>&1"))
        << test::ReadFileBytes(log);

    auto sparkPixels = [&](const test::PngImage& img) {
        int n = 0;
        for (int y = static_cast<int>(at.y) - 40; y <= static_cast<int>(at.y) + 40; ++y)
            for (int x = static_cast<int>(at.x) - 40; x <= static_cast<int>(at.x) + 40; ++x)
                if (x >= 0 && y >= 0 && x < img.width && y < img.height &&
                    Distance(img.At(x, y), spark) <= 45)
                    ++n;
        return n;
    };
    const int before = sparkPixels(test::PngImage::Load(dir.File("before.png")));
    const int after = sparkPixels(test::PngImage::Load(dir.File("hit.png")));
    EXPECT_GE(after, 30) << "sparks round (" << at.x << ", " << at.y << ") at frame " << frame;
    EXPECT_LT(before, after / 4) << "spark-coloured pixels were there before the hit";
}

}  // namespace
}  // namespace rb
