/*
 * Runs one laser beam: cast, visible length, then damage ticks. In each FrameStep the cast adds
 * tags and marks old ones inside or outside, ChangeLength shows the length the cast settled on,
 * and OnUpdate lets each tag count down to its next tick. TaggedEnemyList and SerializedList share
 * ownership of the tags, while FarthestTarget only points at one weakly. A tick can end a car and
 * come back through RemoveFromListUsingCarClass, so code that ticks must expect the lists to
 * change.
 */
#include "combat/weapons/LazerBehaviourScript.h"

#include <algorithm>

#include "combat/bullets/BaseBulletScript.h"
#include "combat/cars/NewPlayerCar.h"
#include "combat/weapons/LazerPowerUpBehaviour.h"
#include "combat/weapons/LazerWeaponScript.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

constexpr float kBeamLengthOffset = 2.0f;    // units of the beam its particles never cover
constexpr float kBeamParticleSpeed = 50.0f;  // units a second

}  // namespace

LazerTaggedEnemies::LazerTaggedEnemies(LazerBehaviourScript& laserScript, NewCarClass& car)
    : LaserOwner(laserScript), TaggedEnemy(car), Inside(true) {
    if (const LazerWeaponScript* weapon = laserScript.laserParentScript.Get()) {
        Timer = weapon->CurrentAttackSpeed();
    }
    // Tags are built during the cast, before that frame's OnUpdate, so the countdown starts at
    // once: a period of 0.5 and a frame of 0.02 leave 0.48.
    laserScript.OnUpdate.Add(this, &LazerTaggedEnemies::TagUpdate);
}

void LazerTaggedEnemies::HitTag() {
    LazerBehaviourScript* beam = LaserOwner.Get();
    const LazerWeaponScript* weapon = beam != nullptr ? beam->laserParentScript.Get() : nullptr;
    NewCarClass* car = TaggedEnemy.Get();
    if (weapon == nullptr || car == nullptr) {
        return;
    }
    car->ChangeHealth(-weapon->CurrentDamage(), DamageType::Laser, weapon->WeaponOwner.Get(), false);
    // Read after the damage: if that released this tag, Release has reset FarthestTarget and
    // endOfLazer power-ups skip the car.
    const bool farthest = beam->FarthestTarget.lock().get() == this;
    // A copy: a power-up may change the list while it acts.
    const std::vector<engine::Ref<LazerPowerUpBehaviour>> powerups = beam->powerupList;
    for (const engine::Ref<LazerPowerUpBehaviour>& entry : powerups) {
        LazerPowerUpBehaviour* powerup = entry.Get();
        // Looked up again for each power-up, since the damage or an earlier power-up may have
        // ended the car.
        NewCarClass* target = TaggedEnemy.Get();
        if (powerup != nullptr && target != nullptr && (!powerup->endOfLazer || farthest)) {
            powerup->ActivatePowerUpEffect(*target);
        }
    }
}

void LazerTaggedEnemies::TagUpdate() {
    ReduceTimer();
}

// Inside matters only when the timer runs out. With a period of 0.5, a car that leaves at 0.1 and
// returns at 0.3 keeps its tag and is next hit at 0.5, so weaving in and out earns no extra ticks.
void LazerTaggedEnemies::ReduceTimer() {
    if (released_) {
        return;
    }
    Timer -= engine::Time::DeltaTime();
    if (Timer > static_cast<float>(engine::kTimeTolerance)) {
        return;
    }
    LazerBehaviourScript* beam = LaserOwner.Get();
    if (!Inside) {
        if (beam != nullptr) {
            beam->RemoveFromListUsingCarClass(TaggedEnemy.Get());
        }
        return;
    }
    HitTag();
    const LazerWeaponScript* weapon = beam != nullptr ? beam->laserParentScript.Get() : nullptr;
    Timer = weapon != nullptr ? weapon->CurrentAttackSpeed() : Timer;
}

void LazerBehaviourScript::FrameStep() {
    // Last frame's raise is over by now, so the tags it released can be freed.
    released_.clear();
    RayCastAndTag();
    ChangeLength(CurrentLength);
    OnUpdate.Raise();
}

