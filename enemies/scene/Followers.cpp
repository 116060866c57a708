/*
 * Moves objects after others in two ways. MoveRecorder appends its object's positions to a list,
 * and MoveRecorderFollower takes them off the front, so the list is a queue the two share.
 * FollowerScript needs no record and sets its position from its target in the late frame step.
 */
#include "enemies/scene/Followers.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"

namespace {

// Closer than this, two positions are the same.
constexpr float kSamePositionSquared = 1e-10f;

// Compares squares to save the root: 1e-10 stands for a distance of 0.00001 units.
bool SamePosition(const engine::Vec3& a, const engine::Vec3& b) {
    return engine::SqrMagnitude(a - b) < kSamePositionSquared;
}

}  // namespace

void MoveRecorder::FrameStep() {
    AddToPositions();
}

void MoveRecorder::AddToPositions() {
    const engine::Vec3 position = Owner().Position();
    // LastPosition starts at a far-off point, so the first frame normally records the starting
    // position too.
    Moving = !SamePosition(position, LastPosition);
    if (Moving) {
        movementPositions.push_back(position);
    }
    LastPosition = position;
}

void MoveRecorderFollower::StartStep() {
    // Squared once to match the squared distance in FrameStep: 3 units become 9. Later changes to
    // ActualDistance have no effect.
    MinDistance = ActualDistance * ActualDistance;
}

// Measures the distance to the recorder itself, not to the next point. Each point is removed once
// used, so two followers of one recorder would share out its trail.
void MoveRecorderFollower::FrameStep() {
    MoveRecorder* recorder = TargetRecorder.Get();
    if (recorder == nullptr || recorder->movementPositions.empty() ||
        engine::SqrMagnitude(recorder->Owner().Position() - Owner().Position()) <= MinDistance) {
        return;
    }
    Owner().SetPosition(recorder->movementPositions.front());
    recorder->movementPositions.erase(recorder->movementPositions.begin());
}

void FollowerScript::WakeStep() {
    if (SamePosition(offSet, engine::Vec3{0.0f})) {
        offSet = Owner().LocalPosition();
    }
}

void FollowerScript::LateFrameStep() {
    const engine::SceneObject* followed = toFollow.Get();
    if (followed == nullptr) {
        return;
    }
    // The offset is added along the world axes, so turning the target does not swing the follower
    // around it.
    const engine::Vec3 wanted = followed->Position() + offSet;
    // Smoothing closes a fixed share of the gap a frame, whatever the frame's length: at 0.1 a gap
    // of 10 shrinks to 9, then 8.1. The clamp keeps a speed above 1 from overshooting.
    Owner().SetPosition(smooth ? engine::Lerp(Owner().Position(), wanted, std::clamp(smoothSpeed, 0.0f, 1.0f))
                               : wanted);
}

void MoveRecorder::Describe(engine::TypeBuilder<MoveRecorder>& type) {
    type.Field("movementPositions", &MoveRecorder::movementPositions);
}

void MoveRecorderFollower::Describe(engine::TypeBuilder<MoveRecorderFollower>& type) {
    type.Field("TargetRecorder", &MoveRecorderFollower::TargetRecorder)
        .Field("Following", &MoveRecorderFollower::Following)
        .Field("ActualDistance", &MoveRecorderFollower::ActualDistance);
}

void FollowerScript::Describe(engine::TypeBuilder<FollowerScript>& type) {
    type.Field("toFollow", &FollowerScript::toFollow)
        .Field("offSet", &FollowerScript::offSet)
        .Field("smooth", &FollowerScript::smooth)
        .Field("smoothSpeed", &FollowerScript::smoothSpeed);
}
