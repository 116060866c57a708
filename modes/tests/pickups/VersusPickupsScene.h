#pragma once
// The scene of the versus pickup tests: the shipped versus map with its spawners, the versus pools
// over the shipped pickup and roulette templates (the small icon is the test kit's, the real one
// standing above modes), the match's real power-up manager over the match's table, the versus rules
// with one scoreboard row per car, and the pack's test car on the user's and an opponent's layer. The
// loot generator that draws the pickups' power-ups is seeded.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "combat/cars/NewPlayerCar.h"
#include "combat/scene/PoolingManager.h"
#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/RectTransform.h"
#include "modes/MapScript.h"
#include "modes/PVPGameModeManager.h"
#include "modes/pickups/PVPPickup.h"
#include "modes/pickups/PickupSpawner.h"
#include "modes/powerups/PowerUpManager.h"
#include "testkit/MatchScene.h"
#include "testkit/StandInMatch.h"
#include "testkit/StandInSmallIcon.h"
#include "testkit/StandInSpawner.h"

namespace modes::testing {

// The versus pools on `object`, over the pack's pickup and roulette templates and a small icon of the
// test kit's; the content must hold templates/Pickups and the registry StandInSmallIcon.
inline PVPPoolingManager& AddVersusPools(engine::SceneObject& object, const engine::Content& content) {
    const auto templateOf = [&content](std::string_view id) -> const engine::Template& {
        const engine::Template* found = content.FindTemplate(id);
        if (found == nullptr) {
            throw std::out_of_range("no template has the id " + std::string(id));
        }
        return *found;
    };
    PVPPoolingManager& pools = object.AddComponent<PVPPoolingManager>();
    pools.VFXPoolerParent = engine::SceneObject::Create("Effects", &object);
    pools.AudioObjectPrefab = templateOf("Audio/AudioObject");
    pools.HealthPickupPrefab = templateOf("Pickups/HealthPickup");
    pools.PowerUpPickupPrefab = templateOf("Pickups/PowerupPickup");
    pools.SpecialPickupPrefab = templateOf("Pickups/SpecialPickup");
    pools.PVPPowerupRoullettePrefab = templateOf("Pickups/PowerupRoullette");
    engine::SceneObject& icon = engine::SceneObject::Create("IconTemplate", &object);
    icon.SetActive(false);
    icon.AddComponent<testkit::StandInSmallIcon>();
    pools.SmallPowerupIconsPrefab = engine::Prefab(icon);
    return pools;
}

// The folders of the pack the versus pickups need.
inline std::vector<std::string> PickupFolders() {
    return {"templates/Pickups", "assets/Pickups", "assets/MatchPowerups", "templates/FireTrail"};
}

class VersusPickupsSceneTest : public testkit::MatchSceneTest {
protected:
    static constexpr int kUserLayer = 12;
    static constexpr int kOpponentLayer = 17;

    VersusPickupsSceneTest() : MatchSceneTest(WithMap(PickupFolders())) {
        registry_.Add<testkit::StandInSmallIcon>();  // copied as a live template by the icon pool
        IGameStatics::SeedLootRandom(11);
    }

    // A started versus match on the shipped map, its spawners not yet set out.
    void Match() {
        engine::SceneObject& manager = engine::SceneObject::Create("GameManager");
        match = &manager.AddComponent<testkit::StandInMatch>();
        match->GameType = GameModeType::PVP;
        versus = &manager.AddComponent<PVPGameModeManager>();
        versus->gameStarted = true;
        match->GameModeManager = *versus;
        match->SpawnManager =
            engine::SceneObject::Create("SpawnManager").AddComponent<testkit::StandInSpawner>();
        auto& hud = engine::SceneObject::Create("Interface").AddComponent<testkit::StandInInterface>();
        hud.EnemyMarkerTransform =
            engine::SceneObject::Create("Markers", &hud.Owner()).AddComponent<engine::RectTransform>();
        match->UserInterfaceManager = hud;
        powerUps = &manager.AddComponent<PowerUpManager>();
        powerUps->ScriptablePowerUpList =
            content_->FindAsset<PowerupLootTableScriptable>("MatchPowerups/MatchTable");
        powerUps->InitializePowerManager();
        match->PowerUpManager = *powerUps;
        Pools();
        map = Instantiate("Maps/PVPMap").GetComponent<MapScript>();
        match->mapList.emplace_back(*map);
    }

