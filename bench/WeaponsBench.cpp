// Frame costs of a fire fight: 20 armed cars of the content pack in its test arena firing volleys of
// pooled bullets at 30 dummy cars, about 500 bullets in flight that hit, time out and go back to
// their pools; against the same scene where the benchmark itself launches and recycles as many plain
// rigid bodies of the bullets' shape along the same lines (headline: the first over the second, at
// most 1.5). The counting allocator (CountingAllocator.h) tells what a shot allocates on its way out
// of the pool, in flight and back, and what a hit allocates, beside plain bodies on the same roads.
// And the fire fight's weapons with the shots' power-ups against the same without them (headline: at
// most 2 times). And a versus-mode laser fight: 4 cars, each aiming and firing three beams by itself at its
// own 10 cars, against the same scene whose cars carry no laser (headline: at most 1.5 times).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchPack.h"
#include "bench/CountingAllocator.h"
#include "combat/CombatContent.h"
#include "combat/bullets/BaseBulletScript.h"
#include "combat/bullets/BulletPowerupEffects.h"
#include "combat/cars/NewPlayerCar.h"
#include "combat/scene/PoolingManager.h"
#include "combat/weapons/LazerPowerupEffects.h"
#include "combat/weapons/LazerWeaponScript.h"
#include "combat/weapons/NormalWeaponScript.h"
#include "engine/content/Content.h"
#include "engine/content/Prefab.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "interfaces/modes/IGameModeManager.h"
#include "interfaces/profile/CarStatsScriptable.h"
#include "platform/prefs/Preferences.h"
#include "testkit/StandInGameMode.h"
#include "testkit/StandInMatch.h"
#include "testkit/StandInPowerUps.h"
#include "testkit/StandInStatics.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

constexpr int kShooters = 20;
constexpr int kDummies = 30;
constexpr float kStep = 0.02f;
// The volley: 5 bullets 4 degrees apart every 0.2 s, flying 40 m/s for 1 s: 25 a car in flight.
constexpr int kVolley = 5;
constexpr float kFanStep = 4.0f;
constexpr float kPeriod = 0.2f;
constexpr float kLifeTime = 1.0f;
constexpr float kSpeed = 40.0f;
constexpr int kWarmUpSteps = 150;
// Before allocations are counted: time for the pools, the engine's buffers and Bullet's tables to
// reach the sizes they keep (the hit effects' pool grows by its busiest frame, which comes late).
constexpr int kSettleSteps = 1500;

using StartedMode = testkit::StandInGameMode;

