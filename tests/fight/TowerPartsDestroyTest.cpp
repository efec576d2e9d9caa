#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "fight/PartsDestroy.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Image.hpp"
#include "support/GameFixture.hpp"

namespace rb {
namespace {

using test::GameFixture;

// A demolition with both robots' parts listed, a full progress image, a barrel and a hidden win
// object; the sequence's object is shown at time 0.
class Demolition {
  public:
    Demolition(int enemyParts, int playerParts) {
        camera = &fx.CreateObject("MainCamera");
        camera->AddComponent<Camera>();
        SceneObject& enemyRobot = fx.CreateObject("EnemyRobot");
        SceneObject& playerRobot = fx.CreateObject("PlayerRobot");
        barrel = &fx.CreateObject("Barrel");
        win = &fx.CreateObject("Win");
        win->SetActive(false);
        image = &fx.Add<Image>("Progress");

        SceneObject& holder = fx.CreateObject("Demolition");
        holder.SetActive(false);
        sequence = &holder.AddComponent<PartsDestroy>();
        for (int i = 0; i < enemyParts; ++i)
            sequence->enemy.emplace_back(&Part(enemyRobot, "EnemyPart", i));
        for (int i = 0; i < playerParts; ++i)
            sequence->myBot.emplace_back(&Part(playerRobot, "PlayerPart", i));
        sequence->barrel = barrel;
        sequence->img = image;
        sequence->win = win;
        fx.GetScene().Awaken();
        holder.SetActive(true);
    }

    // Runs until `seconds` of game time have passed since the sequence began.
    void RunTo(double seconds) {
        fx.Run(seconds - elapsed_);
        elapsed_ = seconds;
    }

    // How many of list's parts have been let go so far, checking each one is either still on
    // its robot without a body or on the camera with one.
    std::size_t Dropped(const std::vector<Ref<SceneObject>>& list) const {
        std::size_t dropped = 0;
        for (const Ref<SceneObject>& part : list) {
            const bool gone = part->Parent() == camera;
            EXPECT_EQ(part->GetComponent<Rigidbody>() != nullptr, gone) << part->Name();
            if (gone) ++dropped;
        }
        return dropped;
    }

    GameFixture fx;
    SceneObject* camera = nullptr;
    SceneObject* barrel = nullptr;
    SceneObject* win = nullptr;
    Image* image = nullptr;
    PartsDestroy* sequence = nullptr;

  private:
    SceneObject& Part(SceneObject& robot, const std::string& name, int i) {
        SceneObject& part = fx.CreateObject(name + std::to_string(i), &robot);
        part.GetTransform().SetPosition({static_cast<float>(i), 1, 0});
        return part;
    }
    double elapsed_ = 0;
};

struct Moment {
    double time;
    std::size_t enemyDropped, playerDropped;
    float fill;
    float barrelScale;
    bool win;
};

TEST(PartsDestroy, DropsEnemyPartsEveryTwoSecondsAndPlayerPartsEveryFour) {
    Demolition d(/*enemyParts=*/7, /*playerParts=*/2);
    // The barrel grows to half size in 0.5 s at the first enemy part, shrinks away from 1 s
    // later, and does not pop again at later parts. The image is empty after the sixth part.
    const Moment moments[] = {
        {1.9, 0, 0, 1.0f, 1.0f, false},   {2.6, 1, 0, 0.82f, 0.5f, false},
        {3.6, 1, 0, 0.82f, 0.0f, false},  {4.6, 2, 1, 0.64f, 0.0f, false},
        {6.1, 3, 1, 0.46f, 0.0f, false},  {8.1, 4, 2, 0.28f, 0.0f, false},
        {10.1, 5, 2, 0.10f, 0.0f, false}, {12.1, 6, 2, 0.0f, 0.0f, false},
        {14.1, 7, 2, 0.0f, 0.0f, false},  {15.9, 7, 2, 0.0f, 0.0f, false},
        {16.1, 7, 2, 0.0f, 0.0f, true},
    };
    for (const Moment& m : moments) {
        d.RunTo(m.time);
        SCOPED_TRACE("at " + std::to_string(m.time) + " s");
        EXPECT_EQ(d.Dropped(d.sequence->enemy), m.enemyDropped);
        EXPECT_EQ(d.Dropped(d.sequence->myBot), m.playerDropped);
        EXPECT_NEAR(d.image->FillAmount(), m.fill, 1e-5f);
        EXPECT_NEAR(d.barrel->GetTransform().LocalScale().x, m.barrelScale, 1e-4f);
        EXPECT_EQ(d.win->ActiveSelf(), m.win);
    }
}

TEST(PartsDestroy, ShowsTheWinObjectOnceTheEnemyListIsUsedUpAndKeepsShowingIt) {
    Demolition d(/*enemyParts=*/3, /*playerParts=*/0);
    d.RunTo(7.9);
    EXPECT_EQ(d.Dropped(d.sequence->enemy), 3u);
    EXPECT_FALSE(d.win->ActiveSelf());

    d.RunTo(8.1);
    EXPECT_TRUE(d.win->ActiveSelf());
    d.win->SetActive(false);
    d.RunTo(8.2);
    EXPECT_TRUE(d.win->ActiveSelf()) << "shown again every frame";
}

}  // namespace
}  // namespace rb