    // As the versus mode starts the match: every spawner sets out its pickup.
    void SetOutPickups() const { versus->SpawnPickups(); }

    // The map's spawner of that name.
    PickupSpawner& Spawner(const std::string& name) const {
        return *map->Owner().FindChild("Pickups")->FindChild(name)->GetComponent<PickupSpawner>();
    }
    // The pickup lying at the spawner; null when none lies there.
    PVPPickup* PickupAt(const PickupSpawner& spawner) const {
        for (const Pickups kind : {Pickups::Health, Pickups::Powerup, Pickups::Special}) {
            for (const engine::Ref<IPVPPickup>& pooled : pools->PickupPool(kind)->PooledObjects) {
                if (pooled->Owner().ActiveSelf() && !pooled->Collected &&
                    pooled->Owner().Position() == spawner.Owner().Position()) {
                    return dynamic_cast<PVPPickup*>(pooled.Get());
                }
            }
        }
        return nullptr;
    }

    // The pack's test car set up with the profile's car and gun on `layer`, away from every pickup,
    // listed by the spawner with its scoreboard row.
    NewPlayerCar& Car(int layer) {
        engine::SceneObject& root = Instantiate(
            "Cars/TestCar", engine::Vec3{0.0f, 0.5f, -60.0f + 5.0f * cars_}, engine::IdentityRotation());
        NewPlayerCar& car = *root.FindChild("Vehicle")->GetComponent<NewPlayerCar>();
        car.Owner().SetLayer(layer);
        car.PowerupIconHolder = engine::SceneObject::Create("PowerupIcons", &car.Owner());
        car.CustomAwake();
        car.Initialize(car_, 1, content_->FindAsset<WeaponScriptable>("Weapons/FastMachineGun"), 1, nullptr,
                       1);
        dynamic_cast<testkit::StandInSpawner&>(*match->SpawnManager).Spawn(car);
        versus->AddPlayerRow("Player " + std::to_string(++cars_), 1);
        return car;
    }

    // Puts the car on the spot and runs a frame, so that its body meets what lies there. The body
    // follows its rolling sphere, which goes along at rest.
    void DriveTo(NewPlayerCar& car, const engine::Vec3& spot) {
        engine::RigidBody& sphere =
            *car.Owner().Parent()->FindChild("PhysicsSphere")->GetComponent<engine::RigidBody>();
        sphere.SetVelocity(engine::Vec3{0.0f});
        sphere.SetPosition(spot);
        car.Owner().Parent()->SetPosition(spot);
        RunFor(kFrameSeconds);
    }
    void DriveAway(NewPlayerCar& car) { DriveTo(car, engine::Vec3{0.0f, 0.5f, -70.0f}); }

    // Seeds the loot generator with the first seed whose first `count` draws of the pickups' table
    // satisfy `wanted`.
    void SeedDrawsFor(int count, const std::function<bool(const std::vector<int>&)>& wanted) const {
        const auto& table = *content_->FindAsset<PowerupLootTableScriptable>("MatchPowerups/PickupTable");
        for (std::uint32_t seed = 1; seed < 100000; ++seed) {
            engine::RandomGenerator generator(seed);
            std::vector<int> draws;
            for (int draw = 0; draw < count; ++draw) {
                draws.push_back(table.GetPowerupIndex(generator.Next(0, 100)));
            }
            if (wanted(draws)) {
                IGameStatics::SeedLootRandom(seed);
                return;
            }
        }
        ADD_FAILURE() << "no seed gives the draws asked for";
    }

    testkit::StandInMatch* match = nullptr;
    PVPGameModeManager* versus = nullptr;
    PowerUpManager* powerUps = nullptr;
    PVPPoolingManager* pools = nullptr;
    MapScript* map = nullptr;

private:
    static std::vector<std::string> WithMap(std::vector<std::string> folders) {
        folders.insert(folders.end(), {"templates/Maps/PVPMap.json", "assets/Navigation"});
        return folders;
    }

    void Pools() {
        engine::SceneObject& object = engine::SceneObject::Create("Pools");
        pools = &AddVersusPools(object, *content_);
        match->PoolingManager = *pools;
        pools->Initialize();
    }

    int cars_ = 0;
};

}  // namespace modes::testing