// A started match in the pack's test arena, with its sound, pools, power-up manager and game statics
// whose catalogue holds `weapons`; its frames are one physics step long.
class MatchScene {
public:
    MatchScene(GameModeType type, const std::vector<std::string>& weapons) {
        RegisterCombatContent(registry_);
        content_ = bench::LoadPackOrAbort(
            registry_,
            {"templates/Cars/TestCar.json", "templates/Effects", "templates/Arenas", "templates/Weapons",
             "templates/Bullets", "templates/Audio", "assets/Vehicles", "assets/Armors", "assets/Powerups",
             "assets/Weapons", "assets/Cars", "assets/Audio", "assets/Navigation"});
        engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::FixedClock>(kStep));
        content_->Settings().ApplyTo(*engine_);
        engine::Instantiate(*content_->FindTemplate("Arenas/TestArena"));
        // Every match scene sounds through its audio manager, which keeps its switches on the device.
        platform::Preferences::SetDevice(std::make_unique<platform::Preferences>(preferences_));
        engine::Instantiate(*content_->FindTemplate("Audio/AudioManager"));
        MakeMatch(type, weapons);
    }

    ~MatchScene() {
        engine_.reset();
        platform::Preferences::SetDevice(nullptr);
        std::filesystem::remove(preferences_);
    }
    MatchScene(const MatchScene&) = delete;
    MatchScene& operator=(const MatchScene&) = delete;

    engine::Engine& Engine() { return *engine_; }
    // Where the bench's own bodies go: beside the weapons' pools, as deep in the tree as the bullets.
    SceneObject& PoolParent() const { return PoolingManager::OfMatch()->Owner(); }

    template <class T>
    T& Asset(const std::string& id) const {
        return *content_->FindAsset<T>(id);
    }
    const engine::Content& ContentOf() const { return *content_; }

    // A woken test car on the ground, alive, on `layer`; one on the enemy layer takes every hit and
    // never dies.
    NewPlayerCar& Car(float x, float z, const char* layer) {
        SceneObject& root = *engine::Instantiate(*content_->FindTemplate("Cars/TestCar"), Vec3{x, 0.5f, z},
                                                 engine::IdentityRotation());
        NewPlayerCar& car = *root.FindChild("Vehicle")->GetComponent<NewPlayerCar>();
        car.Owner().SetLayer(engine_->Layers().NameToLayer(layer));
        car.CustomAwake();
        car._dead = false;
        car.Initialized = true;
        car.playerStats.OwnerScript = car;  // so that the car's own health is endless too
        car.playerStats.SetCurrentMaxHealth(kEndlessHealth);
        car.playerStats.SetCurrentHealth(kEndlessHealth);
        return car;
    }

    // A player car at (x, z) that targets the enemy layer, armed with `weapon` at level 1.
    NewPlayerCar& Armed(WeaponScriptable& weapon, float x, float z = 0.0f) {
        NewPlayerCar& car = Car(x, z, "Player");
        car.TargetLayer = engine_->Layers().Mask({"Enemy"});
        CarStatsScriptable& lara = Asset<CarStatsScriptable>("Cars/LaraCar");
        car.InitializeEquipment(&lara, 1, &weapon, 1, nullptr, 1);
        car.playerStats.Initialize(lara, 1, weapon, 1, nullptr, 1, car);
        return car;
    }

private:
    static constexpr float kEndlessHealth = 1e9f;

    void MakeMatch(GameModeType type, const std::vector<std::string>& weapons) {
        SceneObject& manager = SceneObject::Create("GameManager");
        auto& match = manager.AddComponent<testkit::StandInMatch>();
        match.GameType = type;
        SceneObject& poolObject = SceneObject::Create("Pools");
        auto& pools = poolObject.AddComponent<PVEPoolingManager>();
        pools.VFXPoolerParent = SceneObject::Create("Effects", &poolObject);
        pools.AudioObjectPrefab = *content_->FindTemplate("Audio/AudioObject");
        pools.PoolingManager::Initialize();
        match.PoolingManager = pools;
        auto& mode = manager.AddComponent<StartedMode>();
        mode.gameStarted = true;
        match.GameModeManager = mode;
        match.PowerUpManager = manager.AddComponent<testkit::StandInPowerUps>();
        auto& statics = SceneObject::Create("GameStatics").AddComponent<testkit::StandInStatics>();
        for (const std::string& weapon : weapons) {
            statics.AddItem(Asset<WeaponScriptable>(weapon));
        }
    }

    const std::filesystem::path preferences_ =
        std::filesystem::temp_directory_path() /
        ("bench-weapons-prefs-" + std::to_string(::getpid()) + ".sqlite");
    engine::TypeRegistry registry_;
    std::unique_ptr<engine::Content> content_;
    std::unique_ptr<engine::Engine> engine_;
};

// The arena with its shooters and dummies. The shooters carry the scatter gun, tuned to the volley
// above; the dummies stand in a band 34 to 40 m ahead, where the bullets end their flight, so that
// about as many hit a dummy late as time out.
class FireFight : public MatchScene {
public:
    // `moreWeapons` join the catalogue for cars a fight adds.
    explicit FireFight(int shooters = kShooters, int dummies = kDummies,
                       const std::vector<std::string>& moreWeapons = {})
        : MatchScene(GameModeType::PVE, WithShotgun(moreWeapons)) {
        NormalWeaponScriptable& gun = Asset<NormalWeaponScriptable>("Weapons/Shotgun");
        gun.baseBulletAmount = kVolley;
        gun.baseDegreesBetweenBullet = kFanStep;
        gun.baseAttackSpeedValue = kPeriod;
        gun.baseBulletLifetime = kLifeTime;
        gun.baseBulletSpeed = kSpeed;
        gun.randomizeBulletLifetime = false;
        for (int i = 0; i < shooters; ++i) {
            shooters_.push_back(&Armed(gun, -38.0f + 4.0f * static_cast<float>(i)));
        }
        for (int i = 0; i < dummies; ++i) {
            Dummy(-45.0f + 3.1f * static_cast<float>(i), 34.0f + 2.0f * static_cast<float>(i % 4));
        }
    }

