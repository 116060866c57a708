/*
 * Takes a mine from being placed or thrown, through landing, to its explosion or the end of its
 * lifetime. A thrown mine is launched on its first frame step, flies an arc to targetPosition and
 * lands when it comes near that point or its trigger meets ground or an obstacle. StickToGround
 * then sets Grounded, which arms it: from there a player's car entering the trigger sets it off.
 * The flags FoundTarget, Moving, Grounded and exploded decide what a frame or a trigger may do,
 * and DisableStep clears the last three for the next use.
 */
#include "enemies/mines/BaseMineScript.h"

#include <algorithm>
#include <cmath>

#include "combat/cars/NewCarClass.h"
#include "common/Extensions.h"
#include "enemies/scene/Hazards.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/profile/IGameStatics.h"

namespace {

// Of the ground ray a mine sticks to the ground by.
constexpr float kStickRayHeight = 5.0f;
// Height above the ground at which a landed mine rests.
constexpr float kStickLift = 0.2f;
// Counted from the raised start of the ray: begun 5 above the mine, it reaches 95 below it.
constexpr float kGroundRayLength = 100.0f;
// Of the shadow ray.
constexpr float kShadowRayLength = 200.0f;
constexpr float kShadowLift = 0.25f;

// An object that is not set is passed over, so callers can name optional parts such as the shadow
// without a check.
void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* live = object.Get()) {
        live->SetActive(shown);
    }
}

// Turns the object in the world so that its axis `axis` (in the world) points along `direction`.
void TurnAxis(engine::SceneObject& object, const engine::Vec3& axis, const engine::Vec3& direction) {
    object.SetRotation(engine::FromToRotation(axis, direction) * object.Rotation());
}

}  // namespace

void BaseMineScript::InitializePlacedMine(float damage, float radius, NewCarClass* owner) {
    Radius = radius;
    Damage = damage;
    OwnerScript = owner;
    // Reads Radius, so it must follow the assignment above.
    UpdateScale();
    PlaceMine();
}

void BaseMineScript::PlaceMine() {
    Show(mineOBJ, true);
    Show(mineEffect, true);
    Show(LargeCollider, true);
    Show(SmallCollider, false);
    // BeginExplosion and SelfDeactivate cancel this timer by the same string, so the three must
    // stay alike.
    Invoke("SelfDeactivate", kLifetime);
}

void BaseMineScript::InitializeThrownMine(float damage, float radius, NewCarClass* ownerID,
                                          const engine::Vec3& /*throwPosition*/,
                                          const engine::Vec3& landPosition, float arcHeight) {
    Show(LargeCollider, false);
    Show(SmallCollider, true);
    Show(mineOBJ, true);
    Radius = radius;
    Damage = damage;
    OwnerScript = ownerID;
    FoundTarget = true;
    if (engine::RigidBody* body = RBody.Get()) {
        body->SetKinematic(false);
        // The engine's gravity is off because PhysicsStep pulls the mine down itself, with a
        // strength Launch fits to the arc.
        body->SetUseGravity(false);
    }
    targetPosition = landPosition;
    TurnAxis(Owner(), Owner().Forward(), engine::axis::Up);
    // A height of zero or less keeps the ArcHeight the mine already has.
    if (arcHeight > 0.0f) {
        ArcHeight = arcHeight;
    }
    ShowShadow(true);
    ArtificialGravity = true;
    UpdateScale();
}

void BaseMineScript::TriggerEnterStep(engine::Collider& other) {
    if (exploded) {
        return;
    }
    engine::SceneObject& object = other.Owner();
    if (Hazards::OnLayer(object, "Obstacle")) {
        StickToGround();
    }
    // A mine still in the air ignores cars; it can only be set off after it has landed.
    if (Grounded) {
        if (NewCarClass* car = object.GetComponent<NewCarClass>();
            car != nullptr && Hazards::OnLayer(object, "Player")) {
            if (AudioObjectScript* sound = Hazards::MatchSound()) {
                sound->PlayPitchedAudio(AudioType::Explosion1, Owner().Position());
            }
            ExplodeMine(car);
            StartDeactivation();
        }
    } else if (Hazards::OnLayer(object, "Ground")) {
        StickToGround();
    }
}

