#pragma once
// A trail behind a moving object, as the points it would draw through. While it emits, it adds the
// object's world position at the end of a frame once the object has moved `minVertexDistance` from
// the newest point; each point lives `time` seconds of game time.

#include <cstddef>
#include <vector>

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class TrailRenderer : public Component {
public:
    static void Describe(TypeBuilder<TrailRenderer>& type);

    float time = 5.0f;               // seconds a point lives
    float minVertexDistance = 0.1f;  // how far the object moves before the next point
    bool emitting = true;

    void Clear() { points_.clear(); }
    // The points, oldest first.
    std::vector<Vec3> Points() const;
    std::size_t PointCount() const { return points_.size(); }

    // Called by the animation system at the end of each frame, with the game time.
    void Sample(double now);

    void EnableStep() override;
    void DisableStep() override;

private:
    struct Point {
        Vec3 position;
        double born;  // game time
    };

    // Oldest first. A vector, not a deque: once it has grown to the trail's length it takes no more
    // memory, where a deque takes and gives back a block as its points move on.
    std::vector<Point> points_;
};

}  // namespace engine
