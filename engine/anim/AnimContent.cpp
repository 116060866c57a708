/*
 * Adds the animation library's types to a registry, group by group, unless AddLibrary answers
 * false.
 */
#include "engine/anim/AnimContent.h"

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Easing.h"
#include "engine/anim/Gradient.h"
#include "engine/anim/Outline.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/TrailRenderer.h"
#include "engine/content/TypeRegistry.h"

namespace engine {

void RegisterAnimContent(TypeRegistry& registry) {
    // The function hands itself over to stand for the library; on false it returns before it adds
    // a type.
    if (!registry.AddLibrary(RegisterAnimContent)) {
        return;
    }
    registry.Add<Ease>();
    registry.Add<WeightedMode>();
    // Keyframe holds a WeightedMode and AnimationCurve holds Keyframes, so the parts come ahead of
    // the types that hold them.
    registry.Add<Keyframe>();
    registry.Add<AnimationCurve>();
    registry.Add<GradientKey>();
    registry.Add<Gradient>();

    registry.Add<AnimationEvent>();
    registry.Add<AnimationClip>();

    registry.Add<AnimatorParameterType>();
    registry.Add<AnimatorParameter>();
    registry.Add<AnimatorConditionMode>();
    registry.Add<AnimatorCondition>();
    // The same order runs through the controller: conditions, the transitions that test them, the
    // states they leave, then the controller.
    registry.Add<AnimatorTransition>();
    registry.Add<AnimatorState>();
    registry.Add<AnimatorController>();

    registry.Add<Animator>();

    registry.Add<ParticleStopAction>();
    registry.Add<ParticleSystem>();
    registry.Add<TrailRenderer>();

    registry.Add<MaterialColor>();
    registry.Add<Material>();
    registry.Add<Renderer>();
    registry.Add<Outline>();
}

}  // namespace engine
