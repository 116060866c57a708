#pragma once
// Components that make one scene object trail another: a recorder of where its object has been, a
// follower that walks that record once it falls too far behind, and a plain follower that keeps an
// offset from its target (the versus mode's power-up roulette hovers over a car with it).

#include <vector>

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

// Records each new position of its object.
class MoveRecorder : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<MoveRecorder>& type);

    std::vector<engine::Vec3> movementPositions;  // the trail, oldest first
    engine::Vec3 LastPosition{999.0f, 999.0f, 999.0f};
    bool Moving = false;  // it moved in the last frame

    void FrameStep() override;
    void AddToPositions();
};

// Steps along a recorder's trail, one recorded position a frame, while farther from the recorder
// than ActualDistance.
class MoveRecorderFollower : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<MoveRecorderFollower>& type);

    engine::Ref<MoveRecorder> TargetRecorder;
    bool Following = false;
    float MinDistance = 0.0f;     // ActualDistance squared, taken at its first frame
    float ActualDistance = 0.0f;  // units

    void StartStep() override;
    void FrameStep() override;
};

// Keeps its object at an offset from the object it follows, at once or by a fraction a late frame.
class FollowerScript : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<FollowerScript>& type);

    engine::Ref<engine::SceneObject> toFollow;
    engine::Vec3 offSet{0.0f};  // none set: its own local position when it wakes
    bool smooth = false;
    float smoothSpeed = 0.0f;  // fraction of the way a late frame

    void WakeStep() override;
    void LateFrameStep() override;
};
