#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/TrailRenderer.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

// Moves its object along x by a fixed step every frame.
class Driver : public Component {
public:
    float step = 1.0f;
    void FrameStep() override { Owner().Translate({step, 0.0f, 0.0f}, true); }
};

class TrailRendererTest : public ::testing::Test {
protected:
    Engine engine{std::make_unique<FixedClock>(0.1)};
    SceneObject& car = SceneObject::Create("car");
    Driver& driver = car.AddComponent<Driver>();
    TrailRenderer& trail = car.AddComponent<TrailRenderer>();
};

TEST_F(TrailRendererTest, AddsAPointOnceTheObjectHasMovedFarEnoughAndDropsPointsPastTheirTime) {
    trail.minVertexDistance = 1.5f;
    trail.time = 0.45f;
    engine.RunFrames(4);  // at x = 1, 2, 3, 4: points at 1 and 3
    EXPECT_EQ(trail.Points(), (std::vector<Vec3>{{1, 0, 0}, {3, 0, 0}}));
    engine.RunFrames(2);  // the point made at 0.1 s is gone by 0.6 s
    EXPECT_EQ(trail.Points(), (std::vector<Vec3>{{3, 0, 0}, {5, 0, 0}}));
}

TEST_F(TrailRendererTest, StopsAddingWhileNotEmittingAndStartsAfreshWhenCleared) {
    engine.RunFrames(2);
    trail.emitting = false;
    engine.RunFrames(3);
    EXPECT_EQ(trail.PointCount(), 2u);
    trail.Clear();
    trail.emitting = true;
    engine.Tick();
    EXPECT_EQ(trail.Points(), (std::vector<Vec3>{{6, 0, 0}}));
}

}  // namespace
}  // namespace engine