void BaseMineScript::StickToGround() {
    // Frame steps and triggers can both report the landing, so later calls must change nothing.
    if (Grounded) {
        return;
    }
    if (engine::SceneObject* model = mineOBJ.Get()) {
        // Throwing turned the root's forward axis up, which carries an unturned root's up axis to
        // minus forward. The model is aligned with that direction while the root is still turned;
        // the root's rotation is reset below, and only if ground was found.
        TurnAxis(*model, model->Up(), -engine::axis::Forward);
    }
    if (engine::RigidBody* body = RBody.Get()) {
        body->SetVelocity(engine::Vec3{0.0f});
        body->SetKinematic(true);
    }
    if (SettleOnGround(kStickRayHeight, kStickLift)) {
        Owner().SetRotation(engine::IdentityRotation());
    }
    ShowShadow(false);
    FoundTarget = false;
    Grounded = true;
    PlaceMine();
}

void BaseMineScript::ExplodeMine(NewCarClass* target) {
    // The flag and the effect come before the checks, so a mine without an owner still blows up
    // visibly but hurts nobody.
    BeginExplosion();
    NewCarClass* owner = OwnerOrReport("mine does not have an owner, check your shit");
    if (owner == nullptr) {
        return;
    }
    if (InRange().empty() || IGameManager::Instance() == nullptr) {
        return;
    }
    Target = target;
    if (NewCarClass* car = Target.Get()) {
        // Only the car that set the mine off takes damage, and it takes the full amount at any
        // distance. The search above merely has to find something on the owner's target layer.
        car->ChangeHealth(-Damage, DamageType::explosions, owner, false);
    }
}

void BaseMineScript::SelfDeactivate() {
    // Drops the pending timer, so that an earlier call leaves none to switch the mine off later.
    CancelInvoke("SelfDeactivate");
    Owner().SetActive(false);
}

engine::Sequence BaseMineScript::DelayMineDeactivation() {
    Show(mineOBJ, false);
    Show(mineEffect, false);
    // The root stays active through the wait so the explosion effect remains visible after the
    // model is hidden.
    co_await engine::WaitSeconds(kExplosionTime);
    Owner().SetActive(false);
}

void BaseMineScript::UpdateScale() {
    for (const engine::Ref<engine::SceneObject>* scaled : {&ExplosionEffect, &LargeCollider, &mineEffect}) {
        if (engine::SceneObject* live = scaled->Get()) {
            // Radius is used directly as the scale on all three axes: a radius of 3 gives a scale
            // of 3. SmallCollider, used in flight, keeps its size.
            live->SetLocalScale(engine::Vec3{Radius});
        }
    }
}

void BaseMineScript::QuickDeactivation() {
    Show(mineOBJ, false);
    Show(mineEffect, false);
    Owner().SetActive(false);
}

void BaseMineScript::ActivateExplosionEffect(bool val) {
    engine::SceneObject* effect = ExplosionEffect.Get();
    if (effect == nullptr) {
        return;
    }
    if (val) {
        // The mine may lie tilted, so the effect is turned upright each time it is shown.
        TurnAxis(*effect, effect->Up(), engine::axis::Up);
    }
    effect->SetActive(val);
}

