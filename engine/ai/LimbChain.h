#pragma once
// A two-bone limb (a leg or an arm: upper joint, middle joint, tip) that reaches for a target node.
// It sits on the upper joint's object; the middle joint is a child of it and the tip a child of the
// middle joint. Each late frame, once everything has moved, it turns the two joints so that the tip
// lies on the target, or as near as the limb's length allows, bending the middle joint toward the
// pole node when there is one, else the way it bends already. Visual only: it turns transforms and
// touches no physics. Switching the component off leaves the joints where they last were.

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace engine {

class LimbChain : public Component {
public:
    static void Describe(TypeBuilder<LimbChain>& type);

    Ref<SceneObject> middle;  // the elbow or knee, a child of this object
    Ref<SceneObject> tip;     // the hand or foot, a child of the middle joint
    Ref<SceneObject> target;  // what the tip reaches for; the limb holds still without one
    Ref<SceneObject> pole;    // optional: the side the middle joint bends toward

    // Turns the joints now; the late frame does the same.
    void Solve();

    void LateFrameStep() override { Solve(); }
};

}  // namespace engine
