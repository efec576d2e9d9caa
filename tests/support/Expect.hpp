#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/Math.hpp"
#include "platform/core/SceneObject.hpp"

namespace rb::test {

/// Each coordinate of a within tol of b's.
inline void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

/// The object's world position is exactly p (placements copy positions, they do not compute).
inline void ExpectAt(const SceneObject& o, Vec3 p) {
    SCOPED_TRACE(o.Name());
    const Vec3 at = o.GetTransform().Position();
    EXPECT_FLOAT_EQ(at.x, p.x);
    EXPECT_FLOAT_EQ(at.y, p.y);
    EXPECT_FLOAT_EQ(at.z, p.z);
}

/// A path as messages quote it: 'path'.
inline std::string Quoted(const std::filesystem::path& p) {
    return "'" + p.string() + "'";
}

/// The player's pelvis in the shipped scene.
inline constexpr const char* kPlayerPelvis = "PlayerRobot/Body/Balance/Pelvis";
/// The enemy's pelvis in the shipped scene.
inline constexpr const char* kEnemyPelvis = "EnemyRobot/Body/Balance/Pelvis";

}  // namespace rb::test
