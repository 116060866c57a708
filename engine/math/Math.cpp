/*
 * Vector, rotation and scalar helpers on top of glm. Angles go in and come out in degrees and are
 * turned into radians only around the trigonometry. Many functions give degenerate input a fixed
 * answer, such as a zero vector or the identity rotation, instead of dividing by zero, and others
 * build on those answers. The wrapping and interpolating functions rest on Repeat, Clamp and
 * Clamp01.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

constexpr float kNormalizeEpsilon = 1e-5f;

// Brings an angle into 0 up to but not including 360: -90 becomes 270 and 725 becomes 5.
float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // fmod of a tiny negative value plus 360 can round up to exactly 360
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

template <class V>
float UnsignedAngle(const V& from, const V& to) {
    const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f) {
        return 0.0f;
    }
    // Rounding can push the quotient just past 1, where acos would return NaN.
    const float cosine = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Rad2Deg;
}

}  // namespace

Quat IdentityRotation() {
    // The real part comes first in this constructor.
    return Quat{1.0f, 0.0f, 0.0f, 0.0f};
}

// The rightmost factor acts first: roll about forward, then pitch about right, then yaw about up.
// EulerAngles relies on this order.
Quat Euler(const Vec3& degrees) {
    const Quat yaw = glm::angleAxis(degrees.y * Deg2Rad, axis::Up);
    const Quat pitch = glm::angleAxis(degrees.x * Deg2Rad, axis::Right);
    const Quat roll = glm::angleAxis(degrees.z * Deg2Rad, axis::Forward);
    return yaw * pitch * roll;
}

// Reads the angles from where the rotation takes the three axes. Pitch is found between -90 and 90
// and then wrapped, so a pitch of -30 comes back as 330, and a pitch beyond 90 comes back as
// another triple for the same rotation.
Vec3 EulerAngles(const Quat& rotation) {
    const Vec3 forward = rotation * axis::Forward;
    const Vec3 right = rotation * axis::Right;
    const Vec3 up = rotation * axis::Up;
    const float x = std::asin(std::clamp(-forward.y, -1.0f, 1.0f));
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(std::cos(x)) > 1e-4f) {
        y = std::atan2(forward.x, forward.z);
        // right.y is cos(x)·sin(z) and up.y is cos(x)·cos(z), so cos(x) cancels out; near zero it
        // would leave only rounding noise, hence the test above.
        z = std::atan2(right.y, up.y);
    } else {
        // Looking straight up or down: roll and yaw turn about the same axis, so roll is taken as 0.
        y = std::atan2(-right.z, right.x);
    }
    return {WrapDegrees(x * Rad2Deg), WrapDegrees(y * Rad2Deg), WrapDegrees(z * Rad2Deg)};
}

Quat AngleAxis(float degrees, const Vec3& axisOfRotation) {
    const Vec3 unit = Normalize(axisOfRotation);
    if (unit == Vec3{0.0f}) {
        return IdentityRotation();
    }
    return glm::angleAxis(degrees * Deg2Rad, unit);
}

// Builds a rotation whose forward axis points along `forward`. `up` need not be at right angles to
// it, because y is worked out again from z and x.
Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const Vec3 z = Normalize(forward);
    if (z == Vec3{0.0f}) {
        return IdentityRotation();
    }
    Vec3 x = glm::cross(up, z);
    if (SqrMagnitude(x) < 1e-12f) {
        // `up` is parallel to `forward`: keep the turn that takes forward to `z` the shortest way.
        return FromToRotation(axis::Forward, z);
    }
    x = glm::normalize(x);
    const Vec3 y = glm::cross(z, x);
    glm::mat3 basis{x, y, z};
    return glm::normalize(glm::quat_cast(basis));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    const Vec3 a = Normalize(from);
    const Vec3 b = Normalize(to);
    if (a == Vec3{0.0f} || b == Vec3{0.0f}) {
        return IdentityRotation();
    }
    const float cosine = glm::dot(a, b);
    if (cosine >= 1.0f - 1e-6f) {
        return IdentityRotation();
    }
    // Must be handled before the general case, where `s` would approach 0 and be divided by.
    if (cosine <= -1.0f + 1e-6f) {
        // Opposite directions: any axis at right angles to `a` will do.
        Vec3 halfTurnAxis = glm::cross(axis::Right, a);
        // When `a` itself lies along the right axis, the first cross product vanishes and the up
        // axis serves instead.
        if (SqrMagnitude(halfTurnAxis) < 1e-6f) {
            halfTurnAxis = glm::cross(axis::Up, a);
        }
        return glm::angleAxis(Pi, glm::normalize(halfTurnAxis));
    }
    const Vec3 turnAxis = glm::cross(a, b);
    // By the half-angle formulas s is twice the cosine of half the turn, and turnAxis / s has the
    // length of its sine. For a quarter turn cosine is 0, s is about 1.414 and the real part
    // 0.707, the cosine of 45 degrees.
    const float s = std::sqrt((1.0f + cosine) * 2.0f);
    return glm::normalize(Quat{s * 0.5f, turnAxis.x / s, turnAxis.y / s, turnAxis.z / s});
}

float Angle(const Quat& a, const Quat& b) {
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    const float dot = std::min(std::abs(glm::dot(a, b)), 1.0f);
    return dot > 1.0f - 1e-6f ? 0.0f : std::acos(dot) * 2.0f * Rad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Angle returns exactly 0 for nearly equal rotations, which keeps the division below from
    // dividing by zero. For rotations 90 degrees apart, a limit of 30 gives a third of the way.
    if (angle == 0.0f) {
        return to;
    }
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

// Vectors no longer than kNormalizeEpsilon become exactly zero; AngleAxis, LookRotation and
// FromToRotation compare with zero to detect them.
Vec3 Normalize(const Vec3& v) {
    const float length = glm::length(v);
    return length > kNormalizeEpsilon ? v / length : Vec3{0.0f};
}

Vec2 Normalize(const Vec2& v) {
    const float length = glm::length(v);
    return length > kNormalizeEpsilon ? v / length : Vec2{0.0f};
}

float Magnitude(const Vec3& v) {
    return glm::length(v);
}

float SqrMagnitude(const Vec3& v) {
    return glm::dot(v, v);
}

float Distance(const Vec3& a, const Vec3& b) {
    return glm::length(a - b);
}

Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
    const float sqrLength = SqrMagnitude(v);
    if (sqrLength > maxLength * maxLength) {
        return v / std::sqrt(sqrLength) * maxLength;
    }
    return v;
}

float Angle(const Vec3& from, const Vec3& to) {
    return UnsignedAngle(from, to);
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axisOfRotation) {
    const float unsignedAngle = Angle(from, to);
    // A cross product with no part along the axis counts as positive, so exactly opposite vectors
    // give +180.
    const float sign = glm::dot(axisOfRotation, glm::cross(from, to)) < 0.0f ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}

float Angle(const Vec2& from, const Vec2& to) {
    return UnsignedAngle(from, to);
}

float SignedAngle(const Vec2& from, const Vec2& to) {
    // Positive from x towards y: (1, 0) to (0, 1) gives +90.
    const float sign = from.x * to.y - from.y * to.x < 0.0f ? -1.0f : 1.0f;
    return Angle(from, to) * sign;
}

// The normal may have any length, since the result is divided by its squared length. One too short
// to define a plane leaves `v` unchanged.
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) {
    const float sqrLength = SqrMagnitude(planeNormal);
    if (sqrLength < std::numeric_limits<float>::epsilon()) {
        return v;
    }
    return v - planeNormal * glm::dot(v, planeNormal) / sqrLength;
}

Vec3 Project(const Vec3& v, const Vec3& onNormal) {
    const float sqrLength = SqrMagnitude(onNormal);
    if (sqrLength < std::numeric_limits<float>::epsilon()) {
        return Vec3{0.0f};
    }
    return onNormal * glm::dot(v, onNormal) / sqrLength;
}

// `normal` must have length 1 for a true mirror image: (1, -1, 0) against (0, 1, 0) gives (1, 1,
// 0).
Vec3 Reflect(const Vec3& direction, const Vec3& normal) {
    return direction - 2.0f * glm::dot(normal, direction) * normal;
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta) {
    const Vec3 toTarget = target - current;
    const float sqrDistance = SqrMagnitude(toTarget);
    // The zero test guards the division below. A negative step never counts as arriving and moves
    // away from the target.
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
Vec2 Lerp(const Vec2& a, const Vec2& b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vec4 Lerp(const Vec4& a, const Vec4& b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}

Quat Lerp(const Quat& a, const Quat& b, float t) {
    t = Clamp01(t);
    // Flipping `b` keeps the rotation but makes the blend take the shorter way round.
    const Quat target = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(a * (1.0f - t) + target * t);
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}

// Direction and length are blended separately: halfway between lengths 1 and 3 the result has
// length 2. A zero vector has no direction, so that case falls back to a straight blend.
Vec3 Slerp(const Vec3& a, const Vec3& b, float t) {
    t = Clamp01(t);
    const float lengthA = Magnitude(a);
    const float lengthB = Magnitude(b);
    if (lengthA == 0.0f || lengthB == 0.0f) {
        return Lerp(a, b, t);
    }
    const Vec3 turned = Slerp(IdentityRotation(), FromToRotation(a, b), t) * (a / lengthA);
    return turned * LerpUnclamped(lengthA, lengthB, t);
}

float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

// Goes the shorter way and does not wrap the result: from 350 to 10, halfway is 360.
float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) {
        return target;
    }
    return current + Sign(target - current) * maxDelta;
}

// The result lies above -180 and up to 180: 350 to 10 gives 20, and 10 to 350 gives 340 - 360 =
// -20.
float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

float Repeat(float t, float length) {
    // floor, unlike fmod, also brings negative input into range: -30 with length 360 gives 330.
    // The clamp catches rounding at the ends.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Rises to `length` and falls back: with length 3, t = 4 gives 3 - |4 - 3| = 2.
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::abs(t - length);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
int Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}
float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}
float Sign(float value) {
    // Zero counts as positive, so the result is never 0.
    return value >= 0.0f ? 1.0f : -1.0f;
}

bool Approximately(float a, float b) {
    // The tolerance grows with the larger value; the fixed lower limit lets numbers very close to
    // zero still match.
    const float tolerance =
        std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::epsilon() * 8.0f);
    return std::abs(b - a) < tolerance;
}

// std::rint follows the default rounding mode, round-to-nearest-even.
float Round(float value) {
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    return std::rint(value);
}
int RoundToInt(float value) {
    return static_cast<int>(std::rint(value));
}
int FloorToInt(float value) {
    // The cast alone cuts towards zero and would turn -0.5 into 0 instead of -1.
    return static_cast<int>(std::floor(value));
}
int CeilToInt(float value) {
    return static_cast<int>(std::ceil(value));
}

}  // namespace engine
