#pragma once
// Advances the engine's animation media every frame: tweens, animators and particle systems in the
// frame update (after the frame steps and the sequence pass, in that order), and trails at the end
// of the frame, where their objects have come to rest. One per engine, made when first needed.

#include "engine/anim/LiveSet.h"
#include "engine/anim/Tween.h"
#include "engine/core/Engine.h"

namespace engine {

class Animator;
class ParticleSystem;
class TrailRenderer;

class AnimationSystem final : public EngineSystem {
public:
    // The running engine's animation system, made when first needed.
    static AnimationSystem& Get();

    TweenRunner& Tweening() { return tweens_; }
    LiveSet<Animator>& Animators() { return animators_; }
    LiveSet<ParticleSystem>& ParticleSystems() { return particleSystems_; }
    LiveSet<TrailRenderer>& Trails() { return trails_; }

    void UpdateFrame(float deltaSeconds) override;
    void EndFrame() override;

private:
    TweenRunner tweens_;
    LiveSet<Animator> animators_;
    LiveSet<ParticleSystem> particleSystems_;
    LiveSet<TrailRenderer> trails_;
};

}  // namespace engine
