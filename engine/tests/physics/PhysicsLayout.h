#pragma once
// Building blocks of the physics tests: an engine stepping physics once a frame, named layers, and
// objects carrying colliders and bodies.

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine::testing {

inline constexpr double kStep = 0.02;  // the engine's fixed step: one physics step a frame
inline constexpr int kGround = 8;
inline constexpr int kObstacle = 9;
inline constexpr int kEnemy = 10;

inline LayerMask MaskOf(int layer) {
    return LayerMask{1} << layer;
}

// One physics step a frame.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() : engine_(std::make_unique<FixedClock>(kStep)) {
        engine_.Layers().SetName(kGround, "Ground");
        engine_.Layers().SetName(kObstacle, "Obstacle");
        engine_.Layers().SetName(kEnemy, "Enemy");
    }

    PhysicsWorld& World() { return PhysicsWorld::Get(); }

    // At `position` in the world, or under `parent` at that local position.
    static SceneObject& Place(const std::string& name, const Vec3& position, int layer = 0,
                              SceneObject* parent = nullptr) {
        SceneObject& object = SceneObject::Create(name, parent);
        object.SetLayer(layer);
        object.SetLocalPosition(position);
        return object;
    }
    static BoxCollider& Box(SceneObject& object, const Vec3& size) {
        BoxCollider& box = object.AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }
    static SphereCollider& Sphere(SceneObject& object, float radius, bool trigger = false) {
        SphereCollider& sphere = object.AddComponent<SphereCollider>();
        sphere.SetRadius(radius);
        sphere.SetTrigger(trigger);
        return sphere;
    }
    static RigidBody& Body(SceneObject& object, bool gravity = true) {
        RigidBody& body = object.AddComponent<RigidBody>();
        body.SetUseGravity(gravity);
        return body;
    }
    // A ground slab whose top face is at height 0.
    static SceneObject& Ground(float size = 40.0f) {
        SceneObject& ground = Place("Ground", {0.0f, -0.5f, 0.0f}, kGround);
        Box(ground, {size, 1.0f, size});
        return ground;
    }

    Engine engine_;
};

}  // namespace engine::testing
