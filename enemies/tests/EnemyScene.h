#pragma once
// A headless wave-mode match for the enemies: the content pack's test arena (ground, walls, its
// navigation surface and path) and its enemy car, the test kit's stand-in match manager and spawner,
// a wave-mode pooling manager, recorders of what the enemies ask of the wave mode, and the test car
// as the user's car. One physics step a frame unless a test asks for longer frames.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "combat/bullets/EnemyBulletsPoolManager.h"
#include "combat/cars/NewPlayerCar.h"
#include "combat/scene/PoolingManager.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "enemies/EnemiesContent.h"
#include "enemies/ai/NavigatorChild.h"
#include "enemies/ai/NormalMovement.h"
#include "enemies/base/MovingEnemyClass.h"
#include "enemies/pools/EnemyPooler.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "interfaces/modes/EnemyDataScriptable.h"
#include "interfaces/modes/IDropStats.h"
#include "interfaces/modes/IWaveManager.h"
#include "interfaces/modes/StageScriptable.h"
#include "testkit/GameScene.h"
#include "testkit/StandInMatch.h"
#include "testkit/StandInSpawner.h"
#include "testkit/StandInWaveMode.h"

namespace enemies::testing {

using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

// The rewards the wave mode is asked for, in order.
class RecordedWaves : public testkit::StandInWaveMode {
public:
    struct Reward {
        std::string enemy;  // its inGameID
        EnemyCategory category;
    };
    std::vector<Reward> rewards;

    void DropItem(BaseEnemyClass& vehicle, EnemyCategory category) override {
        rewards.push_back({vehicle.inGameID, category});
    }
};

// The gold the stage's drops are asked to place.
class RecordedDrops : public IDropStats {
public:
    struct Gold {
        Vec3 position;
        int amount;
        double time;  // game seconds
    };
    std::vector<Gold> gold;

    void DropGold(const Vec3& pos, int amount) override {
        gold.push_back({pos, amount, engine::Time::GameTimeExact()});
    }
    void Init() override {}
    void ResetWaveValues() override {}
};

// The shots asked of the enemies' shared bullet pool, which it then fires.
class RecordedBullets : public EnemyBulletsPoolManager {
public:
    struct Shot {
        double time;  // game seconds
        Vec3 position;
        Vec3 direction;
        float speed;
        float damage;
        Vec3 velocity;
        float lifeTime;
        NewCarClass* shooter;
        Vec3 shooterPosition;
    };
    std::vector<Shot> shots;

    void ShootBullet(const Vec3& spawnPosition, const Vec3& direction, float speed, float damage,
                     const Vec3& vehicleVelocity, float lifeTime, NewCarClass* enemyScript) override {
        shots.push_back({engine::Time::GameTimeExact(), spawnPosition, direction, speed, damage,
                         vehicleVelocity, lifeTime, enemyScript, enemyScript->Owner().Position()});
        EnemyBulletsPoolManager::ShootBullet(spawnPosition, direction, speed, damage, vehicleVelocity,
                                             lifeTime, enemyScript);
    }
};

// A health change a car was told of: the value, its type and the hitter.
using Hit = std::tuple<float, DamageType, NewCarClass*>;

class EnemySceneTest : public testkit::GameSceneTest {
protected:
    static constexpr double kPhysicsFrame = 0.02;

    explicit EnemySceneTest(double frameSeconds = kPhysicsFrame)
        : GameSceneTest(RegisterEnemiesContent,
                        {"templates/Enemies/EnemyCar.json",
                         "templates/Enemies/Parts",
                         "templates/Enemies/Cars",
                         "templates/Enemies/Patterns",
                         "templates/Enemies/MineEnemyCar.json",
                         "templates/Enemies/MineMiniBossCar.json",
                         "templates/Enemies/SpiderMineCar.json",
                         "templates/Enemies/FlameThrowerEnemyCar.json",
                         "templates/Enemies/PulseEnemyCar.json",
                         "templates/Attachments",
                         "templates/FireTrail",
                         "templates/Cars/TestCar.json",
                         "templates/Effects",
                         "templates/Arenas",
                         "templates/Audio",
                         "templates/Bullets",
                         "assets/Audio",
                         "assets/Vehicles",
                         "assets/Navigation",
                         "assets/Enemies/Animation",
                         "templates/Throwables",
                         "assets/Throwables",
                         "templates/Mines",
                         "templates/Tar",
                         "assets/Tar",
                         "templates/Explosions",
                         "assets/Explosions"},
                        frameSeconds) {}