float BaseMineScript::CalculateVForward() const {
    engine::Vec3 ground = targetPosition - Owner().Position();
    ground.y = 0.0f;
    // Flight time is the rise to the apex plus the fall from it. With ArcHeight 4 and Gravity -8
    // the rise takes 1 second; a landing point level with the launch adds 1 second of fall, so 10
    // units of ground are covered at 5 per second. A point 12 lower makes the fall 2 seconds and
    // the flight 3.
    const float timeUp = std::sqrt(-2.0f * ArcHeight / Gravity);
    // Below the apex by the landing point's height relative to the throw; none when it lies higher.
    const float fall = std::max(0.0f, 2.0f * (targetPosition.y - launchHeight_ - ArcHeight) / Gravity);
    const float flightTime = timeUp + std::sqrt(fall);
    return flightTime > 0.0f ? engine::Magnitude(ground) / flightTime : 0.0f;
}

float BaseMineScript::CalculateVUp() const {
    // The speed that just reaches ArcHeight: with Gravity -8 and a height of 4 it is the root of
    // 64, so 8 units per second.
    return std::sqrt(std::max(0.0f, -2.0f * Gravity * ArcHeight));
}

void BaseMineScript::EnableStep() {
    Show(SmallCollider, false);
    Show(LargeCollider, false);
}

void BaseMineScript::DisableStep() {
    Target.Reset();
    exploded = false;
    Grounded = false;
    // With Moving cleared, the next throw goes through Launch again.
    Moving = false;
    Show(SmallCollider, false);
    Show(LargeCollider, false);
    Show(ExplosionEffect, false);
    Show(mineEffect, false);
}

void BaseMineScript::FrameStep() {
    FollowShadow();
    if (exploded || Grounded || !FoundTarget) {
        return;
    }
    if (!Moving) {
        Launch();
    } else {
        Fly();
    }
    // Compares squares to spare a root. On the launch frame squaredDistance holds the large value
    // from Launch, so a distance left from an earlier flight cannot land the mine at once.
    if (squaredDistance < kLandingDistance * kLandingDistance) {
        StickToGround();
    }
}

void BaseMineScript::PhysicsStep() {
    engine::RigidBody* body = RBody.Get();
    if (ArtificialGravity && body != nullptr) {
        // Gravity is negative, so this force along the up axis points down.
        body->AddForce(engine::axis::Up * Gravity);
    }
}

void BaseMineScript::BeginExplosion() {
    exploded = true;
    CancelInvoke("SelfDeactivate");
    ActivateExplosionEffect(true);
}

NewCarClass* BaseMineScript::OwnerOrReport(std::string_view missing) {
    NewCarClass* owner = OwnerScript.Get();
    if (owner == nullptr) {
        engine::Log::Error(missing, this);
    }
    return owner;
}

NewCarClass* BaseMineScript::LoneTarget(NewCarClass* target) {
    // Counts colliders in range, not cars, and gives null for none as well as for several. In
    // those cases Target keeps its old value.
    if (InRange().size() != 1) {
        return nullptr;
    }
    Target = target;
    return Target.Get();
}

bool BaseMineScript::SettleOnGround(float above, float lift) {
    const engine::Vec3 position = Owner().Position();
    // Starting above the mine lets the ray find ground the mine has already sunk into. From height
    // 2 with `above` 5 it starts at 7; ground at 0 and a lift of 0.2 leave the mine at 0.2.
    // Without a hit the position is untouched.
    const auto ground = engine::PhysicsWorld::Get().Raycast(position + engine::axis::Up * above,
                                                            -engine::axis::Up, kGroundRayLength, GroundLayer);
    if (!ground) {
        return false;
    }
    Owner().SetPosition(ground->point + engine::axis::Up * lift);
    return true;
}

std::vector<engine::Collider*> BaseMineScript::InRange() const {
    const NewCarClass* owner = OwnerScript.Get();
    // The layers to search come from the owner, so without one nothing counts as in range.
    if (owner == nullptr) {
        return {};
    }
    return engine::PhysicsWorld::Get().OverlapSphere(Owner().Position(), Radius, owner->TargetLayer);
}

void BaseMineScript::StartDeactivation() {
    StartSequence(DelayMineDeactivation());
}

