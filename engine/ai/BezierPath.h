#pragma once
// A smooth path through anchor points, sampled by the distance travelled along it: cubic Bezier
// segments whose handles follow the neighbouring anchors, so the path runs through every anchor
// without a kink. The anchors are in the object's space and the path moves with its object, which is
// placed and turned but not scaled: a distance is the same along the path and in the world.

#include <vector>

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/math/Math.h"

namespace engine {

// What sampling makes of a distance beyond either end of a path.
enum class EndOfPathInstruction {
    Loop = 0,     // starts again from the other end
    Reverse = 1,  // runs back and forth between the ends
    Stop = 2,     // stays at the end
};
constexpr auto NamesOf(EndOfPathInstruction) {
    return EnumNames<EndOfPathInstruction>({{EndOfPathInstruction::Loop, "Loop"},
                                            {EndOfPathInstruction::Reverse, "Reverse"},
                                            {EndOfPathInstruction::Stop, "Stop"}});
}

class BezierPath : public Component {
public:
    static void Describe(TypeBuilder<BezierPath>& type);

    // Raised whenever the path's shape changes.
    Event<> pathChanged;

    const std::vector<Vec3>& Anchors() const { return anchors_; }
    bool Closed() const { return closed_; }
    // A new shape: through `anchors` in order, back to the first one when `closed`.
    void SetAnchors(std::vector<Vec3> anchors, bool closed);

    // World units from the first anchor to the last (back to the first when closed).
    float Length() const;
    Vec3 PointAtDistance(float distance, EndOfPathInstruction end) const;
    // Facing the way of travel, up as near the world's up as the path allows: on the way back of a
    // Reverse path it faces the other way.
    Quat RotationAtDistance(float distance, EndOfPathInstruction end) const;
    // The distance along the path of its point nearest `worldPoint`.
    float ClosestDistanceAlongPath(const Vec3& worldPoint) const;

private:
    struct Sample {
        Vec3 point;      // in the object's space
        Vec3 tangent;    // unit direction of the path there
        float distance;  // from the start
    };
    struct Place {
        Vec3 point;
        Vec3 tangent;
    };

    void Rebuild();
    // Where the path stands at `distance` once the end rule has brought it inside.
    Place At(float distance, EndOfPathInstruction end) const;

    std::vector<Vec3> anchors_;
    bool closed_ = false;
    std::vector<Sample> samples_;  // along the path, the first anchor first
};

}  // namespace engine
