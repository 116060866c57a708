/*
 * Turns anchors into a table of points, tangents and running distances, and answers distance
 * queries from that table. Rebuild must run after any change to the anchors or the closed flag, as
 * SetAnchors and the load hook make sure. At works in the object's space, and the public queries
 * convert to or from the world around it.
 */
#include "engine/ai/BezierPath.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/content/TypeRegistry.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// Handles reach this share of a segment's length toward the neighbouring anchors.
constexpr float kHandleReach = 1.0f / 3.0f;
// Samples are about this far apart, and at least this many fall on every segment.
constexpr float kSampleSpacing = 0.2f;
constexpr int kMinimumSamplesPerSegment = 8;

Vec3 BezierPoint(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, float t) {
    const float u = 1.0f - t;
    return u * u * u * a + 3.0f * u * u * t * b + 3.0f * u * t * t * c + t * t * t * d;
}

Vec3 BezierTangent(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, float t) {
    const float u = 1.0f - t;
    return 3.0f * u * u * (b - a) + 6.0f * u * t * (c - b) + 3.0f * t * t * (d - c);
}

}  // namespace

// The table is rebuilt before the event is raised, so listeners that query the path see the new
// shape.
void BezierPath::SetAnchors(std::vector<Vec3> anchors, bool closed) {
    anchors_ = std::move(anchors);
    closed_ = closed;
    Rebuild();
    pathChanged.Raise();
}

void BezierPath::Rebuild() {
    samples_.clear();
    const std::size_t count = anchors_.size();
    if (count == 0) {
        return;
    }
    if (count == 1) {
        samples_.push_back({anchors_.front(), axis::Forward, 0.0f});
        return;
    }
    // Indices wrap around. The previous neighbour is asked for as i + count - 1, since i - 1 would
    // underflow at 0: with four anchors, 0 + 4 - 1 gives 3.
    const auto anchor = [this, count](std::size_t i) -> const Vec3& { return anchors_[i % count]; };
    // Each anchor's direction runs from its previous neighbour to its next one; the open ends point
    // along their one segment.
    std::vector<Vec3> directions(count);
    for (std::size_t i = 0; i < count; ++i) {
        const bool first = i == 0 && !closed_;
        const bool last = i + 1 == count && !closed_;
        const Vec3& previous = first ? anchors_[i] : anchor(i + count - 1);
        const Vec3& next = last ? anchors_[i] : anchor(i + 1);
        directions[i] = Normalize(next - previous);
    }
    const std::size_t segments = closed_ ? count : count - 1;
    float travelled = 0.0f;
    for (std::size_t s = 0; s < segments; ++s) {
        const Vec3& a = anchor(s);
        const Vec3& d = anchor(s + 1);
        const float reach = Distance(a, d) * kHandleReach;
        const Vec3 b = a + directions[s] * reach;
        // This handle lies back along the same direction that the next segment's first handle
        // follows forward, which keeps the two segments in line at their shared anchor.
        const Vec3 c = d - directions[(s + 1) % count] * reach;
        // The path through the handles is never shorter than the curve, so samples average no more
        // than the wanted spacing. A hull of 3.1 gives 16 pieces (15.5 rounded up), while a hull
        // of 1 needs 5 and is raised to 8.
        const float hull = Distance(a, b) + Distance(b, c) + Distance(c, d);
        const int pieces =
            std::max(kMinimumSamplesPerSegment, static_cast<int>(std::ceil(hull / kSampleSpacing)));
        // Later segments skip piece 0, which would repeat the last sample of the segment before.
        for (int piece = s == 0 ? 0 : 1; piece <= pieces; ++piece) {
            const float t = static_cast<float>(piece) / static_cast<float>(pieces);
            const Vec3 point = BezierPoint(a, b, c, d, t);
            if (!samples_.empty()) {
                travelled += Distance(samples_.back().point, point);
            }
            Vec3 tangent = Normalize(BezierTangent(a, b, c, d, t));
            // The derivative vanishes where a handle falls on its anchor. In a closed path of two
            // anchors each one's neighbours are the same point, so its direction is zero and the
            // straight line to the next anchor stands in.
            if (tangent == Vec3{0.0f}) {
                tangent = Normalize(d - a);
            }
            samples_.push_back({point, tangent, travelled});
        }
    }
}

