/*
 * Passes each frame's time on to the tweens and to the animators, particle systems and trails in
 * its live sets.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/TrailRenderer.h"
#include "engine/core/Time.h"

namespace engine {

AnimationSystem& AnimationSystem::Get() {
    return Engine::Get().OwnedSystem<AnimationSystem>();
}

void AnimationSystem::UpdateFrame(float deltaSeconds) {
    // Tweens get the unscaled step too; animators and particle systems are given deltaSeconds
    // alone.
    tweens_.Advance(deltaSeconds, Time::UnscaledDeltaTime());
    animators_.ForEach([deltaSeconds](Animator& animator) { animator.Advance(deltaSeconds); });
    particleSystems_.ForEach([deltaSeconds](ParticleSystem& system) { system.Advance(deltaSeconds); });
}

void AnimationSystem::EndFrame() {
    // Read once, so that the trails all sample the same moment.
    const double now = Time::GameTimeExact();
    trails_.ForEach([now](TrailRenderer& trail) { trail.Sample(now); });
}

}  // namespace engine
