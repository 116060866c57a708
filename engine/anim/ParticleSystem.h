#pragma once
// A particle system as state: whether it plays and emits, how far into its cycle it is, how many
// particles are alive, and the settings the game changes (emission, rate, lifetime, colours, shape).
// Particles are counted, not moved: each lives `startLifetime` seconds of game time from when the
// rate emitted it.
//
// A system with `playOnAwake` plays each time its object is switched on; switching it off clears it.
// Once it has stopped emitting (by Stop, or at the end of a cycle that does not loop) and its last
// particle has died, its stop action runs: nothing, switching its object off, or destroying it.
//
// Collisions: a system with `collision` on sprays along its object's forward axis in a cone of
// `shapeAngle` degrees either side, as far as a particle flies (startSpeed x startLifetime). Each
// physics step in which it emits at a rate above 0, every object of `collidesWith` that a collider
// puts inside that cone is reported once, through ParticleCollisionStep on the components of the
// system's object.

#include <vector>

#include "engine/anim/Gradient.h"
#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/InlineList.h"
#include "engine/core/LayerTable.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {

enum class ParticleStopAction { None, Disable, Destroy };
constexpr auto NamesOf(ParticleStopAction) {
    return EnumNames<ParticleStopAction>({{ParticleStopAction::None, "None"},
                                          {ParticleStopAction::Disable, "Disable"},
                                          {ParticleStopAction::Destroy, "Destroy"}});
}

enum class ParticleStopBehavior {
    StopEmitting,          // the particles alive live out their lives
    StopEmittingAndClear,  // they go at once
};

class ParticleSystem : public Component {
public:
    static void Describe(TypeBuilder<ParticleSystem>& type);

    float duration = 5.0f;  // seconds of one cycle
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;  // seconds each new particle lives
    Color startColor = colors::White;
    Gradient colorOverLifetime;  // no keys: particles keep their start colour
    bool emissionEnabled = true;
    float rateOverTime = 10.0f;  // particles a second while it emits
    int maxParticles = 1000;     // emission pauses while this many are alive
    Vec3 shapeScale{1.0f};
    float startSpeed = 5.0f;              // units a second a new particle flies
    float shapeAngle = 25.0f;             // degrees of the emitting cone either side of forward
    bool collision = false;               // particles hit the objects of collidesWith
    LayerMask collidesWith = kAllLayers;  // scale of the emitting shape
    ParticleStopAction stopAction = ParticleStopAction::None;

    // With children, every particle system below the object (switched on) does the same.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);

    // From Play until Stop, or until the last particle of a cycle that does not loop has died.
    bool IsPlaying() const { return playing_; }
    // Playing, emission on, and within its cycle (or looping).
    bool IsEmitting() const;
    // Emitting, or particles still alive.
    bool IsAlive() const { return IsEmitting() || ParticleCount() > 0; }
    int ParticleCount() const { return static_cast<int>(deaths_.size()); }
    // Seconds since it last began to play.
    float PlaybackTime() const { return static_cast<float>(time_); }

    // Called by the animation system each frame.
    void Advance(float deltaSeconds);

    void EnableStep() override;
    void DisableStep() override;
    void PhysicsStep() override;

private:
    // This system, or with its children every active one below it too; an effect has a handful.
    using FamilyList = InlineList<ParticleSystem*, 16>;
    FamilyList Family(bool withChildren);
    void Begin();
    void Halt(ParticleStopBehavior behavior);
    void Emit(double seconds);
    void RunStopAction();
    // The objects of collidesWith inside the spray's cone, once each.
    std::vector<SceneObject*> ObjectsInCone() const;

    bool playing_ = false;
    bool emitting_ = false;        // its cycle runs: not stopped, nor past the end of one that does not loop
    bool owesStopAction_ = false;  // played since its stop action last ran
    double time_ = 0.0;            // seconds since it began to play
    double clock_ = 0.0;           // seconds it has been advanced in all
    double emitCarry_ = 0.0;       // part of a particle owed by the rate
    std::vector<double> deaths_;   // when each live particle dies, on `clock_`
};

}  // namespace engine