float BezierPath::Length() const {
    return samples_.empty() ? 0.0f : samples_.back().distance;
}

BezierPath::Place BezierPath::At(float distance, EndOfPathInstruction end) const {
    if (samples_.empty()) {
        return {Vec3{0.0f}, axis::Forward};
    }
    const float length = Length();
    if (length <= 0.0f) {
        return {samples_.front().point, samples_.front().tangent};
    }
    bool backwards = false;
    // With a length of 10, a distance of 13 becomes 3 for Loop, 20 - 13 = 7 facing backwards for
    // Reverse, and 10 for Stop.
    switch (end) {
        case EndOfPathInstruction::Loop:
            distance = Repeat(distance, length);
            break;
        case EndOfPathInstruction::Reverse: {
            const float round = Repeat(distance, 2.0f * length);
            backwards = round > length;
            distance = backwards ? 2.0f * length - round : round;
            break;
        }
        case EndOfPathInstruction::Stop:
            distance = std::clamp(distance, 0.0f, length);
            break;
    }
    // Finds the first sample beyond the distance. The first sample lies at 0 and the distance is
    // no longer negative, so a sample before the found one exists. A distance equal to the length
    // finds none and takes the last sample.
    const auto after =
        std::upper_bound(samples_.begin(), samples_.end(), distance,
                         [](float value, const Sample& sample) { return value < sample.distance; });
    if (after == samples_.end()) {
        const Sample& last = samples_.back();
        return {last.point, backwards ? -last.tangent : last.tangent};
    }
    const Sample& next = *after;
    const Sample& previous = *(after - 1);
    const float span = next.distance - previous.distance;
    const float t = span > 0.0f ? (distance - previous.distance) / span : 0.0f;
    // A blend of two unit vectors is shorter than one unit unless they agree, so it is normalised
    // again.
    const Vec3 tangent = Normalize(Lerp(previous.tangent, next.tangent, t));
    return {Lerp(previous.point, next.point, t), backwards ? -tangent : tangent};
}

Vec3 BezierPath::PointAtDistance(float distance, EndOfPathInstruction end) const {
    return Owner().TransformPoint(At(distance, end).point);
}

Quat BezierPath::RotationAtDistance(float distance, EndOfPathInstruction end) const {
    return LookRotation(Owner().TransformDirection(At(distance, end).tangent));
}

// Projects the point onto each straight step between samples and keeps the nearest result. The
// strict comparison means a tie keeps the smaller distance, and a path with fewer than two samples
// gives 0.
float BezierPath::ClosestDistanceAlongPath(const Vec3& worldPoint) const {
    if (samples_.size() < 2) {
        return 0.0f;
    }
    const Vec3 point = Owner().InverseTransformPoint(worldPoint);
    float best = 0.0f;
    float bestSquared = SqrMagnitude(point - samples_.front().point);
    for (std::size_t i = 1; i < samples_.size(); ++i) {
        const Sample& from = samples_[i - 1];
        const Sample& to = samples_[i];
        const Vec3 step = to.point - from.point;
        const float stepSquared = SqrMagnitude(step);
        const float t = stepSquared > 0.0f ? Clamp01(glm::dot(point - from.point, step) / stepSquared) : 0.0f;
        const float squared = SqrMagnitude(point - (from.point + step * t));
        if (squared < bestSquared) {
            bestSquared = squared;
            best = from.distance + (to.distance - from.distance) * t;
        }
    }
    return best;
}

void BezierPath::Describe(TypeBuilder<BezierPath>& type) {
    // Samples are not content, so they are derived from the anchors after loading. This raises no
    // pathChanged.
    type.Field("anchors", &BezierPath::anchors_, NonZero)
        .Field("closed", &BezierPath::closed_)
        .AfterLoad(&BezierPath::Rebuild);
}

}  // namespace engine