    const std::vector<NewPlayerCar*>& Shooters() const { return shooters_; }
    static NormalWeaponScript& WeaponOf(const NewPlayerCar& car) {
        return static_cast<NormalWeaponScript&>(*car.playerStats.weaponScript);
    }

    // One frame, a physics step long, with every shooter pulling its trigger as a car's aim does.
    void FireFrame() {
        for (NewPlayerCar* shooter : shooters_) {
            WeaponOf(*shooter).Shoot();
        }
        Engine().Tick();
    }

    int BulletsInFlight() const {
        int flying = 0;
        for (const NewPlayerCar* shooter : shooters_) {
            flying += BulletsInFlight(*shooter);
        }
        return flying;
    }
    static int BulletsInFlight(const NewPlayerCar& shooter) {
        int flying = 0;
        const auto& pool = static_cast<const PlayerBulletsPoolManager&>(*WeaponOf(shooter).poolerScript);
        for (const engine::Ref<NormalBulletScript>& bullet : pool.playerBulletPool) {
            flying += bullet->Owner().ActiveSelf() ? 1 : 0;
        }
        return flying;
    }

    NewPlayerCar& Dummy(float x, float z) { return Car(x, z, "Enemy"); }

private:
    static std::vector<std::string> WithShotgun(std::vector<std::string> weapons) {
        weapons.emplace_back("Weapons/Shotgun");
        return weapons;
    }

    std::vector<NewPlayerCar*> shooters_;
};

// Times frames after a warm-up, counting what flies in each (or what `counter` names).
template <class Frame, class InFlight>
void TimeFrames(benchmark::State& state, Frame frame, InFlight inFlight, const char* counter = "in_flight") {
    for (int i = 0; i < kWarmUpSteps; ++i) {
        frame();
    }
    double flying = 0.0;
    for (auto _ : state) {
        frame();
        flying += inFlight();
    }
    state.counters[counter] = flying / static_cast<double>(state.iterations());
}

void BulletsInFlight(benchmark::State& state) {
    FireFight fight;
    TimeFrames(
        state, [&] { fight.FireFrame(); }, [&] { return fight.BulletsInFlight(); });
}
BENCHMARK(BulletsInFlight)->Unit(benchmark::kMicrosecond);

// The same scene without a shot fired; the benchmark launches plain bodies of the bullets' shape
// from the same muzzles along the same fans, and switches each off when its life ends.
class PlainBodies {
public:
    explicit PlainBodies(FireFight& fight) : fight_(fight) {
        const engine::LayerTable& layers = fight.Engine().Layers();
        SceneObject& holder = SceneObject::Create("PlainBodies", &fight.PoolParent());
        for (NewPlayerCar* shooter : fight.Shooters()) {
            for (int i = 0; i < kVolley * (static_cast<int>(kLifeTime / kPeriod) + 1); ++i) {
                SceneObject& object = SceneObject::Create("PlainBody", &holder);
                object.SetLayer(layers.NameToLayer("Player"));
                auto& sphere = object.AddComponent<engine::SphereCollider>();
                sphere.SetTrigger(true);
                sphere.SetRadius(0.25f);
                auto& body = object.AddComponent<engine::RigidBody>();
                body.SetMass(0.1f);
                body.SetUseGravity(false);
                object.SetActive(false);
                bodies_.push_back({&body, 0.0f, shooter});
            }
        }
    }

    // Switches off the bodies whose life has run out.
    void Recycle() {
        for (Body& body : bodies_) {
            SceneObject& object = body.body->Owner();
            if (object.ActiveSelf() && (body.life -= kStep) <= 0.0f) {
                object.SetActive(false);
            }
        }
    }

