#include "engine/ai/LimbChain.h"

#include <cmath>

#include "engine/content/TypeRegistry.h"

namespace engine {
namespace {

// Keeps the limb a hair short of straight and of folded, where the bend direction is undefined.
constexpr float kSlack = 1e-4f;

// A unit vector square to `axis`, toward `hint` where the hint allows.
Vec3 SquareTo(const Vec3& axis, const Vec3& hint) {
    Vec3 side = Normalize(hint - axis * glm::dot(hint, axis));
    if (SqrMagnitude(side) > 0.0f) {
        return side;
    }
    side = Normalize(glm::cross(axis, axis::Right));
    return SqrMagnitude(side) > 0.0f ? side : Normalize(glm::cross(axis, axis::Forward));
}

// Turns `joint` in the world so that the direction from it to `from` points at `to`.
void Aim(SceneObject& joint, const Vec3& from, const Vec3& to) {
    const Vec3 origin = joint.Position();
    const Vec3 now = Normalize(from - origin);
    const Vec3 wanted = Normalize(to - origin);
    if (SqrMagnitude(now) == 0.0f || SqrMagnitude(wanted) == 0.0f) {
        return;
    }
    joint.SetRotation(FromToRotation(now, wanted) * joint.Rotation());
}

}  // namespace

void LimbChain::Solve() {
    SceneObject* knee = middle.Get();
    SceneObject* end = tip.Get();
    const SceneObject* goal = target.Get();
    if (knee == nullptr || end == nullptr || goal == nullptr) {
        return;
    }
    const Vec3 root = Owner().Position();
    const float upper = Distance(root, knee->Position());
    const float lower = Distance(knee->Position(), end->Position());
    const Vec3 toGoal = goal->Position() - root;
    const Vec3 reach = Normalize(toGoal);
    if (upper == 0.0f || lower == 0.0f || SqrMagnitude(reach) == 0.0f) {
        return;
    }
    const float span = Clamp(Magnitude(toGoal), std::abs(upper - lower) + kSlack, upper + lower - kSlack);
    const Vec3 bendHint = (pole ? pole->Position() : knee->Position()) - root;
    const Vec3 bend = SquareTo(reach, bendHint);

    // The triangle of the two bones and the span: the angle at the upper joint by the law of cosines.
    const float cosine =
        Clamp((upper * upper + span * span - lower * lower) / (2.0f * upper * span), -1.0f, 1.0f);
    const float sine = std::sqrt(1.0f - cosine * cosine);
    const Vec3 kneeGoal = root + reach * (upper * cosine) + bend * (upper * sine);
    const Vec3 tipGoal = root + reach * span;

    Aim(Owner(), knee->Position(), kneeGoal);
    Aim(*knee, end->Position(), tipGoal);
}

void LimbChain::Describe(TypeBuilder<LimbChain>& type) {
    type.Field("middle", &LimbChain::middle, Required)
        .Field("tip", &LimbChain::tip, Required)
        .Field("target", &LimbChain::target)
        .Field("pole", &LimbChain::pole);
}

}  // namespace engine
