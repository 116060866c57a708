/*
 * Runs gun, barrel and rocket-launcher trailers through attacks in a simulated arena and checks
 * what they fire, when, and what a phase change, a cut or a death does to an attack under way. The
 * fixture constructors fill in one enemy kind; a test spawns a trailer from it, makes the user's
 * car a target and steps the game until the trailer's action routine starts or stops. That routine
 * marks the beginning and end of an attack for the helpers. Results are read from recorded
 * bullets, active pool members, animator flags and the trailer's public state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/bullets/EnemyBulletsPoolManager.h"
#include "enemies/bosses/BarrelTrainEnemy.h"
#include "enemies/bosses/GunTrainEnemy.h"
#include "enemies/bosses/RocketLauncherTrainEnemy.h"
#include "enemies/tests/EnemyScene.h"
#include "enemies/throwables/ThrowableBox.h"

namespace enemies::testing {
namespace {

constexpr float kDamage = 20.0f;
const Vec3 kTrailerAt{0.0f, 0.5f, 0.0f};

// Trailers of the pack's three kinds standing at the arena's middle, facing north, with no head;
// the user's car waits out of range until a test brings it near.
class TrailerTest : public EnemySceneTest {
protected:
    TrailerTest() {
        Match();
        Arena();
    }

    // Fills in the settings that the three kinds share; the derived fixtures add their own through
    // the returned reference. The tests play against the 20-unit target range: a car 12 units away
    // is inside it.
    template <class Asset>
    Asset& TrailerKind(const std::string& name, std::string_view templateId) {
        auto& kind = Kind<Asset>(name, EnemyType::TrainBoss, templateId);
        kind.BaseDamage = kDamage;
        kind.readyDelay = 0.1f;
        kind.invincibleDuration = 0.1f;
        kind.TargetDistanceRange = 20.0f;
        return kind;
    }

    // A spawned trailer of the kind, once ready.
    template <class Trailer>
    Trailer& Spawned(NormalEnemyScriptable& kind, const Vec3& at = kTrailerAt) {
        // A kind gets its pool on the first call only, so a test can spawn several trailers of one
        // kind in a row.
        if (!pools->EnemyPoolers.contains(kind.ID)) {
            PoolOf(kind);
        }
        // Casting to a reference throws std::bad_cast if the template carries another class, so a
        // wrong template stops the test here.
        auto& trailer = dynamic_cast<Trailer&>(
            *spawner->SpawnEnemy(kind, at, engine::IdentityRotation(), EnemyCategory::ExtraSpawn));
        // This is EXPECT because the fatal ASSERT macros need a function that returns void. A
        // trailer that does not get ready fails the test but is still returned.
        EXPECT_TRUE(RunUntil([&trailer] { return trailer.ready; }, 100));
        return trailer;
    }

    // Moves the parent of the object that holds the car component, so whatever hangs under that
    // parent moves along.
    void UserCarAt(const Vec3& position) { match->UserCar->Owner().Parent()->SetPosition(position); }

    // Runs until the trailer's attack has started.
    bool AttackStarts(const TrainTrailerEnemy& trailer, int maxFrames = 600) {
        // A routine that is already running counts as started, so a test that wants the next
        // attack must first let the current one end or cut it.
        return RunUntil([&trailer] { return trailer.actionRoutine.Running(); }, maxFrames);
    }

    // Turns references into names so that a mismatch prints readable text, with "(none)" for an
    // empty reference instead of a dereference. Order is kept, so comparing the lists also checks
    // the order of guns, glows and doors.
    static std::vector<std::string> Names(const std::vector<engine::Ref<SceneObject>>& objects) {
        std::vector<std::string> names;
        for (const auto& object : objects) {
            names.push_back(object ? object->Name() : "(none)");
        }
        return names;
    }
};

class GunTrailerTest : public TrailerTest {
protected:
    GunTrailerTest() {
        // The cooldowns of 1.5, 0.9 and 2.0 s differ between the phases, so a value left over from
        // another phase shows up. The wind-ups of phases two and three are both 0.5 s and cannot
        // tell those two apart.
        auto& guns = TrailerKind<GunTrainBossScriptable>("Guns", "Enemies/Cars/GunTrain");
        guns.PhaseOneAnticipation = 1.0f;
        guns.PhaseOneCoolDown = 1.5f;
        guns.PhaseOneBulletDelay = 0.2f;
        guns.PhaseOneBulletCount = 2.5f;  // three volleys
        guns.PhaseOneDamageModifier = 0.5f;
        guns.PhaseOneSpeed = 25.0f;
        guns.PhaseOneLifetime = 3.0f;
        guns.PhaseTwoAnticipation = 0.5f;
        guns.PhaseTwoCoolDown = 0.9f;
        guns.PhaseTwoBulletDelay = 0.3f;
        guns.PhaseTwoBulletCount = 1.0f;
        // Phases two and three shoot from pools of their own, while phase one's shots land in the
        // recorded bullets. Tests of the later phases therefore count active pool members instead
        // of reading `bullets`.
        guns.PhaseTwoBulletPooler = Template("Bullets/EnemyExplodeyBulletsPool");
        guns.PhaseTwoLargeBulletLifetime = 2.0f;
        guns.PhaseTwoLargeBulletSpeed = 10.0f;
        guns.PhaseThreeAnticipation = 0.5f;
        guns.PhaseThreeCoolDown = 2.0f;
        guns.PhaseThreeBulletDelay = 0.3f;
        guns.PhaseThreeBulletCount = 1.0f;
        guns.PhaseThreeBulletpooler = Template("Bullets/EnemySpinnyBulletsPool");
        guns.PhaseThreeLargeBulletLifetime = 2.0f;
        guns.PhaseThreeLargeBulletSpeed = 10.0f;
        kind = &guns;
        bullets = &EnemyBullets();
    }

    GunTrainEnemy& Guns() { return Spawned<GunTrainEnemy>(*kind); }

    // True only if there is at least one charging object and all of them are active. One inactive
    // object is enough for false, so a false result alone does not show that the whole set is
    // dark.
    static bool Glowing(const GunTrainEnemy& trailer) {
        for (const auto& glow : trailer.CurrentChargingObjects) {
            if (!glow->ActiveSelf()) {
                return false;
            }
        }
        return !trailer.CurrentChargingObjects.empty();
    }

    // The bullets of the pool flying now, and on which side of the trailer they left.
    struct Flying {
        int left = 0;
        int right = 0;
    };
    // Projects the offset from trailer to bullet onto the trailer's right axis: a negative result
    // counts as left, and zero counts as right. It sees only bullets active at this moment, so
    // call it soon after the shot, before they expire.
    static Flying FlyingFrom(const EnemyBulletsPoolManager& pool, const GunTrainEnemy& trailer) {
        Flying flying;
        for (const auto& bullet : pool.enemyBulletPool) {
            if (bullet->Owner().ActiveSelf()) {
                const float side = glm::dot(bullet->Owner().Position() - trailer.Owner().Position(),
                                            trailer.Owner().Right());
                ++(side < 0.0f ? flying.left : flying.right);
            }
        }
        return flying;
    }

    GunTrainBossScriptable* kind = nullptr;
    RecordedBullets* bullets = nullptr;
};

TEST_F(GunTrailerTest, EachPhaseTakesItsGunsGlowsTimingsAndFlagAndLaterPhasesKeepTheLast) {
    GunTrainEnemy& trailer = Guns();
    struct Row {
        std::vector<std::string> left;
        std::vector<std::string> right;
        std::vector<std::string> glows;
        float windUp;
        float coolDown;
        const char* flag;  // set true from this phase on
    };
    // The timings repeat those set in the fixture's constructor, so a change there has to be made
    // here too. Names are compared position by position; note that the third row lists the right
    // glow before the left one.
    const std::vector<Row> table{
        {{"P_One_L_Gun_Front", "P_One_L_Gun_Center", "P_One_L_Gun_Back"},
         {"P_One_R_Gun_Front", "P_One_R_Gun_Center", "P_One_R_Gun_Back"},
         {"P_One_L_Charging_Front", "P_One_L_Charging_Center", "P_One_L_Charging_Back",
          "P_One_R_Charging_Front", "P_One_R_Charging_Center", "P_One_R_Charging_Back"},
         1.0f,
         1.5f,
         nullptr},
        {{"P_Two_L_Gun_Front", "P_Two_L_Gun_Back"},
         {"P_Two_R_Gun_Front", "P_Two_R_Gun_Back"},
         {"P_Two_L_Charging_Front", "P_Two_L_Charging_Back", "P_Two_R_Charging_Front",
          "P_Two_R_Charging_Back"},
         0.5f,
         0.9f,
         "FinishedFirstPhase"},
        {{"P_Three_L_Gun_Center"},
         {"P_Three_R_Gun_Center"},
         {"P_Three_R_Charging_Center", "P_Three_L_Charging_Center"},
         0.5f,
         2.0f,
         "FinishedSecondPhase"},
    };
    for (int phase = 0; phase < 4; ++phase) {
        if (phase > 0) {
            trailer.TriggerPhase();
        }
        // The loop goes one phase past the last row. At phase 3, min(3, 2) picks the third row
        // again, while CurrentPhase itself must still read 3.
        const Row& row = table[static_cast<std::size_t>(std::min(phase, 2))];
        EXPECT_EQ(trailer.CurrentPhase, phase);
        EXPECT_EQ(Names(trailer.CurrentLeftShootingTransforms), row.left) << phase;
        EXPECT_EQ(Names(trailer.CurrentRightShootingTransforms), row.right) << phase;
        EXPECT_EQ(Names(trailer.CurrentChargingObjects), row.glows) << phase;
        EXPECT_FLOAT_EQ(trailer.CurrentActionAnticipation, row.windUp) << phase;
        EXPECT_FLOAT_EQ(trailer.CurrentActionCoolDown, row.coolDown) << phase;
        // The flags add up rather than replace each other: from phase 2 on, both are true.
        EXPECT_EQ(trailer.GunTrainAnimations->GetBool("FinishedFirstPhase"), phase >= 1) << phase;
        EXPECT_EQ(trailer.GunTrainAnimations->GetBool("FinishedSecondPhase"), phase >= 2) << phase;
    }
}

TEST_F(GunTrailerTest, AnAttackWaitsForThePlayerThenFiresItsVolleysFromEveryUnblockedGun) {
    GunTrainEnemy& trailer = Guns();
    // The trailer is already ready here, so readiness is not what holds the attack back during
    // these two seconds.
    RunFor(2.0);
    EXPECT_FALSE(trailer.actionRoutine.Running()) << "the player is out of range";
    EXPECT_FALSE(trailer.GunTrainAnimations->GetBool("FirstEncounter"));

    // A wall close on the left of the front gun silences it alone.
    Obstacle({-3.0f, 1.0f, 1.0f}, {1.0f, 4.0f, 0.6f});
    UserCarAt({0.0f, 0.5f, 12.0f});
    ASSERT_TRUE(AttackStarts(trailer));
    const double start = engine::Time::GameTimeExact();
    EXPECT_TRUE(trailer.GunTrainAnimations->GetBool("FirstEncounter"));
    EXPECT_TRUE(Glowing(trailer));
    UserCarAt(kUserCarStart);  // seen once is enough from now on

    ASSERT_TRUE(RunUntil([this] { return !bullets->shots.empty(); }, 200));
    EXPECT_FALSE(Glowing(trailer));
    // The glow goes out and the first shot leaves when the 1.0 s wind-up ends. Both moments are
    // noticed only between frames, hence the slack of two frames.
    EXPECT_NEAR(bullets->shots.front().time - start, 1.0, 2.0 * kPhysicsFrame);
    ASSERT_TRUE(RunUntil([&trailer] { return !trailer.actionRoutine.Running(); }, 200));
    ASSERT_EQ(bullets->shots.size(), 3u * 5u) << "three volleys of five guns";
    for (std::size_t i = 0; i < bullets->shots.size(); ++i) {
        const RecordedBullets::Shot& shot = bullets->shots[i];
        // Within a volley the left guns fire before the right ones. With one left gun blocked,
        // indexes 0 and 1 of a group of five are left and 2 to 4 are right: shot 7 has 7 % 5 = 2
        // and goes right.
        const bool left = i % 5 < 2;
        EXPECT_NEAR(shot.direction.x, left ? -1.0f : 1.0f, 1e-4f) << i;
        // One gun's height stands in for that of the other guns, so this holds only while the
        // template keeps phase one's guns level.
        EXPECT_NEAR(shot.position.y, trailer.P_One_L_Gun_Back->Position().y - 0.5f, 1e-4f)
            << "half a unit down";
        // The damage is the phase's modifier times the kind's base damage, 0.5 x 20 = 10.
        EXPECT_FLOAT_EQ(shot.damage, 0.5f * kDamage);
        EXPECT_FLOAT_EQ(shot.speed, 25.0f);
        EXPECT_FLOAT_EQ(shot.lifeTime, 3.0f);
        EXPECT_EQ(shot.shooter, &trailer);
    }
    // Shot 5 opens the second volley, so the gap to shot 0 is one bullet delay.
    EXPECT_NEAR(bullets->shots[5].time - bullets->shots[0].time, 0.2, 1e-3);
    // This is read as soon as the routine has stopped, and the whole 1.5 s still lies ahead: the
    // cooldown counts from the end of the attack, not from its start.
    EXPECT_NEAR(trailer.ActionCoolDownTimer - engine::Time::GameTime(), 1.5f, 1e-3f)
        << "the pause after the last volley is waited too";

    ASSERT_TRUE(AttackStarts(trailer, 200)) << "the next attack at the end of the cooldown";
}

TEST_F(GunTrailerTest, APhaseChangeDuringTheWindUpCutsItAndTheNextAttackUsesTheNewGuns) {
    GunTrainEnemy& trailer = Guns();
    UserCarAt({0.0f, 0.5f, 12.0f});
    ASSERT_TRUE(AttackStarts(trailer));
    // Half of the 1.0 s wind-up has passed, so the glows are lit but no gun has fired yet.
    RunFor(0.5);
    // This has to be a copy, because TriggerPhase replaces the trailer's list with the next
    // phase's glows.
    const std::vector<engine::Ref<SceneObject>> phaseOneGlows = trailer.CurrentChargingObjects;
    trailer.TriggerPhase();
    for (const auto& glow : phaseOneGlows) {
        EXPECT_FALSE(glow->ActiveSelf());
    }
    EXPECT_FALSE(trailer.actionRoutine.Running());
    EXPECT_NEAR(trailer.ActionCoolDownTimer - engine::Time::GameTime(), 1.5f, 1e-4f) << "the ended phase's";
    EXPECT_TRUE(trailer.invincible);
    // The two checks bracket the end of the 0.5 s of invincibility: the first comes two frames
    // before it, the second one frame after it. The kind's own invincibleDuration of 0.1 s would
    // have run out long before the first check.
    RunFor(0.5 - 2.0 * kPhysicsFrame);
    EXPECT_TRUE(trailer.invincible) << "1.5 / 3 s";
    RunFor(3.0 * kPhysicsFrame);
    EXPECT_FALSE(trailer.invincible);
    // By now slightly more than 1.0 s has passed since the attack began, the full length of the
    // old wind-up, so an attack that had not been cut would have had its time to fire.
    EXPECT_TRUE(bullets->shots.empty());

    ASSERT_TRUE(AttackStarts(trailer, 100));
    // Waiting for a bullet on the left is enough, because the guns of both sides fire in the same
    // step. One volley from two guns a side gives 2 and 2.
    ASSERT_TRUE(RunUntil([&] { return FlyingFrom(*trailer.ExplodeyBulletPooler, trailer).left > 0; }, 100));
    const Flying flying = FlyingFrom(*trailer.ExplodeyBulletPooler, trailer);
    EXPECT_EQ(flying.left, 2);
    EXPECT_EQ(flying.right, 2);
    EXPECT_TRUE(bullets->shots.empty()) << "bursting bullets come from the trailer's own pool";
}

TEST_F(GunTrailerTest, PhaseThreeFiresFromTheStrictlyNearerSideElseTheRight) {
    const Vec3 left{-1.0f, 1.0f, 0.0f};
    const Vec3 right{1.0f, 1.0f, 0.0f};
    // The player's x decides, as the two guns differ only in x: at -0.001 the left gun is 0.999
    // away along x and the right one 1.001, so left wins by a hair.
    EXPECT_TRUE(GunTrainEnemy::LeftIsNearer(left, right, {-0.001f, 0.5f, 8.0f}));
    EXPECT_FALSE(GunTrainEnemy::LeftIsNearer(left, right, {0.0f, 0.5f, 8.0f})) << "a tie goes to the right";
    EXPECT_FALSE(GunTrainEnemy::LeftIsNearer(left, right, {0.001f, 0.5f, 8.0f}));

    for (const bool playerOnTheLeft : {true, false}) {
        GunTrainEnemy& trailer = Guns();
        trailer.TriggerPhase();
        trailer.TriggerPhase();
        // The car stands 10 units to one side and 8 ahead, about 12.8 units from the trailer and
        // so within the 20-unit range.
        UserCarAt({playerOnTheLeft ? -10.0f : 10.0f, 0.5f, 8.0f});
        ASSERT_TRUE(AttackStarts(trailer)) << playerOnTheLeft;
        ASSERT_TRUE(RunUntil(
            [&] {
                const Flying flying = FlyingFrom(*trailer.SpinnyShootyBulletPooler, trailer);
                return flying.left + flying.right > 0;
            },
            100));
        const Flying flying = FlyingFrom(*trailer.SpinnyShootyBulletPooler, trailer);
        EXPECT_EQ(flying.left, playerOnTheLeft ? 1 : 0) << "one gun, the nearer side's";
        EXPECT_EQ(flying.right, playerOnTheLeft ? 0 : 1);
        trailer.KillCharacter();
        // The next pass spawns a trailer at the same spot, so this one has to be gone first. An
        // inactive parent object shows that the death has run its course.
        ASSERT_TRUE(RunUntil([&trailer] { return !trailer.Owner().Parent()->ActiveSelf(); }, 100));
    }
}

class BarrelTrailerTest : public TrailerTest {
protected:
    BarrelTrailerTest() {
        auto& barrels = TrailerKind<BarrelTrainBossScriptable>("Barrels", "Enemies/Cars/BarrelTrain");
        barrels.PhaseOneAnticipation = 0.6f;
        barrels.PhaseOneCoolDown = 1.5f;
        barrels.PhaseOneBarrelPooler = Template("Throwables/BarrelPool");
        barrels.PhaseOneExplosionRadius = 2.0f;
        barrels.FireBarrelDamageModifier = 0.5f;
        barrels.PhaseTwoAnticipation = 0.4f;
        barrels.PhaseTwoCoolDown = 0.3f;
        barrels.PhaseTwoBarrelPooler = Template("Throwables/FireBarrelPool");
        barrels.PhaseTwoExplosionRadius = 3.0f;
        kind = &barrels;
    }

    // Counts the active members of a pool reached through its single instance. The count is not
    // tied to one trailer: barrels from an earlier attack or an earlier trailer are in it while
    // they fly.
    template <class Pool>
    static int Flying() {
        return static_cast<int>(Pool::Instance()->pool->GetAllActive().size());
    }

    // The plain and fire barrels that the attack under way throws by its end.
    struct Thrown {
        int plain = 0;
        int fire = 0;
    };
    // Call this while an attack is running. `before` is overwritten after each step in which the
    // routine still runs and left alone once it has stopped, so it ends up holding the counts from
    // just before the final step. The difference is what that step threw: with 2 barrels still
    // flying from an earlier attack and 4 afterwards, the result is 2. It relies on the throw
    // coming in the same step that ends the routine.
    Thrown ThrowsOf(const BarrelTrainEnemy& trailer) {
        Thrown before;
        EXPECT_TRUE(RunUntil(
            [&] {
                if (!trailer.actionRoutine.Running()) {
                    return true;
                }
                before = {Flying<ThrowableBarrelPoolerScript>(), Flying<ThrowableFireBarrelPoolerScript>()};
                return false;
            },
            200));
        return {Flying<ThrowableBarrelPoolerScript>() - before.plain,
                Flying<ThrowableFireBarrelPoolerScript>() - before.fire};
    }

    // Counts how many door flags are set, not which ones; the tests tell the door pairs apart by
    // the names of the throwing positions.
    static int OpenFlags(const BarrelTrainEnemy& trailer) {
        int open = 0;
        for (const char* flag : {"OpenFirst", "OpenSecond", "OpenThird"}) {
            open += trailer.BarrelTrainAnimator->GetBool(flag) ? 1 : 0;
        }
        return open;
    }

    BarrelTrainBossScriptable* kind = nullptr;
};

TEST_F(BarrelTrailerTest, AttacksOpenTheDoorPairsInTurnACutOneKeepsItsDoorAndTheThirdClosesThemAll) {
    BarrelTrainEnemy& trailer = Spawned<BarrelTrainEnemy>(*kind);
    EXPECT_FLOAT_EQ(trailer.BarrelTrainAnimator->speed, 1.5f / 0.6f);
    UserCarAt({0.0f, 0.5f, 12.0f});
    struct Attack {
        bool cut;
        std::vector<std::string> throwsFrom;
        int openAfter;  // flags set once the attack is over
    };
    // The fourth attack shows the turn wrapping round to the first pair after the third has closed
    // the doors.
    const std::vector<Attack> attacks{
        {false, {"Throw0", "Throw1"}, 1},
        {true, {"Throw2", "Throw3"}, 2},
        {false, {"Throw4", "Throw5"}, 0},
        {false, {"Throw0", "Throw1"}, 1},
    };
    for (std::size_t i = 0; i < attacks.size(); ++i) {
        const Attack& attack = attacks[i];
        ASSERT_TRUE(AttackStarts(trailer)) << i;
        EXPECT_EQ(Names(trailer.CurrentThrowingPositions), attack.throwsFrom) << i;
        // The flag for the pair in turn is set as soon as the attack starts, so attacks 0 to 3
        // show 1, 2, 3 and 1 open flags.
        EXPECT_EQ(OpenFlags(trailer), static_cast<int>(i % 3) + 1) << i;
        if (attack.cut) {
            // The cut comes before any barrel leaves, yet the turn is used up: the next attack
            // goes on to Throw4 and Throw5 instead of repeating Throw2 and Throw3.
            trailer.EndAction();
        } else {
            EXPECT_EQ(ThrowsOf(trailer).plain, 2) << i;
        }
        EXPECT_EQ(OpenFlags(trailer), attack.openAfter) << i;
    }
}

TEST_F(BarrelTrailerTest, AWallWithinSixUnitsOfADoorStopsThatThrowAlone) {
    BarrelTrainEnemy& trailer = Spawned<BarrelTrainEnemy>(*kind);
    const Vec3 door = trailer.BarrelThrowingPositions[0]->Position();
    // The wall is 0.6 wide and centred 5.5 units to the left, so its near face is at 5.5 - 0.3 =
    // 5.2, inside the limit of six.
    Obstacle(door + Vec3{-5.5f, 0.0f, 0.0f}, {0.6f, 4.0f, 0.6f});  // its near side 5.2 units off
    UserCarAt({0.0f, 0.5f, 12.0f});
    ASSERT_TRUE(AttackStarts(trailer));
    EXPECT_EQ(ThrowsOf(trailer).plain, 1) << "the right door throws";

    // The next attack uses positions 2 and 3, so the second wall goes beside door 2. Its near face
    // is at 6.6 - 0.3 = 6.3, just outside the limit.
    Obstacle(trailer.BarrelThrowingPositions[2]->Position() + Vec3{-6.6f, 0.0f, 0.0f}, {0.6f, 4.0f, 0.6f});
    ASSERT_TRUE(AttackStarts(trailer));
    EXPECT_EQ(ThrowsOf(trailer).plain, 2) << "a wall 6.3 units off the next pair's left door";
}

TEST_F(BarrelTrailerTest, TheFirstPhaseThrowsPlainBarrelsTheSecondFireBarrelsAndLaterOnesNone) {
    UserCarAt({0.0f, 0.5f, 12.0f});
    struct Case {
        int phases;
        int plain;
        int fire;
        float coolDown;
    };
    // The third case triggers two phases: an attack still starts and ends, but it throws nothing
    // and keeps the second phase's cooldown of 0.3 s.
    for (const Case& c : std::vector<Case>{{0, 2, 0, 1.5f}, {1, 0, 2, 0.3f}, {2, 0, 0, 0.3f}}) {
        BarrelTrainEnemy& trailer = Spawned<BarrelTrainEnemy>(*kind);
        for (int i = 0; i < c.phases; ++i) {
            trailer.TriggerPhase();
        }
        ASSERT_TRUE(AttackStarts(trailer)) << c.phases;
        // Both pools are counted in each case, so a barrel of the wrong sort is caught as well as
        // a missing one.
        const Thrown thrown = ThrowsOf(trailer);
        EXPECT_EQ(thrown.plain, c.plain) << c.phases;
        EXPECT_EQ(thrown.fire, c.fire) << c.phases;
        EXPECT_FLOAT_EQ(trailer.CurrentActionCoolDown, c.coolDown) << c.phases;
        trailer.KillCharacter();
        RunFor(1.0);
    }
}

class RocketTrailerTest : public TrailerTest {
protected:
    static constexpr float kWindUp = 0.4f;
    static constexpr float kRocketDelay = 0.2f;

    RocketTrailerTest() {
        NormalEnemyScriptable& rocket = Kind("Rocket", EnemyType::NormalEnemy, "Enemies/Cars/Rocket");
        rocket.readyDelay = 0.1f;
        rocket.invincibleDuration = 0.0f;
        // The launcher's kind keeps the address of this entry, so the entry must not move or go
        // away while the kind is in use.
        EnemyFormations& salvo = formations.emplace_back();
        salvo.enemyScriptables = {&rocket, &rocket, &rocket};
        // Three entries of one rocket each make a salvo of three.
        salvo.enemyNumbers = {1, 1, 1};
        auto& launcher =
            TrailerKind<RocketLauncherTrainBossEnemyScriptable>("Launcher", "Enemies/Cars/RocketTrain");
        launcher.attackAnticipation = kWindUp;
        launcher.CoolDown = 3.0f;
        launcher.RocketDelay = kRocketDelay;
        launcher.rocketFormations = &salvo;
        kind = &launcher;
    }

    RocketLauncherTrainEnemy& Launcher() {
        RocketLauncherTrainEnemy& trailer = Spawned<RocketLauncherTrainEnemy>(*kind);
        UserCarAt({0.0f, 0.5f, 30.0f});
        // The car stands 30 units away, beyond the 20-unit target range, so the flag is set by
        // hand to let the attack start.
        trailer.AIBehaviour->localInVicinity = true;
        return trailer;
    }

    // Takes off far more health than the cars here are expected to have, with the car itself given
    // as the one that dealt the damage.
    static void Kill(NewCarClass& car) { car.ChangeHealth(-1000.0f, DamageType::Death, &car, false); }

    RocketLauncherTrainBossEnemyScriptable* kind = nullptr;
};

TEST_F(RocketTrailerTest, ASalvoLaunchesItsRocketsApartWhileTheModelSlidesBackAndTheirDeathsLeaveTheList) {
    RocketLauncherTrainEnemy& trailer = Launcher();
    // Its template sets what a cut salvo waits: with none, a phase change would grant no invincibility.
    EXPECT_GT(trailer.CurrentActionCoolDown, 0.0f);
    EXPECT_FLOAT_EQ(trailer.RocketLauncherTrainAnimator->GetFloat("AnimationSpeed"), 1.0f / kWindUp);
    ASSERT_TRUE(AttackStarts(trailer));
    EXPECT_TRUE(trailer.ChargingEffect->ActiveSelf());
    EXPECT_TRUE(trailer.RocketLauncherTrainAnimator->GetBool("Shooting"));
    const double start = engine::Time::GameTimeExact();
    const Vec3 rest = trailer.RocketModelDefaultPosition;

    std::vector<double> launches;
    float slid = 0.0f;
    ASSERT_TRUE(RunUntil(
        [&] {
            slid = std::max(slid, engine::Magnitude(trailer.RocketModel->LocalPosition() - rest));
            // Notes at most one launch for each check, so the times are right only while rockets
            // leave in different frames, which the 0.2 s delay sees to.
            if (trailer.SpawnedRockets.size() > launches.size()) {
                launches.push_back(engine::Time::GameTimeExact() - start);
            }
            return !trailer.actionRoutine.Running();
        },
        200));
    ASSERT_EQ(launches.size(), 3u);
    // The delay comes before the first rocket too, so that one leaves 0.4 + 0.2 = 0.6 s after the
    // start.
    EXPECT_NEAR(launches[0], kWindUp + kRocketDelay, 2.0 * kPhysicsFrame);
    EXPECT_NEAR(launches[1] - launches[0], kRocketDelay, kPhysicsFrame + 1e-6);
    EXPECT_NEAR(launches[2] - launches[1], kRocketDelay, kPhysicsFrame + 1e-6);
    // The largest distance is 3 x 0.2 = 0.6 units, one delay's worth, so the model returns between
    // rockets; sliding on through all three delays would give 1.8. The tolerance is the distance
    // covered in one frame.
    EXPECT_NEAR(slid, 3.0f * kRocketDelay, 3.0f * kPhysicsFrame) << "3 units a second";
    // The comparison is exact: the model has to be put back on its rest position, as a slide that
    // merely came close would fail.
    EXPECT_EQ(trailer.RocketModel->LocalPosition(), rest);
    EXPECT_FALSE(trailer.ChargingEffect->ActiveSelf());
    EXPECT_FALSE(trailer.RocketLauncherTrainAnimator->GetBool("Shooting"));
    for (const auto& rocket : trailer.SpawnedRockets) {
        EXPECT_EQ(dynamic_cast<BaseEnemyClass&>(*rocket).enemyCategory, EnemyCategory::ExtraSpawn);
        EXPECT_NEAR(glm::dot(rocket->Owner().Forward(), trailer.RocketSpawnPosition->Forward()), 1.0f, 1e-3f);
    }

    // Refers to the car itself and not to its list entry, so the address can still be compared
    // after the entry has been removed.
    NewCarClass& first = *trailer.SpawnedRockets.front();
    Kill(first);
    EXPECT_TRUE(RunUntil([&trailer] { return trailer.SpawnedRockets.size() == 2; }, 50))
        << "a rocket that dies leaves the list";
    EXPECT_TRUE(std::none_of(trailer.SpawnedRockets.begin(), trailer.SpawnedRockets.end(),
                             [&first](const auto& rocket) { return rocket == &first; }));
}

TEST_F(RocketTrailerTest, ATrailerThatDiesMidSalvoLaunchesNoMoreAndTakesItsLiveRocketsWithIt) {
    RocketLauncherTrainEnemy& trailer = Launcher();
    ASSERT_TRUE(AttackStarts(trailer));
    // Two of the three rockets are out, so the trailer dies with one launch still to come.
    ASSERT_TRUE(RunUntil([&trailer] { return trailer.SpawnedRockets.size() == 2; }, 200));
    // The pointers are copied because the trailer's death empties its list, and the rockets are
    // looked at afterwards.
    std::vector<NewCarClass*> rockets{trailer.SpawnedRockets[0].Get(), trailer.SpawnedRockets[1].Get()};
    Kill(*rockets[0]);  // already dead when the trailer goes
    const std::size_t spawned = spawner->enemyList.size();

    Kill(trailer);
    ASSERT_TRUE(RunUntil([&trailer] { return !trailer.Owner().Parent()->ActiveSelf(); }, 100));
    EXPECT_TRUE(trailer.SpawnedRockets.empty());
    EXPECT_TRUE(rockets[1]->Dead()) << "killed with its trailer";
    // One second is five rocket delays, enough for the third rocket to appear if the salvo were
    // still running.
    RunFor(1.0);
    // At most, not equal, so that dead enemies may leave the list.
    EXPECT_LE(spawner->enemyList.size(), spawned) << "no further rocket";
    for (NewCarClass* rocket : rockets) {
        EXPECT_FALSE(rocket->Owner().Parent()->ActiveSelf());
    }
}

}  // namespace
}  // namespace enemies::testing
