#pragma once
// A headless versus match for the opponents: the pack's test arena with its navigation surface, the
// test kit's stand-in match, versus rules and spawner, the versus pools with stand-in pickups, and
// test cars on the arena, each with its own object name as the versus mode names them. An opponent is
// a test car with the driver, its navigation child and a behaviour tree, set up in the versus mode's
// order. One physics step a frame.

#include <gtest/gtest.h>

#include <string>

#include "combat/cars/NewPlayerCar.h"
#include "combat/scene/PoolingManager.h"
#include "combat/specials/SpecialAttack.h"
#include "combat/weapons/WeaponPrefabScripts.h"
#include "enemies/EnemiesContent.h"
#include "enemies/ai/NavigatorChild.h"
#include "enemies/versus/PlayerAIScript.h"
#include "engine/ai/BehaviourTree.h"
#include "engine/ai/BehaviourTreeAsset.h"
#include "engine/nav/NavMeshAgent.h"
#include "testkit/GameScene.h"
#include "testkit/StandInGameMode.h"
#include "testkit/StandInMatch.h"
#include "testkit/StandInPickup.h"
#include "testkit/StandInSpawner.h"

namespace enemies::testing {

using engine::SceneObject;
using engine::Vec3;

// A special attack that always fires, and counts its shots.
class CountingSpecial : public SpecialAttack {
public:
    int shots = 0;
    bool Shoot() override {
        ++shots;
        return true;
    }
};

class VersusSceneTest : public testkit::GameSceneTest {
public:
    static constexpr double kPhysicsFrame = 0.02;
    static constexpr int kPickupsPerKind = 3;

    VersusSceneTest()
        : GameSceneTest(RegisterEnemiesContent,
                        {"templates/Cars/TestCar.json", "templates/Effects", "templates/Arenas",
                         "templates/Audio/AudioObject.json", "assets/Audio/MixerGroups", "assets/Vehicles",
                         "assets/Navigation", "assets/Opponents"},
                        kPhysicsFrame) {
        registry_.Add<testkit::StandInPickup>();  // copied as a live template by the pickup pools
    }

    // A started versus match on the arena, with its spawner and pools.
    void Match() {
        Instantiate("Arenas/TestArena", Vec3{0.0f}, engine::IdentityRotation());
        SceneObject& manager = SceneObject::Create("GameManager");
        match = &manager.AddComponent<testkit::StandInMatch>();
        match->GameType = GameModeType::PVP;
        versus = &manager.AddComponent<testkit::StandInVersusMode>();
        versus->gameStarted = true;
        match->GameModeManager = *versus;
        spawner = &SceneObject::Create("SpawnManager").AddComponent<testkit::StandInSpawner>();
        match->SpawnManager = *spawner;
        SceneObject& poolRoot = SceneObject::Create("PoolingManager");
        pools = &poolRoot.AddComponent<PVPPoolingManager>();
        match->PoolingManager = *pools;
        SceneObject& templates = SceneObject::Create("Templates");
        templates.SetActive(false);
        SceneObject& pickup = SceneObject::Create("Pickup", &templates);
        pickup.AddComponent<testkit::StandInPickup>();
        for (auto* pool :
             {&pools->HealthPickupPooler, &pools->PowerupPickupPooler, &pools->SpecialPickupPooler}) {
            pool->emplace(engine::Prefab(pickup), kPickupsPerKind, &poolRoot, false);
        }
    }

    // A test car named `name`, set up, alive and listed by the spawner.
    NewPlayerCar& Car(const std::string& name, const Vec3& position, float health = 100.0f) {
        SceneObject& root = Instantiate("Cars/TestCar", position, engine::IdentityRotation());
        NewPlayerCar& car = *root.FindChild("Vehicle")->GetComponent<NewPlayerCar>();
        car.Owner().SetName(name);
        SetUpCar(car, health);
        return car;
    }

    // A test car driven by an opponent's driver with the tree of that asset id, set up as the versus
    // mode sets it up.
    PlayerAIScript& Opponent(const std::string& name, const Vec3& position, const std::string& tree = "") {
        SceneObject& root = Instantiate("Cars/TestCar", position, engine::IdentityRotation());
        SceneObject& vehicle = *root.FindChild("Vehicle");
        vehicle.SetName(name);
        SceneObject& navigator = SceneObject::Create("Navigator", &vehicle);
        engine::NavMeshAgent& agent = navigator.AddComponent<engine::NavMeshAgent>();
        agent.speed = 20.0f;
        agent.radius = 1.0f;
        NavigatorChild& child = navigator.AddComponent<NavigatorChild>();
        child.meshAgent = agent;
        PlayerAIScript& driver = vehicle.AddComponent<PlayerAIScript>();
        child.dataTarget = driver;
        driver.navigatingStuff = child;
        driver.obstacleLayerMask = engine::LayerMask{1} << engine_->Layers().NameToLayer("Obstacle");
        driver.BehaviourTree = vehicle.AddComponent<engine::bt::BehaviourTree>();
        if (!tree.empty()) {
            driver.BehaviourTree->SetTree(content_->FindAsset<engine::bt::BehaviourTreeAsset>(tree));
            driver.CustomAIAwake(12.0f);
            driver.Initialize();
        }
        SetUpCar(*vehicle.GetComponent<NewPlayerCar>(), 100.0f);
        return driver;
    }

    // A weapon on the car whose in-range list the test fills.
    static WeaponPrefabScripts& Weapon(NewPlayerCar& car) {
        if (WeaponPrefabScripts* weapon = car.playerStats.weaponScript.Get()) {
            return *weapon;
        }
        WeaponPrefabScripts& weapon =
            SceneObject::Create("Weapon", &car.Owner()).AddComponent<WeaponPrefabScripts>();
        car.playerStats.weaponScript = weapon;
        return weapon;
    }

    static CountingSpecial& Special(NewPlayerCar& car) {
        CountingSpecial& special =
            SceneObject::Create("Special", &car.Owner()).AddComponent<CountingSpecial>();
        car.specialAttackScript = special;
        return special;
    }

    // A pickup of the kind set out at `position`.
    IPVPPickup& PickupAt(Pickups kind, std::size_t index, const Vec3& position) {
        auto& pool = kind == Pickups::Health    ? pools->HealthPickupPooler
                     : kind == Pickups::Powerup ? pools->PowerupPickupPooler
                                                : pools->SpecialPickupPooler;
        IPVPPickup& pickup = *pool->PooledObjects.at(index);
        pickup.Owner().SetActive(true);
        pickup.Owner().SetPosition(position);
        pickup.Collected = false;
        return pickup;
    }

    testkit::StandInMatch* match = nullptr;
    testkit::StandInVersusMode* versus = nullptr;
    testkit::StandInSpawner* spawner = nullptr;
    PVPPoolingManager* pools = nullptr;

private:
    void SetUpCar(NewPlayerCar& car, float health) {
        car.CustomAwake();
        car.NewCarClass::Initialize(nullptr, 1, nullptr, 1, nullptr, 1);
        car._dead = false;
        car.Initialized = true;
        car.BaseMaxHealth = health;
        car.MainHealth = health;
        spawner->Spawn(car);
    }
};

}  // namespace enemies::testing
