/*
 * Fires each special attack from a player car among enemies and records the hits they take. The
 * fixture builds the match and the car once, on the first request for a special, and places
 * enemies whose hit events append to a vector owned by the test. A table runs the kinds that
 * strike one victim a frame through the same two tests, firing and cancelling; the other tests
 * cover what is particular to one kind. Enemies have to be synced into the physics world before a
 * special is fired.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/cars/GhostCarTest.h"
#include "combat/scene/AudioManager.h"
#include "combat/specials/IceCreamSpecialPooler.h"
#include "combat/specials/RocketTest.h"
#include "combat/specials/SpecialAttack.h"
#include "combat/tests/WeaponScene.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/tests/core/CaseName.h"
#include "interfaces/enemies/IBaseEnemyClass.h"

namespace combat::testing {
namespace {

// An enemy car of the tests: the enemy base's seam on a car.
class TestEnemy : public NewCarClass, public IBaseEnemyClass {};

class SpecialTest : public WeaponSceneTest {
protected:
    // A special strikes for this maximum plus one, so the blow recorded for these enemies is -(80
    // + 1) = -81.
    static constexpr float kEnemyHealth = 80.0f;

    // A started wave-mode match with sound, and the player car at the origin carrying the special
    // of that template, set up as the car's own set-up does.
    SpecialAttack& Special(std::string_view special) {
        // The match and the car are made only once. A second call in the same test adds another
        // special to the same car, and the car then refers to the newer one.
        if (car_ == nullptr) {
            Arena();
            Statics();
            Sound();
            Match();
            car_ = &ArmedCar("Weapons/FastMachineGun");
        }
        SceneObject& attack = Instantiate(special, &car_->Owner());
        car_->specialAttackScript = attack.GetComponent<SpecialAttack>();
        car_->specialAttackScript->InitializeSpecialAttack(*car_);
        return *car_->specialAttackScript;
    }

    // An enemy car on the enemy layer whose hits go into `hits`.
    TestEnemy& Enemy(float x, float z, std::vector<Hit>& hits) {
        SceneObject& object = SceneObject::Create("Enemy");
        object.SetLayer(engine::Engine::Get().Layers().NameToLayer("Enemy"));
        object.SetPosition({x, 1.0f, z});
        object.AddComponent<engine::BoxCollider>().SetSize({1.5f, 0.8f, 3.0f});
        TestEnemy& enemy = object.AddComponent<TestEnemy>();
        enemy.BaseMaxHealth = kEnemyHealth;
        // The enemy gets its health and living state by hand, as no car set-up is run for it here.
        enemy._dead = false;
        enemy.callOnHit.Add(std::function<void(float, DamageType, NewCarClass*)>(
            [&hits](float value, DamageType type, NewCarClass* hitter) {
                hits.emplace_back(value, type, hitter);
            }));
        return enemy;
    }

    // Five enemies within the special's reach, around the car.
    std::vector<TestEnemy*> FiveInRange(std::vector<Hit>& hits) {
        std::vector<TestEnemy*> enemies;
        for (const auto& [x, z] :
             std::vector<std::pair<float, float>>{{4, 0}, {-4, 0}, {0, 5}, {0, -5}, {5, 5}}) {
            enemies.push_back(&Enemy(x, z, hits));
        }
        // One sync after all five is enough. Without it the range search would not see the new
        // positions.
        engine::PhysicsWorld::Get().SyncTransforms();
        return enemies;
    }

    // Searches the device's whole history, so a sound that has already ended still counts. The
    // callers let a frame pass first.
    bool Sounded(const std::string& clip) const {
        for (const engine::SoundRecord& sound : engine::NullAudioDevice::Get().History()) {
            if (sound.clip == clip) {
                return true;
            }
        }
        return false;
    }

    // Null until Special is called, so tests use it only after that. The scene owns the car.
    NewPlayerCar* car_ = nullptr;
};

// What each kind shows when it fires and hides when it is cancelled, and the death it gives.
struct KindCase {
    std::string name;
    std::string special;
    std::string sound;
    std::string shown;        // the object it shows (a path below the special); empty for none
    bool hiddenOnCancel;      // a cancel switches `shown` off
    std::string deathEffect;  // the victims' death effect; empty keeps their own
};

// Each row of the table runs through both tests below, so a new kind with the same
// one-blow-a-frame behaviour needs only a new row.
class SpecialKindTable : public SpecialTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(SpecialKindTable, NothingInRangeKeepsTheChargeAndFiveTakeTheirBlowsOneAFrame) {
    const KindCase& c = GetParam();
    SpecialAttack& special = Special(c.special);
    // Charge and ready flag are set by hand, so the test can tell a refused attempt, which keeps
    // both, from a firing, which clears the flag.
    car_->playerStats.currentSpecialAttackValue = 100.0f;
    car_->SpecialAttackReady = true;

    EXPECT_FALSE(car_->Action()) << "nothing in range";
    EXPECT_TRUE(car_->SpecialAttackReady);
    EXPECT_EQ(car_->playerStats.currentSpecialAttackValue, 100.0f);
    RunFor(0.02);
    EXPECT_TRUE(Sounded(c.sound)) << "the sound of every attempt";

    std::vector<Hit> hits;
    const std::vector<TestEnemy*> enemies = FiveInRange(hits);
    // The first victim is struck inside this call, before any frame runs. The remaining four
    // follow in later frames.
    ASSERT_TRUE(car_->Action());
    EXPECT_FALSE(car_->SpecialAttackReady);
    ASSERT_EQ(hits.size(), 1u) << "the first blow during the firing";
    EXPECT_EQ(hits.at(0), Hit(-(kEnemyHealth + 1.0f), DamageType::Special, car_));
    if (!c.shown.empty()) {
        EXPECT_TRUE(special.Owner().FindChild(c.shown)->ActiveSelf());
    }
    // A shot during a running sequence reports success but must not start another. A second
    // sequence would show as more than one new hit a frame, or more than five in total.
    EXPECT_TRUE(special.Shoot()) << "fired again mid-way";
    for (int frame = 2; frame <= 5; ++frame) {
        RunFor(0.02);
        EXPECT_EQ(hits.size(), static_cast<std::size_t>(frame)) << "one a frame";
    }
    RunFor(0.1);
    EXPECT_EQ(hits.size(), 5u) << "no second sequence";
    // The handle is empty once the last blow has landed, which leaves the special free to start a
    // new sequence.
    EXPECT_FALSE(special.damageEnemiesRoutine);
    for (const TestEnemy* enemy : enemies) {
        EXPECT_EQ(enemy->deathEffectID, c.deathEffect);
    }
}

TEST_P(SpecialKindTable, TheOwnersDeathSparesTheRestAndHidesWhatItShows) {
    const KindCase& c = GetParam();
    SpecialAttack& special = Special(c.special);
    std::vector<Hit> hits;
    FiveInRange(hits);
    ASSERT_TRUE(special.Shoot());
    RunFor(0.02);
    // One blow at the shot and one in the frame after it make 2, which leaves three enemies to be
    // spared.
    ASSERT_EQ(hits.size(), 2u);

    // Raising the car's death event is enough to stop the sequence, since the special listens to
    // it from its set-up on.
    car_->CallOnDeath.Raise();
    RunFor(0.1);

    EXPECT_EQ(hits.size(), 2u);
    EXPECT_FALSE(special.damageEnemiesRoutine);
    if (!c.shown.empty()) {
        EXPECT_EQ(special.Owner().FindChild(c.shown)->ActiveSelf(), !c.hiddenOnCancel);
    }
}

// The rows fill KindCase by position, so the order of its fields matters. The ice cream row names
// no shown object, which skips both visibility checks.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SpecialKindTable,
    ::testing::Values(KindCase{"acid", "Specials/AcidSpecial", "AcidSpecial", "Acid", true, "AcidExplosion1"},
                      KindCase{"electric ring", "Specials/ElectricRingSpecial", "LightningSpecial", "Ring",
                               true, "ElectricExplosion1"},
                      KindCase{"fire ring", "Specials/FireRingSpecial", "FireSpecial", "Ring", true, ""},
                      KindCase{"ghost car", "Specials/GhostCarSpecial", "GhostSpecial", "GhostCar", true,
                               "GhostCarExplosion1"},
                      KindCase{"ice cream", "Specials/IceCreamSpecial", "WaveSpecial", "", false,
                               "IceCreamExplosion1"},
                      KindCase{"shock wave", "Specials/ShockWaveSpecial", "ShockWave", "Wave", true, ""}),
    engine::testing::CaseName{});

TEST_F(SpecialTest, TheAcidSkullStaysForItsOwnAnimationAndTheGhostCarTakesItsIdAndLayer) {
    SpecialAttack& acid = Special("Specials/AcidSpecial");
    std::vector<Hit> hits;
    FiveInRange(hits);
    acid.Shoot();
    // Cancelled directly, without the owner's death. The skull is not among the objects a cancel
    // hides.
    acid.CancelDamageRoutine();
    EXPECT_TRUE(acid.Owner().FindChild("Skull")->ActiveSelf()) << "hidden only by its own end";

    // Casting to a reference throws if the template carries another kind, so a wrong template
    // fails here and not at the checks below. The acid special stays on the car beside this one.
    auto& ghost = dynamic_cast<SpecialAttackGhostCar&>(Special("Specials/GhostCarSpecial"));
    EXPECT_EQ(ghost.GhostCarScript->GhostCarExplosionID, "GhostCarExplosion1");
    EXPECT_EQ(ghost.GhostCarObject->Layer(), car_->Owner().Layer());
}

TEST_F(SpecialTest, TheIceCreamSpecialDropsAnIceCreamWhereItFiresFromAPoolThatGrowsByThree) {
    SpecialAttack& special = Special("Specials/IceCreamSpecial");
    IceCreamSpecialPooler* pool = IceCreamSpecialPooler::Instance();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->IceCreamList.size(), 3u);
    std::vector<Hit> hits;
    FiveInRange(hits);
    // No frame passes between the shots, so each drops its ice cream although the first sequence
    // is still running. Three use up the pool and the fourth grows it to 6, leaving index 3 active
    // and index 4 idle.
    for (int i = 0; i < 4; ++i) {
        special.Shoot();
    }
    EXPECT_EQ(pool->IceCreamList.size(), 6u);
    EXPECT_EQ(pool->IceCreamList.front()->Position(), special.Owner().Position());
    EXPECT_TRUE(pool->IceCreamList[3]->ActiveSelf());
    EXPECT_FALSE(pool->IceCreamList[4]->ActiveSelf());
}

TEST_F(SpecialTest, AVictimThatGoesBeforeItsTurnIsPassedOver) {
    SpecialAttack& special = Special("Specials/FireRingSpecial");
    std::vector<Hit> hits;
    const std::vector<TestEnemy*> enemies = FiveInRange(hits);
    ASSERT_TRUE(special.Shoot());
    for (TestEnemy* enemy : enemies) {
        // Picks the second enemy, counting on the first blow having landed on the first. One
        // victim fewer leaves 5 - 1 = 4 hits, and the sequence has to go on past the gap.
        if (hits.size() == 1 && enemy != enemies.front()) {
            engine::Destroy(enemy->Owner());
            break;
        }
    }
    RunFor(0.2);
    EXPECT_EQ(hits.size(), 4u);
}

TEST_F(SpecialTest, AVersusOpponentInRangeTakesAQuarterOfTheBlow) {
    SpecialAttack& special = Special("Specials/FireRingSpecial");
    std::vector<Hit> hits;
    NewPlayerCar& opponent = Target(0, 5, hits);
    // Chosen so that the quarter comes out even: (399 + 1) / 4 = 100.
    opponent.BaseMaxHealth = 399.0f;
    engine::PhysicsWorld::Get().SyncTransforms();

    ASSERT_TRUE(special.Shoot());

    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits.at(0), Hit(-100.0f, DamageType::Special, car_));
}

TEST_F(SpecialTest, TheRicochetOnlySoundsAndNeverFires) {
    Special("Specials/RicochetSpecial");
    std::vector<Hit> hits;
    // Enemies are placed in reach so that the refusal below can't be put down to an empty range.
    FiveInRange(hits);
    car_->SpecialAttackReady = true;
    EXPECT_FALSE(car_->Action());
    RunFor(0.1);
    EXPECT_TRUE(hits.empty());
    EXPECT_TRUE(car_->SpecialAttackReady);
}

TEST_F(SpecialTest, TheTireCometHurtsOnlyThroughItsAnimationsEvents) {
    auto& comet = dynamic_cast<SpecialAttackTireComet&>(Special("Specials/TireCometSpecial"));
    EXPECT_FALSE(comet.Shoot()) << "nothing in range";
    std::vector<Hit> hits;
    FiveInRange(hits);

    ASSERT_TRUE(comet.Shoot());
    EXPECT_TRUE(hits.empty()) << "firing only starts the animation";
    // The blows start from an event in the attack animation, so the test waits for the first hit
    // instead of counting frames. The limit keeps a missing event from hanging it.
    ASSERT_TRUE(RunUntil([&] { return !hits.empty(); }, 60)) << "the attack's strike event";
    EXPECT_EQ(engine::Engine::Get().FindAllActive<VFXScript>().size(), 1u) << "the nova";
    EXPECT_NEAR(engine::Engine::Get().FindAllActive<VFXScript>().front()->Owner().Position().y,
                comet.Owner().Position().y + 1.0f, 1e-4f);
    // The strike event hurts one victim at first; this stretch gives the other four their turn.
    RunFor(0.1);
    EXPECT_EQ(hits.size(), 5u);
    // The attacking flag stays set until the animation's end event clears it, which happens after
    // the blows.
    ASSERT_TRUE(
        RunUntil([&] { return !comet.CometAnimator->GetBool(SpecialAttackTireComet::kAttacking); }, 60))
        << "the end event";
}

// ---- rockets

TEST_F(SpecialTest, RocketsLeaveOneAFrameFromTheOwnerPointingUpAndEachStrikesOnlyItsOwnTarget) {
    SpecialAttack& special = Special("Specials/RocketsSpecial");
    SpecialAttackRocketPooler* rockets = SpecialAttackRocketPooler::Instance();
    ASSERT_NE(rockets, nullptr);
    // Each enemy has a list of its own, so a rocket that struck the wrong one would show up in the
    // wrong list.
    std::vector<Hit> first;
    std::vector<Hit> second;
    std::vector<Hit> third;
    // The order of creation matters: the first rocket is expected to go for this enemy, and the
    // steps below rely on the other two following in turn.
    TestEnemy& near = Enemy(6, 0, first);
    TestEnemy& gone = Enemy(-6, 2, second);
    TestEnemy& doomed = Enemy(0, 8, third);
    engine::PhysicsWorld::Get().SyncTransforms();
    const Vec3 start = car_->Owner().Position();

    ASSERT_TRUE(special.Shoot());
    std::vector<RocketTest*> flying = rockets->RocketPool->GetAllActive();
    ASSERT_EQ(flying.size(), 1u) << "one at the firing";
    EXPECT_EQ(flying[0]->Owner().Position(), start);
    // The rocket starts straight up whatever its target's direction, and has to turn towards it in
    // flight.
    EXPECT_LT(engine::Angle(flying[0]->Owner().Forward(), engine::axis::Up), 1e-3f);
    EXPECT_EQ(flying[0]->TargetScript.Get(), &near);
    RunFor(0.02);
    EXPECT_EQ(rockets->RocketPool->GetAllActive().size(), 2u);
    engine::Destroy(gone.Owner());  // the second rocket's target goes in flight
    // A dead target still exists, unlike the destroyed one, so this covers the other way a target
    // can drop out.
    doomed.SetDead(true);           // and the third's dies before its launch
    RunFor(0.02);

    // Waits until no rocket is active, including the one that lost its target. Only then do the
    // empty lists prove that nothing else was struck.
    ASSERT_TRUE(RunUntil([&] { return rockets->RocketPool->ActiveCount() == 0; }, 500));
    EXPECT_EQ(first, (std::vector<Hit>{{-(kEnemyHealth + 1.0f), DamageType::Special, car_}}));
    EXPECT_TRUE(second.empty());
    EXPECT_TRUE(third.empty());
}

}  // namespace
}  // namespace combat::testing
