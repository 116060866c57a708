#pragma once
// A headless arena for weapons and bullets: the content pack's arena, test car, weapons, bullets,
// pools and explosion, a started match of stand-ins (match manager, game mode, power-up manager) with
// the wave mode's pooling manager, and stand-in game statics whose catalogue holds the pack's weapons
// and armours. Frames are one physics step (0.02 s) long, so a test can count steps by frames.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "combat/CombatContent.h"
#include "combat/armor/ArmorScriptable.h"
#include "combat/cars/NewPlayerCar.h"
#include "combat/scene/PoolingManager.h"
#include "combat/weapons/NormalWeaponScript.h"
#include "combat/weapons/WeaponScriptable.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/IGameModeManager.h"
#include "interfaces/profile/CarStatsScriptable.h"
#include "platform/prefs/Preferences.h"
#include "testkit/GameScene.h"
#include "testkit/PackLoading.h"
#include "testkit/StandInGameMode.h"
#include "testkit/StandInMatch.h"
#include "testkit/StandInPowerUps.h"
#include "testkit/StandInStatics.h"

namespace combat::testing {

using engine::SceneObject;
using engine::Vec3;

using StartedGameMode = testkit::StandInGameMode;

// What a car was hit with: the change, its type and the hitter.
using Hit = std::tuple<float, DamageType, NewCarClass*>;

class WeaponSceneTest : public testkit::GameSceneTest {
protected:
    static constexpr double kFrameSeconds = 0.02;

    // `moreFolders` of the pack for the types that a higher library's registration adds.
    explicit WeaponSceneTest(Registration registration = RegisterCombatContent,
                             const std::vector<std::string>& moreFolders = {})
        : GameSceneTest(registration, testkit::CarFoldersAnd(WithArenas(moreFolders)), kFrameSeconds) {
        IGameStatics::SeedGameplayRandom(20240611);
    }

    // The test arenas and their navigation beside the car's folders.
    static std::vector<std::string> WithArenas(std::vector<std::string> folders) {
        folders.insert(folders.end(), {"templates/Arenas", "assets/Navigation"});
        return folders;
    }

    ~WeaponSceneTest() override {
        engine_.reset();
        if (!preferences_.empty()) {
            platform::Preferences::SetDevice(nullptr);
            std::filesystem::remove(preferences_);
        }
    }

    // The pack's audio manager, as every match scene has, with a fresh device store of the test's own
    // for its switches.
    void Sound() {
        preferences_ = std::filesystem::path(::testing::TempDir()) /
                       ("weapon-scene-prefs-" + std::to_string(::getpid()) + ".sqlite");
        std::filesystem::remove(preferences_);
        platform::Preferences::SetDevice(std::make_unique<platform::Preferences>(preferences_));
        Instantiate("Audio/AudioManager");
    }

    template <class T>
    T& Asset(std::string_view id) const {
        T* asset = content_->FindAsset<T>(id);
        if (asset == nullptr) {
            throw std::out_of_range("no asset of that type has the id " + std::string(id));
        }
        return *asset;
    }

    // Game statics whose catalogue files every weapon and armour of the pack.
    testkit::StandInStatics& Statics() {
        auto& statics = SceneObject::Create("GameStatics").AddComponent<testkit::StandInStatics>();
        for (const char* id : {"Weapons/FastMachineGun", "Weapons/SlowMachineGun", "Weapons/Shotgun",
                               "Weapons/TwinGun", "Weapons/HomingGun", "Weapons/Laser"}) {
            statics.AddItem(Asset<WeaponScriptable>(id));
        }
        for (const char* id : {"Armors/BasicArmor", "Armors/BastionArmor", "Armors/MirrorArmor"}) {
            statics.AddItem(Asset<ArmorScriptable>(id));
        }
        return statics;
    }

    // A started match of the given kind with the wave mode's pools and a power-up manager.
    testkit::StandInMatch& Match(GameModeType type = GameModeType::PVE) {
        SceneObject& manager = SceneObject::Create("GameManager");
        testkit::StandInMatch& match = manager.AddComponent<testkit::StandInMatch>();
        match.GameType = type;
        SceneObject& poolObject = SceneObject::Create("Pools");
        PVEPoolingManager& pools = poolObject.AddComponent<PVEPoolingManager>();
        pools.VFXPoolerParent = SceneObject::Create("Effects", &poolObject);
        pools.AudioObjectPrefab = Template("Audio/AudioObject");
        pools.PoolingManager::Initialize();  // the shared pools; the drops are the wave mode's
        match.PoolingManager = pools;
        StartedGameMode& mode = manager.AddComponent<StartedGameMode>();
        mode.gameStarted = true;
        match.GameModeManager = mode;
        powerUps_ = &manager.AddComponent<testkit::StandInPowerUps>();
        match.PowerUpManager = powerUps_;
        return match;
    }

