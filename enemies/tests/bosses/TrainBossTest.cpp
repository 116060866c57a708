/*
 * Checks a train boss whose head puts trailers on a fixed path and loses them, rear first, as its
 * health passes thresholds. The fixture builds plain trailers, spawns a head and waits until the
 * whole chain is ready; KillTrain sends it back to the pools so a test can use the same kind
 * again. Damage flows from a trailer to the head, and the head answers a passed threshold by
 * killing its last trailer and moving the rest to their next phase. Hits during invincibility are
 * refused, which is why tests let time run between them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/cars/PlayerEffects.h"
#include "enemies/ai/FixedPathMovement.h"
#include "enemies/bosses/BarrelTrainEnemy.h"
#include "enemies/bosses/GunTrainEnemy.h"
#include "enemies/bosses/RocketLauncherTrainEnemy.h"
#include "enemies/bosses/TrainHeadScript.h"
#include "enemies/bosses/TrainTrailerEnemy.h"
#include "enemies/tests/EnemyScene.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/content/Prefab.h"
#include "interfaces/profile/IGameStatics.h"

namespace enemies::testing {
namespace {

constexpr float kHeadHealth = 210.0f;
constexpr float kTrailerHealth = 100.0f;

// A train on the test arena's path: the pack's train head and trailers of the bare trailer base,
// which attack nothing.
class TrainTest : public EnemySceneTest {
protected:
    TrainTest() {
        Match();
        track = Arena().FindChild("TrainPath")->GetComponent<engine::BezierPath>();
    }

    // A kind of trailer on the pack's enemy chassis, put on the path by the head.
    NormalEnemyScriptable& TrailerKind(const std::string& name) {
        SceneObject& holder = SceneObject::Create("Templates");
        // Inactive before its children are built, so the template does not come alive as an enemy
        // of its own.
        holder.SetActive(false);
        SceneObject& root = SceneObject::Create(name, &holder);
        SceneObject& vehicle = Instantiate("Enemies/Parts/EnemyChassis", &root);
        auto& driving = *vehicle.GetComponent<Tarvo::VehicleController::VehicleBehaviour>();
        driving.FreeDriving = true;
        auto& trailer = vehicle.AddComponent<TrainTrailerEnemy>();
        trailer.vehicleBehaviour = driving;
        trailer.hitEffect = Template("Effects/vehicleHit1");
        trailer.PlayerEffects = *vehicle.FindChild("Effects")->GetComponent<PlayerEffects>();
        NormalEnemyScriptable& kind = Kind(name);
        kind.enemyPrefab = engine::Prefab(root);
        kind.healthMax = kTrailerHealth;
        kind.amountToGenerate = 2;
        return kind;
    }

    TrainBossEnemyScriptable& HeadKind(std::vector<NormalEnemyScriptable*> trailers,
                                       std::vector<int> counts) {
        // The two lists are parallel, so trailers and counts must have the same length. Their
        // order is the order behind the head, and the kind keeps the entry's address.
        EnemyFormations& list = formations.emplace_back();
        for (NormalEnemyScriptable* trailer : trailers) {
            list.enemyScriptables.emplace_back(trailer);
        }
        list.enemyNumbers = std::move(counts);
        auto& kind = Kind<TrainBossEnemyScriptable>("Train", EnemyType::TrainBoss, "Enemies/Cars/TrainHead");
        kind.TrainSpawnList = &list;
        kind.healthMax = kHeadHealth;
        kind.amountToGenerate = 1;
        return kind;
    }

    // A head spawned at the arena's path, once its trailers are on it and it is ready.
    TrainHeadScript& Train(TrainBossEnemyScriptable& kind, std::size_t cars) {
        // A kind gets its pool once; a second train of the same kind comes from the pool the first
        // one returned to.
        if (!pools->EnemyPoolers.contains(kind.ID)) {
            PoolOf(kind);
        }
        auto& head = dynamic_cast<TrainHeadScript&>(*spawner->SpawnEnemy(
            kind, {-70.0f, 0.5f, -70.0f}, engine::IdentityRotation(), EnemyCategory::Normal));
        auto& path = dynamic_cast<FixedPathMovement&>(*head.AIBehaviour);
        path.followedPath = track;  // a map would lend it its first path
        // The list of distances counts the head as well, hence cars + 1. Checking its length first
        // matters: all_of is true for an empty list, so a head without trailers yet would pass as
        // ready.
        EXPECT_TRUE(RunUntil(
            [&] {
                if (!head.ready || head.invincible || path.DistanceTravelledList.size() != cars + 1) {
                    return false;
                }
                return std::all_of(head.Children.begin(), head.Children.end(), [](const auto& trailer) {
                    return trailer->ready && !trailer->invincible;
                });
            },
            200));
        return head;
    }

    // Kills the head and waits until it and what it spawned are back in their pools.
    void KillTrain(TrainHeadScript& head) {
        // Collected before the kill, because the head's list of children is empty afterwards.
        std::vector<SceneObject*> roots{head.Owner().Parent()};
        for (const auto& trailer : head.Children) {
            roots.push_back(trailer->Owner().Parent());
        }
        head.KillCharacter();
        ASSERT_TRUE(RunUntil(
            [&roots] {
                return std::none_of(roots.begin(), roots.end(),
                                    [](const SceneObject* root) { return root->ActiveSelf(); });
            },
            200));
    }

    engine::BezierPath* track = nullptr;

    static void Hit(NewCarClass& car, float change, DamageType type = DamageType::Bullet) {
        car.ChangeHealth(change, type, &car, false);
    }
};

// Two lives of one kind, the second from the pool: the lists must be rebuilt and not appended to,
// so the counts of 3 trailers and 4 bodies on the path hold both times.
TEST_F(TrainTest, TheHeadSpawnsItsTrailersApartAndPutsTheChainOnThePathAtEverySpawn) {
    NormalEnemyScriptable& guns = TrailerKind("Guns");
    NormalEnemyScriptable& barrels = TrailerKind("Barrels");
    TrainBossEnemyScriptable& kind = HeadKind({&guns, &barrels}, {2, 1});
    for (int life = 0; life < 2; ++life) {
        TrainHeadScript& head = Train(kind, 3);
        ASSERT_EQ(head.Children.size(), 3u) << "life " << life;
        const auto& path = dynamic_cast<const FixedPathMovement&>(*head.AIBehaviour);
        ASSERT_EQ(path.PositionRigidBody.size(), 4u);
        EXPECT_EQ(path.PositionRigidBody[0], head.vehicleBehaviour);
        for (std::size_t i = 0; i < 3; ++i) {
            const TrainTrailerEnemy& trailer = *head.Children[i];
            EXPECT_EQ(trailer.EnemyData, i < 2 ? &guns : &barrels);
            EXPECT_EQ(trailer.TrailerOwner, &head);
            EXPECT_EQ(trailer.enemyCategory, EnemyCategory::ExtraSpawn);
            EXPECT_EQ(path.PositionRigidBody[i + 1], trailer.vehicleBehaviour);
            EXPECT_GT(path.DistanceTravelledList[i], path.DistanceTravelledList[i + 1])
                << "behind the one before";
        }
        // Three trailers but two entries in the spawn list, and the step is 100 as for two
        // trailers: steps go by entries. The first threshold is 210 - 100 = 110.
        EXPECT_FLOAT_EQ(head.DamagePerPhase, 100.0f);
        EXPECT_FLOAT_EQ(head.NextThreshold, 110.0f);

        // Not the wave's boss, so nothing else would ever kill what it leaves behind.
        std::vector<TrainTrailerEnemy*> trailers;
        for (const auto& child : head.Children) {
            trailers.push_back(child.Get());
        }
        KillTrain(head);
        EXPECT_TRUE(head.Children.empty());
        for (const TrainTrailerEnemy* trailer : trailers) {
            EXPECT_FALSE(trailer->Owner().Parent()->ActiveSelf()) << "killed with the head, back in its pool";
        }
    }
}

// Thresholds lie at 110 and 10. A health change takes at most one phase step, however deep it
// cuts, so the second trailer goes with the following change.
TEST_F(TrainTest, ThresholdsStepOnePhaseAHealthChangeAndTheChangeAfterTheLastTrailerKills) {
    TrainHeadScript& head = Train(HeadKind({&TrailerKind("Front"), &TrailerKind("Rear")}, {1, 1}), 2);
    TrainTrailerEnemy& front = *head.Children[0];
    TrainTrailerEnemy& rear = *head.Children[1];
    // Sets the length of the phase invincibility: a third of it, 0.1 s.
    front.CurrentActionCoolDown = 0.3f;

    // 210 - 205 = 5 is below both thresholds, yet just the rear trailer dies and the front one
    // moves to phase 1.
    Hit(head, -205.0f);
    EXPECT_FLOAT_EQ(head.Health(), 5.0f);
    EXPECT_FLOAT_EQ(head.NextThreshold, 10.0f) << "one step, though the hit passed two thresholds";
    EXPECT_TRUE(rear.Dead());
    ASSERT_EQ(head.Children.size(), 1u);
    EXPECT_EQ(front.CurrentPhase, 1);
    EXPECT_TRUE(front.invincible) << "0.3 / 3 s";
    EXPECT_TRUE(head.invincible);

    RunFor(0.15);  // the trailer's invincibility over, the head's not
    // The hit costs nothing, but it still runs the threshold check, and 5 is below 10, so the last
    // trailer goes.
    Hit(head, -1.0f);
    EXPECT_FLOAT_EQ(head.Health(), 5.0f) << "refused";
    EXPECT_TRUE(head.Children.empty()) << "yet at or below the threshold";
    EXPECT_TRUE(front.Dead());

    RunFor(TrainHeadScript::kPhaseInvincibility + 0.05);
    // Without trailers the next loss of health is fatal whatever its size, as the 0.01 below
    // shows. A rise in health is not.
    Hit(head, 2.0f, DamageType::Healing);
    EXPECT_FLOAT_EQ(head.Health(), 7.0f) << "a heal is no killing hit";
    EXPECT_FALSE(head.Dead());
    Hit(head, -0.01f);
    EXPECT_TRUE(head.Dead());
}

TEST_F(TrainTest, TrailerHitsGoToTheHeadAndOnlyItsOwnDeathsAndHealsStayWithIt) {
    TrainHeadScript& head = Train(HeadKind({&TrailerKind("Front"), &TrailerKind("Rear")}, {1, 1}), 2);
    TrainTrailerEnemy& front = *head.Children[0];
    struct Step {
        const char* what;
        float change;
        DamageType type;
        bool special;
        float headAfter;
        float trailerAfter;
    };
    // The rows run in order and carry their health over. A forwarded hit is capped at the
    // trailer's maximum: 180 - 100 = 80, not 30. The heal is capped as well, 60 + 70 giving 100.
    // The special ignores its -5 and takes 210 / 4 = 52.5, so 80 becomes 27.5. The second row
    // passes 110 and costs the rear trailer, while the front one survives because 27.5 is still
    // above 10.
    const std::vector<Step> steps{
        {"damage", -30.0f, DamageType::Bullet, false, 180.0f, 100.0f},
        {"damage past the trailer's maximum", -150.0f, DamageType::explosions, false, 80.0f, 100.0f},
        {"its own Death", -40.0f, DamageType::Death, false, 80.0f, 60.0f},
        {"a heal", 70.0f, DamageType::Healing, false, 80.0f, 100.0f},
        {"a special: a quarter of the head's maximum", -5.0f, DamageType::Special, true, 27.5f, 100.0f},
    };
    for (const Step& step : steps) {
        RunFor(TrainHeadScript::kPhaseInvincibility + 0.05);  // past a phase step's invincibility
        if (step.special) {
            front.SpecialAttackDamageReducer(step.change, step.type, &front);
        } else {
            Hit(front, step.change, step.type);
        }
        EXPECT_FLOAT_EQ(head.Health(), step.headAfter) << step.what;
        EXPECT_FLOAT_EQ(front.Health(), step.trailerAfter) << step.what;
    }
}

TEST_F(TrainTest, APhaseChangeGrantsInvincibilityOnlyWhenItHasALength) {
    struct Case {
        float coolDown;
        bool invincible;
        double lasts;
    };
    TrainBossEnemyScriptable& kind = HeadKind({&TrailerKind("Front")}, {1});
    // Invincibility lasts a third of the cooldown, at most 0.5 s: 0.9 gives 0.3, and 3.0 would
    // give 1 but is cut to 0.5. A cooldown of 0 gives none.
    for (const Case& c : std::vector<Case>{{0.0f, false, 0.0}, {0.9f, true, 0.3}, {3.0f, true, 0.5}}) {
        TrainHeadScript& head = Train(kind, 1);
        TrainTrailerEnemy& trailer = *head.Children[0];
        trailer.CurrentActionCoolDown = c.coolDown;
        trailer.TriggerPhase();
        EXPECT_EQ(trailer.CurrentPhase, 1);
        EXPECT_EQ(trailer.invincible, c.invincible) << c.coolDown;
        if (c.invincible) {
            RunFor(c.lasts - 2.0 * kPhysicsFrame);
            EXPECT_TRUE(trailer.invincible) << c.coolDown;
            RunFor(4.0 * kPhysicsFrame);
            EXPECT_FALSE(trailer.invincible) << c.coolDown;
        }
        // The kind asks for a single head, so it must be back in its pool before the next case
        // spawns one.
        KillTrain(head);
    }
}

TEST_F(TrainTest, TheHornSoundsOnTheHeadForGameplayDrawsOfTwoOrLess) {
    Instantiate("Audio/AudioManager");
    TrainHeadScript& head = Train(HeadKind({&TrailerKind("Front")}, {1}), 1);
    constexpr int kAttacks = 300;
    // The draws are counted in advance and replayed by reseeding, so the expected number is exact.
    // This holds as long as TriggerHorn takes one gameplay draw with the same bounds per call.
    IGameStatics::SeedGameplayRandom(11);
    int expected = 0;
    for (int i = 0; i < kAttacks; ++i) {
        expected += IGameStatics::GameplayRandom().Next(0, 100) <= TrainHeadScript::kHornChance ? 1 : 0;
    }
    ASSERT_GT(expected, 0);

    const auto horns = [] {
        int count = 0;
        for (const engine::SoundRecord& sound : engine::NullAudioDevice::Get().History()) {
            count += sound.clip == "TrainHorn" ? 1 : 0;
        }
        return count;
    };
    const int before = horns();
    IGameStatics::SeedGameplayRandom(11);
    for (int i = 0; i < kAttacks; ++i) {
        head.TriggerHorn();
    }
    EXPECT_EQ(horns() - before, expected);
    EXPECT_EQ(engine::NullAudioDevice::Get().History().back().source, head.vehicleAudio);
}

TEST_F(TrainTest, AShippedTrainLosesItsRearTrailerAtEachThresholdWhileTheFrontOnesMoveOn) {
    auto& guns = Kind<GunTrainBossScriptable>("Guns", EnemyType::TrainBoss, "Enemies/Cars/GunTrain");
    guns.PhaseOneCoolDown = 0.9f;
    guns.PhaseTwoCoolDown = 0.6f;
    guns.PhaseThreeCoolDown = 0.3f;
    guns.PhaseTwoBulletPooler = Template("Bullets/EnemyExplodeyBulletsPool");
    guns.PhaseThreeBulletpooler = Template("Bullets/EnemySpinnyBulletsPool");
    auto& barrels =
        Kind<BarrelTrainBossScriptable>("Barrels", EnemyType::TrainBoss, "Enemies/Cars/BarrelTrain");
    barrels.PhaseOneCoolDown = 0.9f;
    barrels.PhaseTwoCoolDown = 0.6f;
    barrels.PhaseOneBarrelPooler = Template("Throwables/BarrelPool");
    barrels.PhaseTwoBarrelPooler = Template("Throwables/FireBarrelPool");
    NormalEnemyScriptable& rocket = Kind("Rocket", EnemyType::NormalEnemy, "Enemies/Cars/Rocket");
    EnemyFormations& salvo = formations.emplace_back();
    salvo.enemyScriptables = {&rocket};
    salvo.enemyNumbers = {1};
    auto& rockets = Kind<RocketLauncherTrainBossEnemyScriptable>("Rockets", EnemyType::TrainBoss,
                                                                 "Enemies/Cars/RocketTrain");
    rockets.rocketFormations = &salvo;
    for (NormalEnemyScriptable* trailer : std::vector<NormalEnemyScriptable*>{&guns, &barrels, &rockets}) {
        trailer->healthMax = kTrailerHealth;
        trailer->amountToGenerate = 1;
    }
    TrainBossEnemyScriptable& kind = HeadKind({&guns, &barrels, &rockets}, {1, 1, 1});
    // Three entries over 310 give steps of 100 and thresholds at 210, 110 and 10, which the hits
    // of 100 below meet exactly. Reaching a threshold is enough to trigger it.
    kind.healthMax = 310.0f;
    TrainHeadScript& head = Train(kind, 3);
    auto& gunCar = dynamic_cast<GunTrainEnemy&>(*head.Children[0]);
    auto& barrelCar = dynamic_cast<BarrelTrainEnemy&>(*head.Children[1]);
    auto& rocketCar = dynamic_cast<RocketLauncherTrainEnemy&>(*head.Children[2]);
    ASSERT_FLOAT_EQ(head.DamagePerPhase, 100.0f);

    // The dead list names the trailers lost so far, not just in that step. gunPhase and
    // firstLeftGun are compared while the gun trailer lives.
    struct Step {
        float headAfter;
        std::vector<TrainTrailerEnemy*> dead;
        int gunPhase;
        const char* firstLeftGun;
    };
    const std::vector<Step> steps{
        {210.0f, {&rocketCar}, 1, "P_Two_L_Gun_Front"},
        {110.0f, {&rocketCar, &barrelCar}, 2, "P_Three_L_Gun_Center"},
        {10.0f, {&rocketCar, &barrelCar, &gunCar}, 2, "P_Three_L_Gun_Center"},
    };
    int step = 0;
    for (const Step& s : steps) {
        // The hit goes to the gun trailer, which passes it on to the head. 100 equals the
        // trailer's maximum, so nothing is cut off. The cast gives both branches the type the
        // function takes.
        Hit(gunCar.Dead() ? static_cast<NewCarClass&>(head) : gunCar, -100.0f);
        EXPECT_FLOAT_EQ(head.Health(), s.headAfter) << step;
        for (TrainTrailerEnemy* trailer :
             {static_cast<TrainTrailerEnemy*>(&gunCar), static_cast<TrainTrailerEnemy*>(&barrelCar),
              static_cast<TrainTrailerEnemy*>(&rocketCar)}) {
            const bool dead = std::find(s.dead.begin(), s.dead.end(), trailer) != s.dead.end();
            EXPECT_EQ(trailer->Dead(), dead) << step;
        }
        if (!gunCar.Dead()) {
            EXPECT_EQ(gunCar.CurrentPhase, s.gunPhase) << step;
            // A phase change swaps the list of guns, so the name of its first transform shows
            // which set is in use.
            EXPECT_EQ(gunCar.CurrentLeftShootingTransforms.front()->Name(), s.firstLeftGun) << step;
        }
        // The barrel trailer is dead after the next step, so its phase can be checked here alone.
        if (step == 0) {
            EXPECT_EQ(barrelCar.CurrentPhase, 1);
            EXPECT_FLOAT_EQ(barrelCar.CurrentActionCoolDown, 0.6f) << "its second phase";
        }
        RunFor(TrainTrailerEnemy::kLongestPhaseInvincibility + 0.05);
        ++step;
    }
    EXPECT_TRUE(head.Children.empty());
    // With the last trailer gone, a loss of 1 out of 10 is enough to kill the head.
    Hit(head, -1.0f);
    EXPECT_TRUE(head.Dead()) << "no trailer left";
}

}  // namespace
}  // namespace enemies::testing
