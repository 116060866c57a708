#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>

#include "engine/content/Content.h"
#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/physics/PhysicsContent.h"
#include "engine/tests/physics/PhysicsLayout.h"

namespace engine::testing {
namespace {

// The game pack's test arena, built from content: ground, a slope and walls.
class ArenaFromContent : public ::testing::Test {
protected:
    ArenaFromContent() {
        RegisterPhysicsContent(registry);
        content = Content::Load(std::filesystem::path(BRACKWYN_SOURCE_DIR) / "content", registry, errors,
                                LoadOptions{{"templates/Arenas"}});
        if (content != nullptr) {
            content->Settings().ApplyTo(engine);
            Instantiate(*content->FindTemplate("Arenas/TestArena"));
        }
    }

    std::optional<RaycastHit> Down(const Vec3& from, const char* layer) {
        return PhysicsWorld::Get().Raycast(from, {0, -1, 0}, 100, engine.Layers().Mask({layer}));
    }

    TypeRegistry registry;
    std::vector<ContentError> errors;
    std::unique_ptr<Content> content;
    Engine engine;
};

TEST_F(ArenaFromContent, CollidersTakeTheirFieldsAndLayers) {
    ASSERT_NE(content, nullptr) << (errors.empty() ? "" : errors.front().ToString());
    const std::optional<RaycastHit> ground = Down({0, 5, 0}, "Ground");
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->Object().Name(), "Ground");
    EXPECT_NEAR(ground->distance, 5.0f, 1e-3f);

    const std::optional<RaycastHit> slope = Down({120, 20, 0}, "Ground");
    ASSERT_TRUE(slope);
    EXPECT_EQ(slope->Object().Name(), "Slope");
    const float tilt = 20.0f * Deg2Rad;
    EXPECT_NEAR(glm::distance(slope->normal, Vec3{-std::sin(tilt), std::cos(tilt), 0}), 0.0f, 1e-3f);

    const std::optional<RaycastHit> wall =
        PhysicsWorld::Get().Raycast({0, 1, 0}, {0, 0, 1}, 500, engine.Layers().Mask({"Obstacle"}));
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->Object().Name(), "NorthWall");
    EXPECT_NEAR(wall->distance, 189.5f, 1e-3f);
    EXPECT_FALSE(Down({0, 5, 0}, "Obstacle"));
}

}  // namespace
}  // namespace engine::testing