// Only lands the mine: unlike TriggerEnterStep, it does not set it off on a car.
void BaseMineScript::LandOn(engine::Collider& other) {
    if (exploded) {
        return;
    }
    const engine::SceneObject& object = other.Owner();
    if (Hazards::OnLayer(object, "Obstacle")) {
        StickToGround();
    }
    if (!Grounded && Hazards::OnLayer(object, "Ground")) {
        StickToGround();
    }
}

void BaseMineScript::ShowShadow(bool shown) {
    Show(Shadow, shown);
}

void BaseMineScript::Launch() {
    squaredDistance = 9999.0f;
    Moving = true;
    launchHeight_ = Owner().Position().y;
    // ArcDuration is the time to the apex, not of the whole flight: a height of 4 in 1 second
    // needs -8. Gravity and launchHeight_ must be set before the speeds are calculated, since both
    // calculations depend on them.
    Gravity = ArtificialGravity ? -2.0f * ArcHeight / (ArcDuration * ArcDuration)
                                : engine::PhysicsWorld::Get().Gravity().y;
    const float forwardSpeed = CalculateVForward();
    engine::Vec3 along = targetPosition - Owner().Position();
    along.y = 0.0f;
    RotationAxis = Brackwyn::Common::Extensions::RandomVector(IGameStatics::GameplayRandom());
    const float upSpeed = CalculateVUp();
    if (engine::RigidBody* body = RBody.Get()) {
        body->SetVelocity(engine::Normalize(along) * forwardSpeed + engine::axis::Up * upSpeed);
    }
}

void BaseMineScript::Fly() {
    squaredDistance = engine::SqrMagnitude(Owner().Position() - targetPosition);
    if (engine::SceneObject* model = mineOBJ.Get()) {
        // Scaled by the frame's time, so the spin rate does not depend on the frame rate.
        model->SetRotation(engine::Euler(RotationAxis * (engine::Time::DeltaTime() * kSpinRate)) *
                           model->Rotation());
    }
}

void BaseMineScript::FollowShadow() {
    engine::SceneObject* shadow = Shadow.Get();
    const engine::SceneObject* model = mineOBJ.Get();
    if (shadow == nullptr || model == nullptr) {
        return;
    }
    const engine::Vec3 from = model->Position();
    if (const auto ground =
            engine::PhysicsWorld::Get().Raycast(from, -engine::axis::Up, kShadowRayLength, GroundLayer)) {
        // The shadow stays below the model, slightly above the ground. Where the ray finds no
        // ground, it keeps its last position.
        shadow->SetPosition({from.x, ground->point.y + kShadowLift, from.z});
    }
}

void BaseMineScript::Describe(engine::TypeBuilder<BaseMineScript>& type) {
    // The parts marked Required are the model, the body and both colliders; effects and shadow may
    // be left out. ArcDuration must be positive because Launch divides by its square.
    type.Field("Radius", &BaseMineScript::Radius)
        .Field("Damage", &BaseMineScript::Damage)
        .Field("RotationAxis", &BaseMineScript::RotationAxis)
        .Field("ExplosionEffect", &BaseMineScript::ExplosionEffect)
        .Field("mineEffect", &BaseMineScript::mineEffect)
        .Field("mineOBJ", &BaseMineScript::mineOBJ, engine::Required)
        .Field("SmallCollider", &BaseMineScript::SmallCollider, engine::Required)
        .Field("LargeCollider", &BaseMineScript::LargeCollider, engine::Required)
        .Field("Shadow", &BaseMineScript::Shadow)
        .Field("RBody", &BaseMineScript::RBody, engine::Required)
        .Field("GroundLayer", &BaseMineScript::GroundLayer)
        .Field("ArtificialGravity", &BaseMineScript::ArtificialGravity)
        .Field("ArcHeight", &BaseMineScript::ArcHeight)
        .Field("ArcDuration", &BaseMineScript::ArcDuration, engine::Positive)
        .Operation("SelfDeactivate", &BaseMineScript::SelfDeactivate);
}
