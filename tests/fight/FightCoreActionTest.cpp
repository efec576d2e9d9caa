/*
 * Checks how pointer and joystick drive the player's walking and guarding flags, and how the punch
 * screen freezes and revives the player's ragdoll. ActionScene lays out a real stick and sends
 * pointer positions through the input system, so a frame must run before the flags are read.
 * PunchScene toggles a panel instead: part of its effect comes at once within SetActive, the rest
 * after a delay in scene time. Both build on the same fight rig and share its player animator and
 * animation control.
 */
#include <gtest/gtest.h>

#include <string>

#include "fight/ActionManager.hpp"
#include "fight/AnimationControl.hpp"
#include "fight/FightCoreScene.hpp"
#include "fight/PunchScreenEnable.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Joystick.hpp"
#include "platform/ui/RectLayout.hpp"

namespace rb {
namespace {

using test::FightRig;
using test::GameFixture;

struct Flags {
    bool walk, walkBack, defense;
    bool operator==(const Flags&) const = default;
};

// Lets a failed comparison print the three flags by name.
std::ostream& operator<<(std::ostream& os, const Flags& f) {
    return os << "walk " << f.walk << ", walkBack " << f.walkBack << ", defense " << f.defense;
}

// The fight with the joystick canvas: a stick in the lower middle of the screen and the action
// manager that reads it and the pointer.
struct ActionScene {
    ActionScene() {
        SceneObject& canvas = fx.CreateObject("JoystickCanvas");
        canvas.AddComponent<Canvas>();
        SceneObject& area = fx.CreateObject("Stick", &canvas);
        RectLayout& layout = area.AddComponent<RectLayout>();
        // Anchored to the middle of the bottom edge and raised by 150 units, since y grows
        // downwards. The area is 200 units wide, twice the stick's full travel of 50 to each side.
        layout.SetAnchor({0.5f, 1});
        layout.offset = {0, -150};
        layout.size = {200, 200};
        stick = &area.AddComponent<Joystick>();
        stick->radius = 50;
        actions.joystick = stick;
        actions.anim = &rig.playerAnim;
        // This frame already runs the action manager with the pointer up, which changes the flags.
        // Tests must write their own starting flags after the scene is built.
        fx.Frame();
        centre = layout.ScreenRect().Center();
        // Turns the stick's radius from layout units into screen pixels, the unit of pointer
        // positions: at 2 pixels per unit, 50 units become 100 pixels.
        reach = 50 * layout.PixelsPerUnit().x;
    }

    Input& input() { return fx.GetScene().System<Input>(); }
    Flags Read() const {
        return {rig.playerAnim.GetBool("isWalk"), rig.playerAnim.GetBool("isWalkBack"),
                rig.playerAnim.GetBool("isDefense")};
    }
    void Write(Flags f) {
        rig.playerAnim.SetBool("isWalk", f.walk);
        rig.playerAnim.SetBool("isWalkBack", f.walkBack);
        rig.playerAnim.SetBool("isDefense", f.defense);
    }