    // A volley from every shooter once a period has passed; the bodies launched.
    int LaunchDue() {
        const float now = engine::Time::GameTime();
        if (now + 1e-4f < nextVolley_) {
            return 0;
        }
        nextVolley_ = now + kPeriod;
        int launched = 0;
        for (NewPlayerCar* shooter : fight_.Shooters()) {
            launched += Launch(*shooter);
        }
        return launched;
    }

    void Frame() {
        Recycle();
        LaunchDue();
        fight_.Engine().Tick();
    }

    int InFlight() const {
        int flying = 0;
        for (const Body& body : bodies_) {
            flying += body.body->Owner().ActiveSelf() ? 1 : 0;
        }
        return flying;
    }

private:
    struct Body {
        engine::RigidBody* body;
        float life;
        NewPlayerCar* shooter;
    };

    int Launch(const NewPlayerCar& shooter) {
        const NormalWeaponScript& weapon = FireFight::WeaponOf(shooter);
        const Vec3 muzzle = weapon.shootingPoint->Position();
        const Vec3 forward = shooter.shootTransform->Forward();
        const float start = WeaponPrefabScripts::FanStart(kVolley, kFanStep);
        int launched = 0;
        for (Body& body : bodies_) {
            SceneObject& object = body.body->Owner();
            if (body.shooter != &shooter || object.ActiveSelf()) {
                continue;
            }
            const Vec3 direction =
                engine::AngleAxis(-start + kFanStep * static_cast<float>(launched), engine::axis::Up) *
                forward;
            object.SetPosition(muzzle);
            object.SetActive(true);
            object.SetForward(direction);
            body.body->SetVelocity(direction * kSpeed);
            body.life = kLifeTime;
            if (++launched == kVolley) {
                break;
            }
        }
        return launched;
    }

    FireFight& fight_;
    std::vector<Body> bodies_;
    float nextVolley_ = 0.0f;
};

void PlainBodiesInFlight(benchmark::State& state) {
    FireFight fight;
    PlainBodies bodies(fight);
    TimeFrames(
        state, [&] { bodies.Frame(); }, [&] { return bodies.InFlight(); });
}
BENCHMARK(PlainBodiesInFlight)->Unit(benchmark::kMicrosecond);

// The versus-mode laser fight: 4 cars 30 m apart, each with its own 10 cars in two rows 6 and 10 m
// ahead. With lasers, every car aims and fires three beams 10 degrees apart by itself, as a versus
// car does (it disregards its speed, standing still); without, the same cars carry no weapon.
constexpr int kLaserCars = 4;
constexpr int kCarsPerLaser = 10;
constexpr float kBeams = 3.0f;

class LaserFight : public MatchScene {
public:
    explicit LaserFight(bool lasers) : MatchScene(GameModeType::PVP, {"Weapons/Laser"}) {
        LazerWeaponScriptable& laser = Asset<LazerWeaponScriptable>("Weapons/Laser");
        laser.baseBulletAmount = kBeams;
        laser.baseDegreesBetweenBullet = 10.0f;
        for (int i = 0; i < kLaserCars; ++i) {
            const float x = -45.0f + 30.0f * static_cast<float>(i);
            NewPlayerCar& car = lasers ? Armed(laser, x) : Car(x, 0.0f, "Player");
            car.DisregardSpeed = true;
            for (int j = 0; j < kCarsPerLaser; ++j) {
                Car(x - 4.0f + 2.0f * static_cast<float>(j % 5), j < 5 ? 6.0f : 10.0f, "Enemy");
            }
            shooters_.push_back(&car);
        }
    }

    // Cars that a beam holds tagged now.
    int Tagged() const {
        int tagged = 0;
        for (const NewPlayerCar* car : shooters_) {
            if (const auto* laser =
                    dynamic_cast<const LazerWeaponScript*>(car->playerStats.weaponScript.Get())) {
                for (const engine::Ref<LazerBehaviourScript>& beam : laser->currentLasers) {
                    tagged += static_cast<int>(beam->SerializedList.size());
                }
            }
        }
        return tagged;
    }

private:
    std::vector<NewPlayerCar*> shooters_;
};

void LasersFiring(benchmark::State& state) {
    LaserFight fight(true);
    TimeFrames(
        state, [&] { fight.Engine().Tick(); }, [&] { return fight.Tagged(); }, "tagged");
}
BENCHMARK(LasersFiring)->Unit(benchmark::kMicrosecond);

