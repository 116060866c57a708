/*
 * Keeps a trail's points as a queue by age: Sample drops expired ones from the front and may add
 * one at the back. The enable and disable steps join and leave the animation system's trails;
 * leaving does not clear the points.
 */
#include "engine/anim/TrailRenderer.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

std::vector<Vec3> TrailRenderer::Points() const {
    std::vector<Vec3> positions;
    positions.reserve(points_.size());
    for (const Point& point : points_) {
        positions.push_back(point.position);
    }
    return positions;
}

void TrailRenderer::Sample(double now) {
    const auto alive = std::find_if(points_.begin(), points_.end(), [this, now](const Point& point) {
        return now - point.born < time - kTimeTolerance;
    });
    // Points are in order of birth, so everything before the first living one has expired. This
    // comes before the check of `emitting`, so a trail that stopped emitting still runs out.
    points_.erase(points_.begin(), alive);
    if (!emitting) {
        return;
    }
    const Vec3 position = Owner().Position();
    if (points_.empty() || Distance(points_.back().position, position) >= minVertexDistance) {
        points_.push_back({position, now});
    }
}

void TrailRenderer::EnableStep() {
    AnimationSystem::Get().Trails().Join(*this);
}

void TrailRenderer::DisableStep() {
    AnimationSystem::Get().Trails().Leave(*this);
}

void TrailRenderer::Describe(TypeBuilder<TrailRenderer>& type) {
    type.Field("time", &TrailRenderer::time)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("emitting", &TrailRenderer::emitting);
}

}  // namespace engine