    ~EnemySceneTest() override { IDropStats::OnEnemyDeathDrop.Clear(); }

    // The test arena; its navigation surface is the scene's.
    SceneObject& Arena() { return Instantiate("Arenas/TestArena", Vec3{0.0f}, engine::IdentityRotation()); }

    // Where the user's car of a match waits, out of the way of what a test does.
    static constexpr Vec3 kUserCarStart{0.0f, 0.5f, -150.0f};

    // A started wave-mode match with its pools, spawner, waves and drops, and the user's car.
    testkit::StandInMatch& Match() {
        SceneObject& manager = SceneObject::Create("GameManager");
        match = &manager.AddComponent<testkit::StandInMatch>();
        match->GameType = GameModeType::PVE;
        waves = &manager.AddComponent<RecordedWaves>();
        waves->gameStarted = true;
        match->GameModeManager = *waves;
        drops = &manager.AddComponent<RecordedDrops>();
        match->drops = *drops;
        spawner = &SceneObject::Create("SpawnManager").AddComponent<testkit::StandInSpawner>();
        match->SpawnManager = *spawner;
        catalogue.normalEnemyList.clear();
        match->enemies = &catalogue;

        SceneObject& poolRoot = SceneObject::Create("PoolingManager");
        pools = &poolRoot.AddComponent<PVEPoolingManager>();
        match->PoolingManager = *pools;
        pools->VFXPoolerParent = SceneObject::Create("Effects", &poolRoot);
        pools->EnemyPoolerParent = SceneObject::Create("Enemies", &poolRoot);
        // The pool template waits under a switched-off holder, so that it is copied switched on.
        SceneObject& templates = SceneObject::Create("Templates");
        templates.SetActive(false);
        SceneObject& poolTemplate = SceneObject::Create("EnemyPool", &templates);
        poolTemplate.AddComponent<EnemyPooler>();
        pools->EnemyPoolerPrefab = poolTemplate;
        pools->AudioObjectPrefab = Template("Audio/AudioObject");
        pools->PoolingManager::Initialize();
        UserCar(kUserCarStart);
        return *match;
    }

    // A kind of enemy on the pack's enemy car, or on the car of `templateId` with its asset of type
    // `Asset`, in the match's catalogue.
    template <class Asset = NormalEnemyScriptable>
    Asset& Kind(const std::string& name = "Sedan", EnemyType type = EnemyType::NormalEnemy,
                std::string_view templateId = "Enemies/EnemyCar") {
        Asset& kind = static_cast<Asset&>(*kinds.emplace_back(std::make_unique<Asset>()));
        kind.enemyName = name;
        kind.enemyType = type;
        kind.enemyPrefab = Template(templateId);
        kind.vehicleSettings =
            content_->FindAsset<Tarvo::VehicleController::VehicleBehaviourSettings>("Vehicles/EnemyCar");
        kind.deathEffect = Template("Effects/VehicleExplosion1");
        kind.healthMax = 100.0f;
        kind.invincibleDuration = 1.0f;
        kind.readyDelay = 0.5f;
        kind.amountToGenerate = 2;
        kind.OnAfterLoad();
        catalogue.normalEnemyList.emplace_back(&kind);
        catalogue.InitializeEnemyData();
        return kind;
    }

    // The pool of the kind, made as the wave mode makes the pools of a stage.
    EnemyPooler& PoolOf(NormalEnemyScriptable& kind) {
        EnemyFormations& wave = formations.emplace_back();
        wave.enemyScriptables = {&kind};
        wave.enemyNumbers = {1};
        pools->AddToEnemyPool(wave);
        return static_cast<EnemyPooler&>(*pools->EnemyPoolers.at(kind.ID));
    }