void CarsWithoutLasers(benchmark::State& state) {
    LaserFight fight(false);
    TimeFrames(
        state, [&] { fight.Engine().Tick(); }, [&] { return fight.Tagged(); }, "tagged");
}
BENCHMARK(CarsWithoutLasers)->Unit(benchmark::kMicrosecond);

// The fire fight with the shots' power-ups: 8 shooters keep about 200 bullets in flight among the
// 30 dummies, every bullet piercing, bouncing and chaining lightning, and one laser amid the dummies
// chains lightning and blasts at every tick; against the same weapons without a component (headline:
// at most 2 times).
constexpr int kPowerupShooters = 8;

class PowerupFight : public FireFight {
public:
    explicit PowerupFight(bool powerups) : FireFight(kPowerupShooters, kDummies, {"Weapons/Laser"}) {
        LazerWeaponScriptable& laserAsset = Asset<LazerWeaponScriptable>("Weapons/Laser");
        NewPlayerCar& laserCar = Armed(laserAsset, 0.0f, 24.0f);
        laserCar.DisregardSpeed = true;
        laser_ = &static_cast<LazerWeaponScript&>(*laserCar.playerStats.weaponScript);
        if (!powerups) {
            return;
        }
        const std::string lightning = "LightningPowerupEffect1";
        PoolingManager::OfMatch()->AddToVFXPoolWithPrefab(Template("Effects/LightningPowerupEffect1"));
        PoolingManager::OfMatch()->AddToVFXPoolWithPrefab(Template("Effects/BombPowerupExplosion1"));
        for (NewPlayerCar* shooter : Shooters()) {
            NormalWeaponScript& weapon = WeaponOf(*shooter);
            BaseBulletScript& bullet = *weapon.currentBullet;
            auto& pierce = AddTo<PierceEffect>(bullet, 2);
            pierce.PierceAmount = pierce.DefaultPierceAmount = 2;
            auto& bounce = AddTo<BounceEffect>(bullet, 1);
            bounce.bounceAmount = bounce.defaultBounceAmount = 2;
            auto& chain = AddTo<NormalWeaponLightningEffect>(bullet, 0);
            chain.HitCount = chain.defaultHitCount = 2;
            chain.damageModifier = 0.5f;
            chain.VFXID = lightning;
            weapon.UpdateBullet();
        }
        LazerBehaviourScript& beam = *laser_->currentLaser;
        auto& laserChain = beam.Owner().AddComponent<LazerLightningEffect>();
        laserChain.HitCount = laserChain.DefaultHitCount = 3;
        laserChain.damageModifier = 0.5f;
        laserChain.VFXID = lightning;
        beam.powerupList.emplace_back(laserChain);
        auto& bomb = beam.Owner().AddComponent<LazerBombEffect>();
        bomb.damageModifier = 0.5f;
        bomb.VFXID = "BombPowerupExplosion1";
        beam.powerupList.emplace_back(bomb);
        laser_->UpdateBullet();
    }

    int ShotsInFlight() const {
        int tagged = 0;
        for (const engine::Ref<LazerBehaviourScript>& beam : laser_->currentLasers) {
            tagged += static_cast<int>(beam->SerializedList.size());
        }
        return BulletsInFlight() + tagged;
    }

private:
    const engine::Template& Template(const std::string& id) const { return *ContentOf().FindTemplate(id); }

    template <class Effect>
    static Effect& AddTo(BaseBulletScript& bullet, int priority) {
        Effect& effect = bullet.Owner().AddComponent<Effect>();
        effect.priority = priority;
        bullet.AddBulletPowerup(effect);
        return effect;
    }

    LazerWeaponScript* laser_ = nullptr;
};

void ShotsWithPowerups(benchmark::State& state) {
    PowerupFight fight(true);
    TimeFrames(
        state, [&] { fight.FireFrame(); }, [&] { return fight.ShotsInFlight(); });
}
BENCHMARK(ShotsWithPowerups)->Unit(benchmark::kMicrosecond);

