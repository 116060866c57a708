#pragma once
// A pooled mine that enemies lay on the ground or throw on an arc. A laid mine arms once its large
// trigger touches the ground or an obstacle; a thrown one flies on its own gravity and arms where it
// lands. Armed, the first car of the "Player" layer that drives into it sets it off: it explodes with
// its kind's effect, hides its model and goes back to its pool 2.5 s later. An unexploded mine expires
// 10 s after it was first placed. The mine kinds, the throwable box and the barrels derive from it.
//
// Flight: the apex lies ArcHeight above the throw and is reached after ArcDuration, which sets the
// mine's own gravity; the way down is timed by the landing point's height relative to the throw, and
// a landing point at or above the apex comes down at once (no time below the apex), so every throw
// has a finite velocity. The mine lands when it passes within 2 units of its landing point, or
// touches the ground or an obstacle first.

#include <string_view>
#include <vector>

#include "engine/content/Describe.h"
#include "engine/core/EnumNames.h"
#include "engine/core/LayerTable.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/math/Math.h"
#include "engine/physics/RigidBody.h"
#include "interfaces/common/PoolObjectBase.h"

class NewCarClass;

// The mine kinds; the random mine pool keeps one template and one list for each, in this order.
enum class MineType { NormalMine = 0, FireMine = 1, ParalysisMine = 2, HealMine = 3, TarMine = 4 };
inline constexpr int kMineTypeCount = 5;
constexpr auto NamesOf(MineType) {
    return engine::EnumNames<MineType>({{MineType::NormalMine, "NormalMine"},
                                        {MineType::FireMine, "FireMine"},
                                        {MineType::ParalysisMine, "ParalysisMine"},
                                        {MineType::HealMine, "HealMine"},
                                        {MineType::TarMine, "TarMine"}});
}

class BaseMineScript : public Brackwyn::Common::PoolObjectBase {
public:
    static void Describe(engine::TypeBuilder<BaseMineScript>& type);

    // Game seconds an unexploded mine lies before it expires.
    static constexpr float kLifetime = 10.0f;
    // Game seconds an exploded mine shows its explosion before it goes back to its pool.
    static constexpr float kExplosionTime = 2.5f;
    // A thrown mine lands within this distance of its landing point.
    static constexpr float kLandingDistance = 2.0f;
    // Of the flight spin, per second.
    static constexpr float kSpinRate = 1.25f;

    float Radius = 0.0f;  // of the explosion, and the scale of its effect, large trigger and mine effect
    float Damage = 0.0f;
    engine::Ref<NewCarClass> OwnerScript;  // whose target layers it tests, and the hitter
    bool exploded = false;
    bool Grounded = false;     // stuck to the ground and armed
    bool Moving = false;       // a thrown mine has been launched
    bool FoundTarget = false;  // a thrown mine flies toward targetPosition
    engine::Vec3 targetPosition{0.0f};
    engine::Vec3 RotationAxis{0.0f};  // Euler degrees the model turns by in flight, times kSpinRate, a second
    engine::Ref<engine::SceneObject> ExplosionEffect;
    engine::Ref<engine::SceneObject> mineEffect;     // shown while it lies
    engine::Ref<engine::SceneObject> mineOBJ;        // the model
    engine::Ref<engine::SceneObject> SmallCollider;  // the trigger in flight
    engine::Ref<engine::SceneObject> LargeCollider;  // the trigger once placed, scaled by the radius
    engine::Ref<engine::SceneObject> Shadow;         // optional, shown in flight
    engine::Ref<engine::RigidBody> RBody;
    engine::LayerMask GroundLayer = 0;  // for the shadow and for sticking to the ground
    engine::Ref<NewCarClass> Target;    // the car that set it off, once the explosion found one in range
    bool ArtificialGravity = true;      // flight on its own gravity rather than the engine's
    float squaredDistance = 9999.0f;    // to the landing point
    float ArcHeight = 0.0f;             // of the apex above the throw; a positive throw argument replaces it
    float ArcDuration = 0.5f;           // seconds to the apex
    float Gravity = 0.0f;               // vertical acceleration of the flight, negative

    virtual void InitializePlacedMine(float damage, float radius, NewCarClass* owner);
    virtual void PlaceMine();
    // The pool has put the mine at the throw position already.
    virtual void InitializeThrownMine(float damage, float radius, NewCarClass* ownerID,
                                      const engine::Vec3& throwPosition, const engine::Vec3& landPosition,
                                      float arcHeight);
    void TriggerEnterStep(engine::Collider& other) override;
    virtual void StickToGround();
    // `target` is the car that set the mine off.
    virtual void ExplodeMine(NewCarClass* target);
    virtual void SelfDeactivate();
    virtual engine::Sequence DelayMineDeactivation();
    virtual void UpdateScale();

    void QuickDeactivation();
    void ActivateExplosionEffect(bool val);
    float CalculateVForward() const;
    float CalculateVUp() const;
    void EnableStep() override;
    void DisableStep() override;
    void FrameStep() override;
    void PhysicsStep() override;

protected:
    // The start of every explosion: exploded, the expiry cancelled, the effect on.
    void BeginExplosion();
    // The owner; null, after writing `missing` to the error log, when it no longer exists (the
    // developers' test scenes lay mines without one).
    NewCarClass* OwnerOrReport(std::string_view missing);
    // The car that set the mine off, when the owner's target layers hold exactly one collider within
    // the radius and that car still exists; null otherwise. Kinds that act on one car only ask this.
    NewCarClass* LoneTarget(NewCarClass* target);
    // Casts the ground ray from `above` units over the mine and puts the mine `lift` over the hit;
    // false when there is no ground under it.
    bool SettleOnGround(float above, float lift);
    // The colliders of the owner's target layers within the radius (none without an owner).
    std::vector<engine::Collider*> InRange() const;
    void StartDeactivation();
    // What ends the flight of a thrown hazard that cars cannot set off (the box and the barrels): an
    // obstacle, or the ground before it has landed.
    void LandOn(engine::Collider& other);
    void ShowShadow(bool shown);

private:
    void Launch();
    void Fly();
    void FollowShadow();

    // The launch's own height, which the way down is timed from.
    float launchHeight_ = 0.0f;
};