    // An enemy of the kind spawned by the spawner, its pool made when it has none.
    MovingEnemyClass& Spawn(NormalEnemyScriptable& kind, const Vec3& position, float yawDegrees = 0.0f,
                            EnemyCategory category = EnemyCategory::Normal) {
        if (!pools->EnemyPoolers.contains(kind.ID)) {
            PoolOf(kind);
        }
        BaseEnemyClass* enemy =
            spawner->SpawnEnemy(kind, position, engine::Euler(0.0f, yawDegrees, 0.0f), category);
        return dynamic_cast<MovingEnemyClass&>(*enemy);
    }

    // A spawned enemy once its ready delay has run out.
    MovingEnemyClass& Ready(NormalEnemyScriptable& kind, const Vec3& position, float yawDegrees = 0.0f) {
        MovingEnemyClass& enemy = Spawn(kind, position, yawDegrees);
        RunUntil([&enemy] { return enemy.ready; }, 200);
        return enemy;
    }

    // The match's shared enemy bullet pool, recording what it is asked to fire.
    RecordedBullets& EnemyBullets() {
        RecordedBullets& bullets = SceneObject::Create("EnemyBullets").AddComponent<RecordedBullets>();
        bullets.enemyBulletPrefab = Template("Bullets/EnemyBullet");
        bullets.initialCount = 8;
        pools->enemyBulletsPooler = bullets;
        return bullets;
    }

    // The pack's test car as the match's user car, set up and alive.
    NewPlayerCar& UserCar(const Vec3& position, float yawDegrees = 0.0f) {
        SceneObject& root = Instantiate("Cars/TestCar", position, engine::Euler(0.0f, yawDegrees, 0.0f));
        NewPlayerCar& car = *root.FindChild("Vehicle")->GetComponent<NewPlayerCar>();
        car.UserCar = true;
        match->UserCar = car;
        car.CustomAwake();
        car.Initialize(nullptr, 1, nullptr, 1, nullptr, 1);
        car._dead = false;
        car.Initialized = true;
        return car;
    }

    // The match's user car, vulnerable and with health enough to take many hits (the test car has
    // no car asset to give it any).
    NewPlayerCar& HardyUserCar() {
        auto& car = static_cast<NewPlayerCar&>(*match->UserCar);
        car.RemoveInvincibility();
        car.playerStats.SetCurrentMaxHealth(1000.0f);
        car.playerStats.SetCurrentHealth(1000.0f);
        return car;
    }

    // A still box on the obstacle layer.
    SceneObject& Obstacle(const Vec3& position, const Vec3& size, SceneObject* parent = nullptr) {
        SceneObject& box = SceneObject::Create("Obstacle", parent);
        box.SetLayer(engine_->Layers().NameToLayer("Obstacle"));
        box.SetPosition(position);
        box.AddComponent<engine::BoxCollider>().SetSize(size);
        return box;
    }

    // The health changes the car is told of from now on, in order.
    std::vector<Hit>& HitsOf(NewCarClass& car) {
        std::vector<Hit>& hits = hitLogs.emplace_back();
        car.callOnHit.Add(std::function<void(float, DamageType, NewCarClass*)>(
            [&hits](float value, DamageType type, NewCarClass* hitter) {
                hits.emplace_back(value, type, hitter);
            }));
        return hits;
    }

    static Tarvo::VehicleController::VehicleBehaviour& Vehicle(const NewCarClass& car) {
        return *car.vehicleBehaviour;
    }
    static NormalMovement& Driver(const MovingEnemyClass& enemy) {
        return static_cast<NormalMovement&>(*enemy.AIBehaviour);
    }

    testkit::StandInMatch* match = nullptr;
    RecordedWaves* waves = nullptr;
    RecordedDrops* drops = nullptr;
    testkit::StandInSpawner* spawner = nullptr;
    PVEPoolingManager* pools = nullptr;
    EnemyDataScriptable catalogue;
    std::deque<std::unique_ptr<NormalEnemyScriptable>> kinds;
    std::deque<EnemyFormations> formations;
    std::deque<std::vector<Hit>> hitLogs;
};

}  // namespace enemies::testing