void LazerBehaviourScript::RayCastAndTag() {
    // With the weapon not shooting this list stays empty, so the loop at the end marks every tag
    // as outside.
    InsideCheckList.clear();
    DropLostTags();
    const LazerWeaponScript* weapon = laserParentScript.Get();
    const NewPlayerCar* owner = weapon != nullptr ? weapon->WeaponOwner.Get() : nullptr;
    if (weapon == nullptr || owner == nullptr || !weapon->Shooting) {
        FarthestTarget.reset();
        CurrentLength = 0.0f;
        SetEndFlash(false);
    } else {
        const int obstacleLayer =
            engine::Engine::Get().Layers().NameToLayer(BaseBulletScript::kObstacleLayer);
        // The beam stops at walls whatever the owner targets.
        const engine::LayerMask mask = owner->TargetLayer | (1u << obstacleLayer);
        const engine::Vec3 origin = Owner().Position();
        // Reaches only as far as the previous frame left CurrentLength. After a pause that is 0,
        // so the first firing frame just sets the length and full reach follows later.
        const std::vector<engine::RaycastHit> hits = engine::PhysicsWorld::Get().SphereCastAll(
            origin, kCastRadius, Owner().Forward(), CurrentLength, mask);
        // Counts cars still allowed. The owner and objects without a car use none up: with
        // PierceAmount 2, hits on the owner, car A, a prop and car B tag both A and B. The loop
        // depends on hits coming nearest first.
        int remaining = weapon->PierceAmount;
        bool blocked = false;
        for (const engine::RaycastHit& hit : hits) {
            if (remaining <= 0) {
                break;
            }
            engine::SceneObject& struck = hit.collider->Owner();
            if (struck.Layer() == obstacleLayer) {
                CurrentLength = engine::Distance(origin, hit.point);
                SetEndFlash(true, &hit.point);
                blocked = true;
                break;
            }
            NewCarClass* car = struck.GetComponent<NewCarClass>();
            if (car == nullptr || car == static_cast<const NewCarClass*>(owner)) {
                continue;
            }
            TagEnemies(*car);
            InsideCheckList.emplace_back(*car);
            // The first tick inside TagEnemies may already have removed the car, so its tag is
            // looked up instead of assumed.
            if (const auto tag = TaggedEnemyList.find(car); tag != TaggedEnemyList.end()) {
                FarthestTarget = tag->second;
            }
            --remaining;
        }
        if (!blocked) {
            const std::shared_ptr<LazerTaggedEnemies> farthest = FarthestTarget.lock();
            const NewCarClass* farthestCar = farthest != nullptr ? farthest->TaggedEnemy.Get() : nullptr;
            // The beam ends at the last car only when the pierce is used up. FarthestTarget can
            // survive from an earlier frame, and the first two tests keep it from shortening a
            // beam that tagged nobody.
            if (remaining > 0 || weapon->PierceAmount <= 0 || farthestCar == nullptr) {
                CurrentLength = weapon->BaseLength;
            } else {
                CurrentLength = engine::Distance(origin, farthestCar->Owner().Position());
            }
            SetEndFlash(false);
        }
    }
    for (const std::shared_ptr<LazerTaggedEnemies>& tag : SerializedList) {
        const NewCarClass* car = tag->TaggedEnemy.Get();
        const bool inside =
            std::any_of(InsideCheckList.begin(), InsideCheckList.end(),
                        [car](const engine::Ref<NewCarClass>& entry) { return entry.Get() == car; });
        if (!inside) {
            tag->LeaveLazer();
        }
    }
}

void LazerBehaviourScript::ChangeLength(float length) {
    if (engine::ParticleSystem* beam = MainLaserBeam.Get()) {
        if (length > 0.0f) {
            if (!beam->IsPlaying()) {
                beam->Play();
            }
        } else {
            beam->Stop(true);
        }
    }
    // Particles live just long enough to cover the beam: a length of 27 gives (27 - 2) / 50 = 0.5
    // s.
    const float lifetime = (length - kBeamLengthOffset) / kBeamParticleSpeed;
    for (const engine::Ref<engine::ParticleSystem>& layer : {MainLaserBeam, SecondaryLaserBeam}) {
        if (engine::ParticleSystem* live = layer.Get()) {
            live->startLifetime = lifetime;
        }
    }
}