    // Members are initialised in this order, before the constructor body: the rig needs the
    // fixture, and the action manager sits on the rig's managers object. Changing the order would
    // use objects that do not exist yet.
    GameFixture fx;
    FightRig rig{fx};
    ActionManager& actions = fx.Add<ActionManager>("Actions", &rig.managers);
    Joystick* stick = nullptr;
    Vec2 centre;
    float reach = 0;
};

TEST(FightCoreActions, PointerAndStickDecideWalkingAndGuarding) {
    enum class Pointer { Up, OnCentre, OffStick, StickRight, StickLeft };
    struct Case {
        const char* name;
        Pointer pointer;
        bool inMenu;
        // The flags before the frame are chosen so that a kept flag can be told from a written
        // one.
        Flags before, after;
    };
    const Case cases[] = {
        {"released guards and stops",
         Pointer::Up,
         false,
         {true, true, false},
         {false, false, true}},
        {"released in a menu keeps the guard off",
         Pointer::Up,
         true,
         {true, true, false},
         {false, false, false}},
        {"released in a menu keeps the guard on",
         Pointer::Up,
         true,
         {false, false, true},
         {false, false, true}},
        {"held on a centred stick keeps all",
         Pointer::OnCentre,
         false,
         {true, true, true},
         {true, true, true}},
        {"held on a centred stick keeps none",
         Pointer::OnCentre,
         false,
         {false, false, false},
         {false, false, false}},
        {"held beside the stick keeps the guard",
         Pointer::OffStick,
         false,
         {false, true, true},
         {false, true, true}},
        {"stick moved right walks without guard",
         Pointer::StickRight,
         false,
         {false, true, true},
         {true, false, false}},
        {"stick moved left walks too",
         Pointer::StickLeft,
         true,
         {false, true, true},
         {true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so that no held pointer or moved stick carries over.
        ActionScene s;
        s.rig.control.isInMenu = c.inMenu;
        s.Write(c.before);
        switch (c.pointer) {
            case Pointer::Up:
                break;
            case Pointer::OnCentre:
                // A press on the exact centre gives no deflection, so the pointer is held while
                // the manager has no movement to act on.
                s.input().PointerDown(s.centre.x, s.centre.y);
                break;
            case Pointer::OffStick:
                // The same x but near the top of the screen, outside the stick's area: the pointer
                // counts as held and the stick stays at rest.
                s.input().PointerDown(s.centre.x, 100);
                break;
            case Pointer::StickRight:
                s.input().PointerDown(s.centre.x + s.reach, s.centre.y);
                break;
            case Pointer::StickLeft:
                // Half the travel to the left still sets isWalk and not isWalkBack: a movement
                // counts whatever its direction, and full deflection is not needed. This case also
                // shows that a menu does not stop it.
                s.input().PointerDown(s.centre.x - s.reach / 2, s.centre.y);
                break;
        }
        s.fx.Frame();
        EXPECT_EQ(s.Read(), c.after);
        EXPECT_EQ(s.input().PointerHeld(), c.pointer != Pointer::Up);
    }
}

TEST(FightCoreActions, ReleasingTheStickAfterWalkingGuardsAgain) {
    ActionScene s;
    // The press starts on the centre and moves out in a later frame, as a finger would drag the
    // stick.
    s.input().PointerDown(s.centre.x, s.centre.y);
    s.fx.Frame();
    s.input().PointerMove(s.centre.x + s.reach, s.centre.y);
    s.fx.Frame();
    EXPECT_EQ(s.Read(), (Flags{true, false, false}));
    // No deflection with the pointer still down keeps the last flags; only the release below
    // changes them to guarding.
    s.input().PointerMove(s.centre.x, s.centre.y);
    s.fx.Frame();
    EXPECT_EQ(s.Read(), (Flags{true, false, false})) << "back to the centre, still held";
    s.input().PointerUp(s.centre.x, s.centre.y);
    s.fx.Frame();
    EXPECT_EQ(s.Read(), (Flags{false, false, true}));
}

// The punch screen with the player's pelvis body; hidden until the test shows it.
struct PunchScene {
    PunchScene() {
        screen.SetActive(false);
        // Must be set while the panel is hidden, because showing it changes this body's
        // constraints at once.
        punch.pelvis = rig.bones[0];
        fx.Frame();
    }
    GameFixture fx;
    FightRig rig{fx};
    SceneObject& screen = fx.CreateObject("PunchPanel");
    PunchScreenEnable& punch = screen.AddComponent<PunchScreenEnable>();
};

TEST(FightCoreActions, ThePunchScreenPinsThePelvisAndBringsTheRagdollAliveAMomentLater) {
    PunchScene s;
    Animator& anim = s.rig.playerAnim;
    // Both flags are raised so that the panel's clearing of them can be seen; style three is
    // raised to show that the panel adds style one without clearing the others.
    anim.SetBool("isDefense", true);
    anim.SetBool("isFight", true);
    anim.SetBool("isStyleThree", true);

    // The checks up to the next Run hold without a frame in between: all of this happens inside
    // SetActive.
    s.screen.SetActive(true);
    EXPECT_EQ(s.punch.animControl.Get(), &s.rig.control);
    EXPECT_FALSE(anim.GetBool("isDefense"));
    EXPECT_FALSE(anim.GetBool("isFight"));
    EXPECT_TRUE(anim.GetBool("isStyleOne"));
    EXPECT_TRUE(anim.GetBool("isStyleThree")) << "the other styles are left as they are";
    EXPECT_TRUE(s.rig.control.isInMenu);
    EXPECT_EQ(s.rig.bones[0]->Constraints(), Freeze::All);
    EXPECT_FALSE(anim.Enabled());

    // The two runs bracket the delay: 0.04 s falls short of 0.05 s, and 0.04 + 0.02 = 0.06 s
    // passes it.
    s.fx.Run(0.04);
    EXPECT_FALSE(anim.Enabled()) << "still frozen before 0.05 s";
    EXPECT_TRUE(s.rig.bones[0]->IsKinematic());
    s.fx.Run(0.02);
    EXPECT_TRUE(anim.Enabled());
    EXPECT_FALSE(s.rig.bones[0]->IsKinematic());
    EXPECT_FALSE(s.rig.bones[1]->IsKinematic());
    // The pelvis is no longer kinematic here, so from now on only its constraints hold it in
    // place.
    const Vec3 pinned = s.rig.bones[0]->Position();
    s.fx.Run(0.3);
    EXPECT_LT(Vec3::Distance(s.rig.bones[0]->Position(), pinned), 1e-4f) << "the pelvis stays";
    EXPECT_LT(s.rig.bones[1]->Position().y, pinned.y - 0.1f) << "the rest of the body is live";

    // Hiding the panel swaps the full freeze for one on the X position alone, and the pelvis may
    // move along the other axes again.
    s.screen.SetActive(false);
    EXPECT_FALSE(s.rig.control.isInMenu);
    EXPECT_EQ(s.rig.bones[0]->Constraints(), Freeze::PositionX);
}

TEST(FightCoreActions, ThePunchScreenHiddenAtOnceStillWakesTheRagdoll) {
    PunchScene s;
    s.screen.SetActive(true);
    // Hidden before any time has passed, so the delayed call is still pending; 0.1 s is twice its
    // delay. When it comes it must not raise isInMenu again.
    s.screen.SetActive(false);
    s.fx.Run(0.1);
    EXPECT_TRUE(s.rig.playerAnim.Enabled()) << "the delayed call is never cancelled";
    EXPECT_FALSE(s.rig.control.isInMenu);
}

}  // namespace
}  // namespace rb
