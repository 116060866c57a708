#pragma once
// One beam of a laser weapon, on its own object under the owning car's shoot transform, so that it
// turns with the car's aim. Every frame it casts along its length, tags up to the weapon's
// PierceAmount cars (an obstacle ends the beam there) and sets its visible length. Each tagged car
// carries a LazerTaggedEnemies record that deals one tick of Laser damage when the car is tagged and
// then one every attack period while the car stays in the beam; a car that is out at a tick time, or
// dies, leaves the beam's records.

#include <map>
#include <memory>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

class LazerBehaviourScript;
class LazerPowerUpBehaviour;
class LazerWeaponScript;
class NewCarClass;

// The tag of one car in one beam, owned by the beam.
class LazerTaggedEnemies {
public:
    engine::Ref<LazerBehaviourScript> LaserOwner;
    engine::Ref<NewCarClass> TaggedEnemy;  // reads empty once the car has gone
    float Timer = 0.0f;                    // seconds until the next tick
    bool Inside = false;                   // the car was in the beam at the latest cast

    // Starts the rhythm at the weapon's attack period and follows the beam's update.
    LazerTaggedEnemies(LazerBehaviourScript& laserScript, NewCarClass& car);
    LazerTaggedEnemies(const LazerTaggedEnemies&) = delete;
    LazerTaggedEnemies& operator=(const LazerTaggedEnemies&) = delete;

    void EnterLazer() { Inside = true; }
    void LeaveLazer() { Inside = false; }
    // A tick of the weapon's damage, then the beam's power-ups.
    void HitTag();
    // The beam's update: a tick at each tick time while inside; out at a tick time, it leaves.
    void TagUpdate();
    void ReduceTimer();

private:
    friend class LazerBehaviourScript;
    bool released_ = false;  // no longer in its beam's records; it does nothing more
};

class LazerBehaviourScript : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<LazerBehaviourScript>& type);

    static constexpr float kCastRadius = 1.0f;

    // By car; every record also sits in SerializedList, in the order tagged.
    std::map<const NewCarClass*, std::shared_ptr<LazerTaggedEnemies>> TaggedEnemyList;
    std::vector<std::shared_ptr<LazerTaggedEnemies>> SerializedList;
    std::vector<engine::Ref<NewCarClass>> InsideCheckList;  // tagged by the current frame's cast
    engine::Event<> OnUpdate;  // raised at the end of each frame's update; every tag follows it
    engine::Event<NewCarClass*> callOnRemoveEnemy;                // a car left the beam's records
    std::weak_ptr<LazerTaggedEnemies> FarthestTarget;             // the tag of the last car the cast tagged
    float CurrentLength = 0.0f;                                   // units
    std::vector<engine::Ref<LazerPowerUpBehaviour>> powerupList;  // on the beam's object
    engine::Ref<LazerWeaponScript> laserParentScript;
    engine::Ref<engine::ParticleSystem> LaserEndParticle;  // the flash where the beam ends on an obstacle
    engine::Ref<engine::ParticleSystem> MainLaserBeam;
    engine::Ref<engine::ParticleSystem> SecondaryLaserBeam;

    void FrameStep() override;
    void RayCastAndTag();
    // Shows the beam `length` units long; 0 stops it.
    void ChangeLength(float length);
    void TagEnemies(NewCarClass& car);
    // The car leaves the beam's records.
    void RemoveFromListUsingCarClass(NewCarClass* enemy);
    // Leaves the early-death events of the cars it tagged, so that none reaches a gone beam.
    void DestroyStep() override;

    // The tag of that car, or null.
    LazerTaggedEnemies* TagOf(const NewCarClass& car) const;

private:
    // Drops the records of cars that have gone without a death.
    void DropLostTags();
    void Release(const std::shared_ptr<LazerTaggedEnemies>& tag);
    void SetEndFlash(bool on, const engine::Vec3* at = nullptr);

    // Records released during a frame live until the next, for an update raised on a snapshot.
    std::vector<std::shared_ptr<LazerTaggedEnemies>> released_;
};