void LazerBehaviourScript::TagEnemies(NewCarClass& car) {
    // A car already tagged is only marked inside; its timer runs on and no new first tick is
    // dealt.
    if (LazerTaggedEnemies* tag = TagOf(car)) {
        tag->EnterLazer();
        return;
    }
    car.callOnDeathEarlyWithEnemyClass.Add(this, &LazerBehaviourScript::RemoveFromListUsingCarClass);
    auto tag = std::make_shared<LazerTaggedEnemies>(*this, car);
    TaggedEnemyList.insert_or_assign(&car, tag);
    SerializedList.push_back(tag);
    // Once it is recorded, so that a tick that ends the car finds the tag to drop.
    tag->HitTag();
}

void LazerBehaviourScript::RemoveFromListUsingCarClass(NewCarClass* enemy) {
    callOnRemoveEnemy.Raise(enemy);
    if (enemy == nullptr) {
        return;
    }
    enemy->callOnDeathEarlyWithEnemyClass.Remove(this, &LazerBehaviourScript::RemoveFromListUsingCarClass);
    const auto found = TaggedEnemyList.find(enemy);
    if (found == TaggedEnemyList.end()) {
        return;
    }
    // A copy, because the erase destroys the map's pointer while Release still needs the tag.
    const std::shared_ptr<LazerTaggedEnemies> tag = found->second;
    TaggedEnemyList.erase(found);
    Release(tag);
}

void LazerBehaviourScript::DropLostTags() {
    // Collected first, since Release erases from the list being walked.
    std::vector<std::shared_ptr<LazerTaggedEnemies>> lost;
    for (const std::shared_ptr<LazerTaggedEnemies>& tag : SerializedList) {
        if (!tag->TaggedEnemy) {
            lost.push_back(tag);
        }
    }
    for (const std::shared_ptr<LazerTaggedEnemies>& tag : lost) {
        // Matched by tag, not by key: the car is gone, and a new car at the same address may own
        // that key now.
        std::erase_if(TaggedEnemyList, [&tag](const auto& entry) { return entry.second == tag; });
        Release(tag);
    }
}

// Leaves TaggedEnemyList to the caller. The argument must not be an element of SerializedList,
// whose erase would change it before the later lines use it.
void LazerBehaviourScript::Release(const std::shared_ptr<LazerTaggedEnemies>& tag) {
    OnUpdate.Remove(tag.get(), &LazerTaggedEnemies::TagUpdate);
    std::erase(SerializedList, tag);
    if (FarthestTarget.lock() == tag) {
        FarthestTarget.reset();
    }
    tag->released_ = true;
    released_.push_back(tag);
}

LazerTaggedEnemies* LazerBehaviourScript::TagOf(const NewCarClass& car) const {
    const auto found = TaggedEnemyList.find(&car);
    // The key is a bare address that a later car may reuse, so the tag must also still refer to
    // this car.
    return found != TaggedEnemyList.end() && found->second->TaggedEnemy.Get() == &car ? found->second.get()
                                                                                      : nullptr;
}

void LazerBehaviourScript::SetEndFlash(bool on, const engine::Vec3* at) {
    engine::ParticleSystem* flash = LaserEndParticle.Get();
    if (flash == nullptr) {
        return;
    }
    flash->Owner().SetActive(on);
    if (on && at != nullptr) {
        flash->Owner().SetPosition(*at);
    }
}

void LazerBehaviourScript::DestroyStep() {
    OnUpdate.Clear();
    callOnRemoveEnemy.Clear();
    for (const std::shared_ptr<LazerTaggedEnemies>& tag : SerializedList) {
        if (NewCarClass* car = tag->TaggedEnemy.Get()) {
            car->callOnDeathEarlyWithEnemyClass.Remove(this,
                                                       &LazerBehaviourScript::RemoveFromListUsingCarClass);
        }
        // Makes an update still due in a raise under way do nothing.
        tag->released_ = true;
    }
}

void LazerBehaviourScript::Describe(engine::TypeBuilder<LazerBehaviourScript>& type) {
    type.Field("powerupList", &LazerBehaviourScript::powerupList)
        .Field("LaserEndParticle", &LazerBehaviourScript::LaserEndParticle)
        .Field("MainLaserBeam", &LazerBehaviourScript::MainLaserBeam, engine::Required)
        .Field("SecondaryLaserBeam", &LazerBehaviourScript::SecondaryLaserBeam, engine::Required);
}
