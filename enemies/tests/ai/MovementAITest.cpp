/*
 * Checks how an enemy's driving AI senses obstacles, picks a turn and a drive direction, matches
 * its target's speed and notices that it is stuck. Most tests share a fixture that puts one enemy
 * at the arena's centre, then write the AI's fields by hand, call one of its methods directly and
 * read back the flags it left. The case tables feed such tests one row at a time. Apart from the
 * wall-contact test and the drive round a wall, the tests run no frames themselves, so what they
 * set stays put until the call under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/tests/EnemyScene.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/tests/core/CaseName.h"

namespace enemies::testing {
namespace {

// The position is the box's centre and the size its full edge lengths, so a box at z = 3 that is 1
// deep shows the enemy a face at z = 2.5.
struct Box {
    Vec3 position;
    Vec3 size;
};

// An enemy at the arena's centre facing +z (its half width 0.75), and the boxes of a case around it.
class SensingTest : public EnemySceneTest {
protected:
    // The match has to come first: spawning goes through the spawner and the pools it creates. It
    // also parks the user's car at z = -150, far from the boxes. The enemy is returned without
    // waiting for its ready delay, which the direct calls on its AI don't need.
    void SetUp() override {
        EnemySceneTest::SetUp();
        Match();
        Arena();
        enemy = &Spawn(Kind(), {0.0f, 0.5f, 0.0f});
    }

    void Place(const std::vector<Box>& boxes) {
        for (const Box& box : boxes) {
            Obstacle(box.position, box.size);
        }
    }

    NormalMovement& AI() { return Driver(*enemy); }

    MovingEnemyClass* enemy = nullptr;
};

// The wide box spans x from -2 to 2 when centred, more than the car's 1.5. The small one is for
// hitting one edge alone: centred at x = 1 it covers 0.5 to 1.5, missing the centre line but
// crossing the right edge at 0.75.
const Vec3 kWide{4.0f, 2.0f, 1.0f};
const Vec3 kSmall{1.0f, 2.0f, 1.0f};

// A true driveCheck means drive forward and a false one means back away.
struct DriveCase {
    std::string name;
    std::vector<Box> boxes;
    float speed;
    bool driveCheck;
};

class BrakeAndDriveRows : public SensingTest, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(BrakeAndDriveRows, DecideByWhatLiesBehindAndAhead) {
    const DriveCase& c = GetParam();
    Place(c.boxes);
    Vehicle(*enemy).currentSpeed = c.speed;
    // Starting from the opposite of the expected answer makes a call that decides nothing fail.
    AI().driveCheck = !c.driveCheck;
    AI().BrakeAndDrive(10.0f);
    EXPECT_EQ(AI().driveCheck, c.driveCheck);
}

// The rows compare the gaps ahead and behind. With boxes at z = -3 and 6 the faces are 2.5 behind
// and 5.5 ahead, so it drives on; at -7 and 3 they are 6.5 and 2.5, so it backs away. The box at x
// = 3 begins at x = 2.5, well outside the car's width, and appears twice with the speed alone
// changed: ignored at 5, found at 0.
INSTANTIATE_TEST_SUITE_P(
    EveryRow, BrakeAndDriveRows,
    ::testing::Values(
        DriveCase{"nothing around", {}, 0.0f, true},
        DriveCase{"something ahead however far", {{{0, 1, 9}, kWide}}, 0.0f, false},
        DriveCase{"something behind only", {{{0, 1, -5}, kWide}}, 0.0f, true},
        DriveCase{"ahead further than behind", {{{0, 1, -3}, kWide}, {{0, 1, 6}, kWide}}, 0.0f, true},
        DriveCase{"ahead nearer than behind", {{{0, 1, -7}, kWide}, {{0, 1, 3}, kWide}}, 0.0f, false},
        DriveCase{"fast with the way ahead free", {{{3, 1, 5}, kSmall}}, 5.0f, true},
        DriveCase{"slow, the sphere casts find what is off to the side", {{{3, 1, 5}, kSmall}}, 0.0f, false},
        DriveCase{
            "the right ray nearer than behind", {{{0, 1, -7}, kWide}, {{1, 1, 3}, kSmall}}, 5.0f, false},
        DriveCase{
            "the left ray nearer than behind", {{{0, 1, -7}, kWide}, {{-1, 1, 3}, kSmall}}, 5.0f, false},
        DriveCase{"a side ray further than behind", {{{0, 1, -3}, kWide}, {{-1, 1, 6}, kSmall}}, 5.0f, true}),
    engine::testing::CaseName{});

// The direction is 1 for right and -1 for left. Rows that don't steer carry a 0 that is not
// compared.
struct SweepCase {
    std::string name;
    std::vector<Box> boxes;
    bool steered;
    int newDirection;  // when it steered
};

class ObstacleSweep : public SensingTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(ObstacleSweep, TurnsAwayOnlyWhenTheWayAheadIsBlockedAcrossTheCar) {
    const SweepCase& c = GetParam();
    Place(c.boxes);
    // 7 is no direction the AI uses, so finding it afterwards proves that a sweep which did not
    // steer left the field alone.
    AI().newDirection = 7;
    EXPECT_EQ(AI().LoopedRays(10.0f), c.steered);
    EXPECT_EQ(AI().newDirection, c.steered ? c.newDirection : 7);
}

// Walls of an enclosure: ahead (its face at z = 2.5) and to either side (faces at `right` and `left`).
std::vector<Box> Enclosure(float right, float left) {
    // Side walls are 1 thick, so their centres sit half a unit outside the requested faces: a
    // right face at 2 gives a centre at 2.5. At 20 long they enclose the enemy well beyond the 10
    // units swept.
    return {{{0, 1, 3}, {20, 2, 1}}, {{right + 0.5f, 1, 0}, {1, 2, 20}}, {{left - 0.5f, 1, 0}, {1, 2, 20}}};
}

// The box widths are chosen against the car's edges at x = -0.75 and 0.75. The box 2.5 wide ends
// at x = 0.25 and leaves the right edge open. Those 5.8 wide reach just past an edge, to 0.8 or
// -0.8, so the car's whole width is blocked while rays fanning to that side soon get by.
INSTANTIATE_TEST_SUITE_P(
    ThreeOutcomes, ObstacleSweep,
    ::testing::Values(SweepCase{"the way ahead open", {}, false, 0},
                      SweepCase{"open on the right edge", {{{-1.0f, 1, 3}, {2.5f, 2, 1}}}, false, 0},
                      SweepCase{"the first right ray free", {{{-2.1f, 1, 8}, {5.8f, 2, 1}}}, false, 0},
                      SweepCase{"blocked right, free left: away from the one hit",
                                {{{2.1f, 1, 8}, {5.8f, 2, 1}}},
                                true,
                                -1},
                      SweepCase{"every ray blocked, the far wall left", Enclosure(2.0f, -4.0f), true, 1},
                      SweepCase{"every ray blocked, the far wall right", Enclosure(4.0f, -2.0f), true, -1}),
    engine::testing::CaseName{});

struct ClockCase {
    std::string name;
    float driveCooldown;
    float rotateCooldown;
    bool decidesAgain;  // at the next step
    bool sweepsAgain;
};

// The decision whether to drive or back away and the sweep for a turn have separate cooldowns, so
// the rows cover each combination of the two.
class SensingClocks : public SensingTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(SensingClocks, RationTheCastsUnlessTheirCooldownIsZero) {
    const ClockCase& c = GetParam();
    AI().driveCooldown = c.driveCooldown;
    AI().rotateCooldown = c.rotateCooldown;
    Vehicle(*enemy).currentSpeed = 15.0f;  // sensing 10 units ahead
    Obstacle({0, 1, 3}, {20, 2, 1});
    EXPECT_TRUE(AI().ObstacleRays()) << "the first step decides and sweeps";
    EXPECT_FALSE(AI().driveCheck);
    // The wall still calls for backing away, so a fresh decision would turn this to false again;
    // if it stays true, the decision was rationed. The return value tells the same about the
    // sweep: it is false while the sweep waits, though the wall has not moved.
    AI().driveCheck = true;
    EXPECT_EQ(AI().ObstacleRays(), c.sweepsAgain);
    EXPECT_EQ(AI().driveCheck, !c.decidesAgain);
}

INSTANTIATE_TEST_SUITE_P(Cooldowns, SensingClocks,
                         ::testing::Values(ClockCase{"both rationed", 0.25f, 0.25f, false, false},
                                           ClockCase{"the decision every step", 0.0f, 0.25f, true, false},
                                           ClockCase{"the sweep every step", 0.25f, 0.0f, false, true},
                                           ClockCase{"both every step", 0.0f, 0.0f, true, true}),
                         engine::testing::CaseName{});

TEST_F(SensingTest, TheRationedCastsComeBackOnceTheirCooldownHasRunOut) {
    Vehicle(*enemy).currentSpeed = 15.0f;
    Obstacle({0, 1, 3}, {20, 2, 1});
    ASSERT_TRUE(AI().ObstacleRays());
    int steps = 1;
    // No frame runs in this loop, so the cooldown must be counted down by the calls themselves,
    // one physics step each. Twelve calls make 0.24 s and the thirteenth 0.26 s, the first past
    // 0.25. The limit of 100 keeps a cooldown that never ends from hanging the test.
    while (!AI().ObstacleRays()) {
        ++steps;
        ASSERT_LT(steps, 100);
    }
    EXPECT_EQ(steps, 13) << "the first step of 0.02 s past 0.25 s";
}

struct LengthCase {
    std::string name;
    float speed;
    bool seesTheWall;  // six units ahead
};

class SensingLength : public SensingTest, public ::testing::WithParamInterface<LengthCase> {};

// The bounds are crossed on purpose, a minimum of 8 above a maximum of 3, so the order of the
// checks shows. At speed 3 the minimum applies and 8 units reach the wall's face at z = 6; at
// speed 15 the maximum cuts the length to 3, which falls short. Testing the maximum first would
// give 3 in the slow row too. std::clamp is no substitute, being undefined for crossed bounds.
TEST_P(SensingLength, TakesItsLowerBoundFirst) {
    const LengthCase& c = GetParam();
    AI().MinRayDistance = 8.0f;
    Vehicle(*enemy).MaxSpeed = 3.0f;  // below the lower bound
    Vehicle(*enemy).currentSpeed = c.speed;
    Obstacle({0, 1, 6.5f}, {20, 2, 1});
    EXPECT_EQ(AI().LoopedRays(0.0f), false) << "nothing is seen at no distance";
    EXPECT_EQ(AI().ObstacleRays(), c.seesTheWall);
}

INSTANTIATE_TEST_SUITE_P(Bounds, SensingLength,
                         ::testing::Values(LengthCase{"slow: the lower bound", 3.0f, true},
                                           LengthCase{"fast: the upper bound", 15.0f, false}),
                         engine::testing::CaseName{});

struct SteerCase {
    std::string name;
    Vec3 direction;
    bool closer;
    int newDirection;
};

class SteeringToward : public SensingTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteeringToward, TurnsToTheSideOfTheDesiredDirection) {
    const SteerCase& c = GetParam();
    AI().closerVicinity = c.closer;
    AI().SteerToLocationWithDirection(c.direction);
    EXPECT_EQ(AI().newDirection, c.newDirection);
}

// Directions without a sideways part, straight ahead, straight behind or up, count as right, so
// the enemy still gets a definite turn. Close to the target the direction is ignored: the last row
// points left and yields 0.
INSTANTIATE_TEST_SUITE_P(Sides, SteeringToward,
                         ::testing::Values(SteerCase{"ahead right", {1, 0, 1}, false, 1},
                                           SteerCase{"behind left", {-1, 0, -1}, false, -1},
                                           SteerCase{"straight ahead", {0, 0, 1}, false, 1},
                                           SteerCase{"straight behind", {0, 0, -1}, false, 1},
                                           SteerCase{"up only", {0, 1, 0}, false, 1},
                                           SteerCase{"close to the target", {-1, 0, 0}, true, 0}),
                         engine::testing::CaseName{});

struct VicinityCase {
    std::string name;
    Vec3 target;  // where the user's car stands, facing +z; the enemy is at the origin facing +z
    float targetYaw;
    bool inVicinity;
    bool closerVicinity;
    bool closestVicinity;
    bool isAligned;
};

class Vicinity : public SensingTest, public ::testing::WithParamInterface<VicinityCase> {};

TEST_P(Vicinity, FlagsFollowTheSquaredDistanceToTheMovementTarget) {
    const VicinityCase& c = GetParam();
    NewPlayerCar& user = *match->UserCar;
    // The car script sits on a child of the car's root, so the root is moved to place the whole
    // car, while the heading is set on the child that the AI chases.
    user.Owner().Parent()->SetPosition(c.target);
    user.Owner().SetRotation(engine::Euler(0.0f, c.targetYaw, 0.0f));
    AI().Initialize();
    ASSERT_EQ(AI().movementTarget.Get(), &user.Owner()) << "a player's car is chased at its centre";
    // Traced on squares, the limits are 169, 95.06 and 20.70. A target 13.5 away gives 182.25 and
    // sets nothing, 12 gives 144, 9 gives 81 and 4 gives 16, each setting one more flag. Alignment
    // needs both range and heading: the farthest car faces the same way as the enemy and still
    // does not count.
    AI().CalculateVicinity();
    EXPECT_EQ(AI().inVicinity, c.inVicinity);
    EXPECT_EQ(AI().closerVicinity, c.closerVicinity);
    EXPECT_EQ(AI().closestVicinity, c.closestVicinity);
    EXPECT_EQ(AI().isAligned, c.isAligned);
}

// The range is 13: closer within 9.75, closest within 4.55.
INSTANTIATE_TEST_SUITE_P(
    ByDistance, Vicinity,
    ::testing::Values(VicinityCase{"beyond the range", {0, 0.5f, 13.5f}, 0, false, false, false, false},
                      VicinityCase{"in range", {0, 0.5f, 12}, 0, true, false, false, true},
                      VicinityCase{"closer", {0, 0.5f, 9}, 0, true, true, false, true},
                      VicinityCase{"closest", {0, 0.5f, 4}, 0, true, true, true, true},
                      VicinityCase{"close but turned away", {0, 0.5f, 4}, 90, true, true, true, false}),
    engine::testing::CaseName{});

TEST_F(SensingTest, WithoutAMovementTargetTheFlagsClearButTheBaseKeepsThemWithoutATargetCar) {
    match->UserCar->Owner().Parent()->SetPosition({0.0f, 0.5f, 4.0f});
    AI().Initialize();
    AI().CalculateVicinity();
    ASSERT_TRUE(AI().closestVicinity);
    AI().targetScript.Reset();
    // The qualified call bypasses the override, so the base's own handling of a lost target car is
    // tested apart from the derived class's handling of a lost movement target.
    AI().BaseEnemyAI::CalculateVicinity();
    EXPECT_TRUE(AI().closestVicinity) << "the base keeps its last flags";
    AI().RemoveMovementTarget();
    AI().CalculateVicinity();
    EXPECT_FALSE(AI().inVicinity);
    EXPECT_FALSE(AI().closestVicinity);
}

struct StuckCase {
    std::string name;
    std::vector<Box> walls;  // touching the enemy, which stands still at the origin
    double stuckAfter;       // seconds
};

class StuckAgainstWalls : public SensingTest, public ::testing::WithParamInterface<StuckCase> {};

TEST_P(StuckAgainstWalls, AfterTwoAndAHalfSecondsOfContactInAll) {
    const StuckCase& c = GetParam();
    // With its AI off the enemy does not drive away from the walls, so the contact lasts. Each
    // wall's face is at 0.7 from the centre, 0.05 inside the car's half width, which makes them
    // touch from the start.
    AI().AIIsEnabled = false;
    Place(c.walls);
    const double start = engine::Time::GameTimeExact();
    ASSERT_TRUE(RunUntil([&] { return AI().CollidingWithAnObstacle; }, 300));
    // The first two steps of a contact, its start and the step that lists it, add nothing.
    EXPECT_NEAR(engine::Time::GameTimeExact() - start, c.stuckAfter + 2 * kPhysicsFrame,
                kPhysicsFrame + 1e-6);
    // One entry for each wall also shows that the ground the car stands on is not listed as an
    // obstacle.
    EXPECT_EQ(AI().Obstacles.size(), c.walls.size());

    // A death clears the state but not what it was counted from: the next contact step counts on.
    const float counted = AI().stationaryAmount;
    AI().Killed();
    EXPECT_FALSE(AI().CollidingWithAnObstacle);
    EXPECT_EQ(AI().stationaryAmount, counted);
    RunFor(kPhysicsFrame);
    EXPECT_TRUE(AI().CollidingWithAnObstacle);

    // Driving off the walls ends every contact, and the count with it.
    enemy->Owner().Parent()->SetPosition({0.0f, 0.5f, 30.0f});
    RunFor(3 * kPhysicsFrame);
    EXPECT_FALSE(AI().CollidingWithAnObstacle);
    EXPECT_TRUE(AI().Obstacles.empty());
    EXPECT_EQ(AI().stationaryAmount, 0.0f);
}

// Each touching wall adds its own contact time, so two walls reach the 2.5 seconds in half the
// time, 1.25.
INSTANTIATE_TEST_SUITE_P(
    OneOrTwo, StuckAgainstWalls,
    ::testing::Values(StuckCase{"one wall", {{{1.2f, 1, 0}, {1, 2, 6}}}, 2.5},
                      StuckCase{"two walls", {{{1.2f, 1, 0}, {1, 2, 6}}, {{-1.2f, 1, 0}, {1, 2, 6}}}, 1.25}),
    engine::testing::CaseName{});

TEST_F(SensingTest, WhileStuckTheCarDrivesAwayFromWhatItTouches) {
    // A zero cooldown rations nothing, so the three calls below, made with no step between them,
    // can each decide afresh.
    AI().driveCooldown = 0.0f;
    AI().rotateCooldown = 0.0f;
    SceneObject& ahead = Obstacle({0.0f, 1.0f, 10.0f}, kSmall);
    AI().Obstacles = {ahead};
    AI().DriveWhileColliding();
    EXPECT_FALSE(AI().driveCheck) << "ahead: back away";
    SceneObject& behind = Obstacle({0.0f, 1.0f, -30.0f}, kSmall);
    // The two boxes at z = 10 and z = -30 average to z = -10, behind the enemy, although one of
    // them is still ahead.
    AI().Obstacles = {ahead, behind};
    AI().DriveWhileColliding();
    EXPECT_TRUE(AI().driveCheck) << "on average behind: drive on";
    AI().Obstacles.clear();
    AI().driveCheck = false;
    AI().DriveWhileColliding();
    EXPECT_TRUE(AI().driveCheck) << "nothing listed counts as nothing ahead";
}

// A requested speed of 0 is a real result: beside a standing target the enemy is asked to stand
// too, not to fall back to its top speed.
struct SpeedCase {
    std::string name;
    bool inVicinity;
    float targetSpeed;
    bool ignoreControlledMovement;
    float requested;  // the drive asked of the controller
};

class MatchingSpeed : public SensingTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(MatchingSpeed, NearItsTargetANormalEnemyDrivesAtTheTargetsSpeed) {
    const SpeedCase& c = GetParam();
    AI().Initialize();
    AI().inVicinity = c.inVicinity;
    AI().IgnoreControlledMovement = c.ignoreControlledMovement;
    Vehicle(*match->UserCar).currentSpeed = c.targetSpeed;
    // The penalty leaves a speed of 11 that matches no other value in the table. Seeing 11
    // afterwards means that driving left the speed alone; 25 means that the penalty was lifted.
    Vehicle(*enemy).MovementPenalty(11.0f);  // an earlier penalty
    AI().Drive(true);
    EXPECT_FLOAT_EQ(Vehicle(*enemy).speed, c.requested);
}

INSTANTIATE_TEST_SUITE_P(Vicinity, MatchingSpeed,
                         ::testing::Values(SpeedCase{"near a moving target", true, 7.0f, false, 7.0f},
                                           SpeedCase{"near a standing target", true, 0.0f, false, 0.0f},
                                           SpeedCase{"far from it: the top speed again", false, 7.0f, false,
                                                     25.0f},
                                           SpeedCase{"told to ignore it", true, 7.0f, true, 11.0f}),
                         engine::testing::CaseName{});

TEST_F(EnemySceneTest, AnEnemyDrivesRoundAWallToTheUsersCarThroughTheController) {
    Match();
    SceneObject& arena = Arena();
    // A wall across the arena between the two cars, open at its east end.
    Obstacle({-15.0f, 1.0f, 0.0f}, {50.0f, 2.0f, 1.0f}, &arena);
    // The wall is a child of the arena and must stand before the bake, so that the navigation
    // surface leads round it. It spans x from -40 to 10, which blocks the straight line between
    // the cars at x = 0.
    ASSERT_TRUE(arena.GetComponent<engine::NavMeshSurface>()->Bake());
    NewPlayerCar& user = *match->UserCar;
    user.Owner().Parent()->SetPosition({0.0f, 0.5f, 25.0f});
    MovingEnemyClass& enemy = Spawn(Kind(), {0.0f, 0.5f, -25.0f});

    float nearest = 1e9f;
    const bool arrived = RunUntil(
        [&] {
            const Vec3 position = enemy.Owner().Position();
            nearest = std::min(nearest, engine::Distance(position, user.Owner().Position()));
            // 9.75 is where the AI's closer vicinity begins. The user's car is 25 units beyond the
            // wall's centre line, so getting this near is possible only on the far side of the
            // wall.
            return nearest < 9.75f;
        },
        static_cast<int>(30.0 / kPhysicsFrame));
    EXPECT_TRUE(arrived) << "got within " << nearest;
    EXPECT_GT(enemy.Owner().Position().x, 0.0f) << "round the wall's open end";
}

TEST_F(EnemySceneTest, WithoutAMatchACarsAISetsItselfUpWithRangeThirteenAndTheCarHoldsStill) {
    Arena();
    SceneObject& root = Instantiate("Enemies/EnemyCar", {0.0f, 0.5f, 0.0f}, engine::IdentityRotation());
    MovingEnemyClass& enemy = *root.FindChild("Vehicle")->GetComponent<MovingEnemyClass>();
    const NormalMovement& driver = *root.FindChild("Vehicle")->GetComponent<NormalMovement>();
    EXPECT_EQ(driver.AIOwnerScript.Get(), &enemy);
    EXPECT_EQ(driver.targetDistanceRandomRange, 13.0f);
    EXPECT_EQ(driver.AIType, AIType::ControlledMovement);
    // With the car initialized and ready, neither of these can be why it holds still, which leaves
    // the absent match. A true MoveCheck means that the car must not move.
    enemy.Initialized = true;
    enemy.ready = true;
    EXPECT_TRUE(enemy.MoveCheck()) << "a moving enemy never moves without a match";
}

}  // namespace
}  // namespace enemies::testing