void ShotsWithoutPowerups(benchmark::State& state) {
    PowerupFight fight(false);
    TimeFrames(
        state, [&] { fight.FireFrame(); }, [&] { return fight.ShotsInFlight(); });
}
BENCHMARK(ShotsWithoutPowerups)->Unit(benchmark::kMicrosecond);

// What shots allocate in steady state, in a scene of one shooter: in the calls that launch them, in
// the frames they only fly, and in the frames some of them end (a time-out, or a hit), each frame
// counted above what the scene allocates in a frame with nothing in flight. The same roads of plain
// bodies launched and recycled by the benchmark show what the engine itself allocates on them.
struct Road {
    double launching = 0.0;
    double flying = 0.0;
    double ending = 0.0;
    double shots = 0.0;
    double ended = 0.0;
};

template <class Launch, class InFlight, class Frame>
Road Measure(benchmark::State& state, Launch launch, InFlight inFlight, Frame frame) {
    constexpr int kIdleFrames = 60;
    for (int i = 0; i < kIdleFrames; ++i) {
        frame();
    }
    const std::uint64_t idleStart = bench::CountedAllocations();
    for (int i = 0; i < kIdleFrames; ++i) {
        frame();
    }
    const double idle = static_cast<double>(bench::CountedAllocations() - idleStart) / kIdleFrames;
    for (int i = 0; i < kSettleSteps; ++i) {
        launch();
        frame();
    }
    Road road;
    for (auto _ : state) {
        const std::uint64_t start = bench::CountedAllocations();
        const int launched = launch();
        const std::uint64_t launchedAt = bench::CountedAllocations();
        const int flying = inFlight();
        frame();
        const int ended = flying - inFlight();
        const double above = static_cast<double>(bench::CountedAllocations() - launchedAt) - idle;
        road.shots += launched;
        road.launching += static_cast<double>(launchedAt - start);
        (ended > 0 ? road.ending : road.flying) += above;
        road.ended += ended;
    }
    return road;
}

void Report(benchmark::State& state, const Road& road, const char* ending) {
    state.counters["launch_per_shot"] = road.launching / road.shots;
    state.counters["flight_per_shot"] = road.flying / road.shots;
    state.counters[ending] = road.ended > 0.0 ? road.ending / road.ended : 0.0;
}

Road BulletRoad(benchmark::State& state, bool atADummy) {
    FireFight range(1, 0);
    NewPlayerCar& shooter = *range.Shooters().front();
    NormalWeaponScript& weapon = FireFight::WeaponOf(shooter);
    const Vec3 muzzle = weapon.shootingPoint->Position();
    if (atADummy) {
        shooter.shootTransform->SetForward(range.Dummy(muzzle.x, 10.0f).Owner().Position() - muzzle);
    } else {
        shooter.shootTransform->SetForward(-engine::axis::Forward);  // open ground behind it
    }
    return Measure(
        state,
        [&] {
            const int before = FireFight::BulletsInFlight(shooter);
            weapon.Shoot();
            return FireFight::BulletsInFlight(shooter) - before;
        },
        [&] { return FireFight::BulletsInFlight(shooter); }, [&] { range.Engine().Tick(); });
}

void AllocationsOfBulletsTimingOut(benchmark::State& state) {
    Report(state, BulletRoad(state, false), "return_per_shot");
}
BENCHMARK(AllocationsOfBulletsTimingOut)->Iterations(500);

void AllocationsOfBulletsHitting(benchmark::State& state) {
    Report(state, BulletRoad(state, true), "hit_per_shot");
}
BENCHMARK(AllocationsOfBulletsHitting)->Iterations(500);

void AllocationsOfPlainBodies(benchmark::State& state) {
    FireFight range(1, 0);
    range.Shooters().front()->shootTransform->SetForward(-engine::axis::Forward);
    PlainBodies bodies(range);
    Report(state,
           Measure(
               state, [&] { return bodies.LaunchDue(); }, [&] { return bodies.InFlight(); },
               [&] {
                   bodies.Recycle();
                   range.Engine().Tick();
               }),
           "return_per_shot");
}
BENCHMARK(AllocationsOfPlainBodies)->Iterations(500);

}  // namespace