    void Arena() { Instantiate("Arenas/TestArena", Vec3{0.0f}, engine::IdentityRotation()); }

    static engine::LayerMask Mask(std::string_view layer) {
        return 1u << engine::Engine::Get().Layers().NameToLayer(layer);
    }

    // The pack's test car on the ground at (x, z), facing `yaw`, woken, alive, on `layer`.
    NewPlayerCar& Car(float x, float z, float yaw = 0.0f, std::string_view layer = "Player") {
        SceneObject& root =
            Instantiate("Cars/TestCar", Vec3{x, kRestingHeight, z}, engine::Euler(0.0f, yaw, 0.0f));
        NewPlayerCar& car = *root.FindChild("Vehicle")->GetComponent<NewPlayerCar>();
        car.Owner().SetLayer(engine::Engine::Get().Layers().NameToLayer(layer));
        car.CustomAwake();
        car._dead = false;
        car.Initialized = true;
        return car;
    }

    // A car on the enemy layer whose hits are recorded; its health outlasts any test.
    NewPlayerCar& Target(float x, float z, std::vector<Hit>& hits) {
        NewPlayerCar& car = Car(x, z, 0.0f, "Enemy");
        car.playerStats.SetCurrentMaxHealth(kEndlessHealth);
        car.playerStats.SetCurrentHealth(kEndlessHealth);
        car.callOnHit.Add(std::function<void(float, DamageType, NewCarClass*)>(
            [&hits](float value, DamageType type, NewCarClass* hitter) {
                hits.emplace_back(value, type, hitter);
            }));
        return car;
    }

    // A player car that targets the enemy layer, set up with LaraCar at level 1 and the weapon.
    NewPlayerCar& ArmedCar(std::string_view weapon, float x = 0.0f, float z = 0.0f, float yaw = 0.0f,
                           int weaponLevel = 1, ArmorScriptable* armor = nullptr, int armorLevel = 1) {
        NewPlayerCar& car = Car(x, z, yaw);
        car.TargetLayer = Mask("Enemy");
        CarStatsScriptable& lara = Asset<CarStatsScriptable>("Cars/LaraCar");
        WeaponScriptable& weaponAsset = Asset<WeaponScriptable>(weapon);
        car.InitializeEquipment(&lara, 1, &weaponAsset, weaponLevel, armor, armorLevel);
        car.playerStats.Initialize(lara, 1, weaponAsset, car.EquippedWeaponLevel, car.EquippedArmor.Get(),
                                   car.EquippedArmorLevel, car);
        return car;
    }

    // The changes of that type among the recorded hits, in order.
    static std::vector<float> ValuesOf(const std::vector<Hit>& hits, DamageType type) {
        std::vector<float> values;
        for (const Hit& hit : hits) {
            if (std::get<1>(hit) == type) {
                values.push_back(std::get<0>(hit));
            }
        }
        return values;
    }

    static NormalWeaponScript& WeaponOf(const NewPlayerCar& car) {
        return dynamic_cast<NormalWeaponScript&>(*car.playerStats.weaponScript);
    }

    // The bullets of the weapon's pool that fly.
    template <class Bullet = BaseBulletScript>
    static std::vector<Bullet*> Flying(const NormalWeaponScript& weapon) {
        std::vector<Bullet*> flying;
        for (Bullet* bullet : weapon.poolerScript->Owner().GetComponentsInChildren<Bullet>(true)) {
            if (bullet->Owner().ActiveSelf()) {
                flying.push_back(bullet);
            }
        }
        return flying;
    }

    static constexpr float kEndlessHealth = 1e6f;

    // Where a test car's root stands with its sphere resting on the arena's ground.
    static constexpr float kRestingHeight = 0.5f;

    testkit::StandInPowerUps* powerUps_ = nullptr;
    std::filesystem::path preferences_;  // the device store, while the scene has sound
};

}  // namespace combat::testing
