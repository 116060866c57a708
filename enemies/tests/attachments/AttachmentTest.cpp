/*
 * Advances a small scene frame by frame and checks what attachments do to cars: a flame thrower
 * and a paralyzing pulse carried by an enemy, and a fire trail added to the user's car. The
 * fixture builds the arena, then the match, and lets time pass until the user's car can be hurt.
 * The weapon tests then wait for a routine or flag to change and read the status effect left on a
 * car. The trail tests write the previous and current point lists by hand and call
 * CheckListChanges directly, so the outcome doesn't depend on how the car moves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/cars/CarStatusEffect.h"
#include "enemies/attachments/EnemyFlameThrowerComponent.h"
#include "enemies/attachments/FireTrailComponent.h"
#include "enemies/attachments/ParalyzingPulseScript.h"
#include "enemies/tests/EnemyScene.h"
#include "engine/tests/core/CaseName.h"

namespace enemies::testing {
namespace {

// Enemies carrying a flame thrower or a pulse, and a car with a fire trail, in the test arena.
class AttachmentTest : public EnemySceneTest {
protected:
    void SetUp() override {
        EnemySceneTest::SetUp();
        Arena();
        Match();
        RunFor(1.2);  // the user's car's spawn invincibility runs out
        user = match->UserCar.Get();
    }

    // The prefab is swapped before the caller spawns from the kind, so the copies are made from
    // the given car with its attachment.
    NormalEnemyScriptable& Carrying(const std::string& car) {
        NormalEnemyScriptable& kind = Kind(car.substr(0, 5));
        kind.enemyPrefab = Template(car);
        return kind;
    }

    // A car of the pack that nobody drives, alive on the user's layer.
    NewCarClass& Car(const Vec3& position) {
        // The car component sits on the child named Vehicle, not on the root. Clearing _dead
        // directly makes the car count as alive without any spawn sequence.
        SceneObject& root = Instantiate("Cars/TestCar", position, engine::IdentityRotation());
        NewCarClass& car = *root.FindChild("Vehicle")->GetComponent<NewCarClass>();
        car._dead = false;
        return car;
    }

    // A car without a current state reads as Healthy, so callers can compare the result without a
    // null check.
    static StatusNames StatusOf(const NewCarClass& car) {
        return car.currentState ? car.currentState->statusName : StatusNames::Healthy;
    }

    NewCarClass* user = nullptr;
};

TEST_F(AttachmentTest, AFlameThrowerFillsItsConeThenItsSprayBurnsThePlayersCar) {
    // Facing the user's car, 5 units off.
    MovingEnemyClass& enemy =
        Ready(Carrying("Enemies/FlameThrowerEnemyCar"), kUserCarStart + Vec3{0.0f, 0.0f, -5.0f});
    auto& thrower = *enemy.Owner().GetComponent<EnemyFlameThrowerComponent>();
    FlameThrowerGun& gun = *thrower.flameThrowerScript;
    ASSERT_TRUE(enemy.VehicleOutline);
    EXPECT_EQ(enemy.VehicleOutline->targets.size(), 2u) << "the gun's meshes are outlined with the car";
    // The cone's parent is the object that gets switched on and off, so its active flag tells
    // whether the warning cone is showing.
    engine::SceneObject& coneHolder = *gun.anticipationCone->Owner().Parent();
    EXPECT_FALSE(coneHolder.ActiveSelf());

    ASSERT_TRUE(RunUntil([&thrower] { return thrower.anticipationRoutine.Running(); }, 300));
    EXPECT_TRUE(enemy.attacking);
    EXPECT_TRUE(coneHolder.ActiveSelf());
    RunFor(0.5);
    // The cone fills in step with time: 0.5 s into a one-second warning gives 0.5, and the
    // tolerance absorbs the frame steps.
    EXPECT_NEAR(gun.anticipationCone->FillAmount(), 0.5f, 0.05f) << "half of its second";
    EXPECT_EQ(gun.flamethrowerParticles[0]->rateOverTime, 0.0f);
    EXPECT_EQ(StatusOf(*user), StatusNames::Healthy) << "no fire before the spray";

    // The cone going dark marks the change from warning to spray, so the particle rate is read at
    // that very moment.
    ASSERT_TRUE(RunUntil([&coneHolder] { return !coneHolder.ActiveSelf(); }, 60));
    EXPECT_GT(gun.flamethrowerParticles[0]->rateOverTime, 0.0f);
    ASSERT_TRUE(RunUntil([this] { return StatusOf(*user) == StatusNames::Burning; }, 10));
    EXPECT_EQ(user->currentState->ApplyerScript.Get(), &enemy);

    // The attacking flag has been set since the cone appeared and drops when the spray is over, so
    // it bounds the whole attack.
    ASSERT_TRUE(RunUntil([&enemy] { return !enemy.attacking; }, 150));
    EXPECT_EQ(gun.flamethrowerParticles[0]->rateOverTime, 0.0f) << "the spray is off: no more hits";
}

TEST_F(AttachmentTest, APulseParalysesEveryCarInItsRadius) {
    // Seen from the enemy's spawn point 4 units behind the user's car, this car is about 8.9 units
    // away and the far one about 20.4, so the pulse's reach has to fall between the two.
    NewCarClass& near = Car(kUserCarStart + Vec3{8.0f, 0.0f, 0.0f});
    NewCarClass& far = Car(kUserCarStart + Vec3{20.0f, 0.0f, 0.0f});
    MovingEnemyClass& enemy =
        Spawn(Carrying("Enemies/PulseEnemyCar"), kUserCarStart + Vec3{0.0f, 0.0f, -4.0f});
    auto& pulse = *enemy.Owner().GetComponent<ParalyzingPulseScript>();
    // Spawn is used instead of Ready, and a single tick follows, because the pulse has to start
    // without waiting for the ready sequence.
    engine_->Tick();
    EXPECT_TRUE(pulse.actionRoutine.Running()) << "its first frame, before the enemy is ready";

    ASSERT_TRUE(RunUntil([&pulse] { return !pulse.actionRoutine.Running(); }, 100));
    EXPECT_EQ(StatusOf(*user), StatusNames::Paralyzed);
    EXPECT_EQ(StatusOf(near), StatusNames::Paralyzed);
    EXPECT_EQ(StatusOf(far), StatusNames::Healthy);
    EXPECT_EQ(user->currentState->ApplyerScript.Get(), &enemy);
    EXPECT_FALSE(enemy.attacking);
}

TEST_F(AttachmentTest, AnEnemyWithAFlameThrowerAndAPulseNeverRunsBoth) {
    MovingEnemyClass& enemy =
        Ready(Carrying("Enemies/FlameThrowerEnemyCar"), kUserCarStart + Vec3{0.0f, 0.0f, -5.0f});
    ParalyzingPulseScript* pulse = nullptr;
    {
        // The cooldown, target layers and prefabs are filled in while the scope is open, ahead of
        // the component's first frame.
        const engine::ConstructionScope scope;
        pulse = &enemy.Owner().AddComponent<ParalyzingPulseScript>();
        pulse->coolDown = 1.0f;
        pulse->targetLayers = engine_->Layers().Mask({"Player"});
        pulse->pulseAnticipationPrefab = Template("Attachments/PulseAnticipation");
        pulse->explosionEffectPrefab = Template("Attachments/PulseExplosion");
    }
    const auto& thrower = *enemy.Owner().GetComponent<EnemyFlameThrowerComponent>();
    int sprays = 0;
    int pulses = 0;
    bool spraying = false;
    bool pulsing = false;
    for (int frame = 0; frame < 1000; ++frame) {
        engine_->Tick();
        const bool nowSpraying = thrower.anticipationRoutine.Running();
        const bool nowPulsing = pulse->actionRoutine.Running();
        ASSERT_FALSE(nowSpraying && nowPulsing) << frame;
        // Counts starts, not frames: a routine that runs for fifty frames in a row adds one. The
        // counts matter because the exclusion check above would also pass if neither attack, or
        // just one, ever ran.
        sprays += nowSpraying && !spraying ? 1 : 0;
        pulses += nowPulsing && !pulsing ? 1 : 0;
        spraying = nowSpraying;
        pulsing = nowPulsing;
    }
    EXPECT_GT(sprays, 0);
    EXPECT_GT(pulses, 0);
}

// Points of a trail, 2 units apart along x.
Vec3 P(int i) {
    return {2.0f * static_cast<float>(i), 0.5f, -150.0f};
}

// The indices count from the start of `current`: an entry of 2 means a segment from current[1] to
// current[2], so the smallest valid entry is 1.
struct TrailCase {
    std::string name;
    std::vector<Vec3> previous;
    std::vector<Vec3> current;
    std::vector<int> segmentsEndingAt;  // the points of `current` a segment is placed up to
};

class TrailPlacement : public AttachmentTest, public ::testing::WithParamInterface<TrailCase> {
protected:
    // The prefabs have to be set before CustomAwake. Its argument, 3, is the lifetime that the
    // placed segments later show as their disable duration.
    FireTrailComponent& Trail() {
        FireTrailComponent* trail = nullptr;
        {
            const engine::ConstructionScope scope;
            trail = &user->Owner().AddComponent<FireTrailComponent>();
            trail->trailPrefab = Template("FireTrail/Trail");
            trail->poolerPrefab = Template("FireTrail/SegmentPool");
        }
        trail->CustomAwake(3.0f);
        RunFor(0.1);  // the segment pool fills
        return *trail;
    }
};

TEST_P(TrailPlacement, ASegmentIsPlacedForEachPointAddedSinceTheLastFrame) {
    FireTrailComponent& trail = Trail();
    // Both lists are overwritten, which discards whatever the trail gathered while the pool
    // filled. No frame runs before the check, so the car can't add points of its own.
    trail.lastTrailPositions = GetParam().previous;
    trail.trailPositions = GetParam().current;
    trail.CheckListChanges();

    ASSERT_EQ(trail.SpawnedFire.size(), GetParam().segmentsEndingAt.size());
    for (std::size_t i = 0; i < trail.SpawnedFire.size(); ++i) {
        const FireTrailScript& segment = *trail.SpawnedFire[i];
        const auto end = static_cast<std::size_t>(GetParam().segmentsEndingAt[i]);
        const Vec3 from = GetParam().current[end - 1];
        const Vec3 to = GetParam().current[end];
        // A segment is centred between its two points with its right axis along them. From P(1) to
        // P(2), x = 2 to 4, the length is 2, the centre is at x = 3 and the collider measures 2 by
        // 2 by 0.8.
        const float length = engine::Distance(from, to);
        EXPECT_EQ(segment.Owner().Position(), (from + to) * 0.5f);
        EXPECT_NEAR(engine::Distance(segment.Owner().Right(), engine::Normalize(to - from)), 0.0f, 1e-4f);
        EXPECT_EQ(segment.collider->Size(), (Vec3{length, 2.0f, 0.8f}));
        EXPECT_EQ(segment.particleList[0]->shapeScale, (Vec3{length, 0.8f, 0.2f}));
        EXPECT_EQ(segment.DisableScript->duration, 3.0f) << "it lives as long as the trail's points";
        EXPECT_EQ(segment.ownerScript.Get(), user);
    }
}

// New points are those after the previous list's last point. With P(2) last before and P(1) to
// P(4) now, it is found at index 1, so segments end at 2 and 3. If it can't be found, the list
// counts as fresh and all its pairs get a segment. A fresh list needs three points: two give
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Points, TrailPlacement,
    ::testing::Values(
        TrailCase{"no points", {}, {}, {}}, TrailCase{"one point", {}, {P(0)}, {}},
        TrailCase{"two points", {}, {P(0), P(1)}, {}},
        TrailCase{"three points and none before", {}, {P(0), P(1), P(2)}, {1, 2}},
        TrailCase{"the last point unchanged", {P(0), P(1), P(2)}, {P(0), P(1), P(2)}, {}},
        TrailCase{"two points after the last one", {P(0), P(1), P(2)}, {P(1), P(2), P(3), P(4)}, {2, 3}},
        TrailCase{"the last one gone", {P(0), P(1), P(2)}, {P(5), P(6), P(7)}, {1, 2}}),
    engine::testing::CaseName{});

// Written with TEST_F on a parameterized fixture, so it runs once and must not call GetParam.
TEST_F(TrailPlacement, AWeakOwnersSegmentStillBurnsWith250AndDisablingEmptiesTheList) {
    FireTrailComponent& trail = Trail();
    NewCarClass& victim = Car(kUserCarStart + Vec3{2.0f, 0.0f, 0.0f});
    // The victim is on the user's own layer, so the user's target mask has to include that layer
    // for the fire to reach it.
    user->TargetLayer = engine_->Layers().Mask({"Player"});
    const auto burnDamage = [&](float ownerDamage) {
        user->BaseDamage = ownerDamage;
        trail.lastTrailPositions.clear();
        // Three points after a cleared list make two segments, and the victim stands in the middle
        // of the first.
        trail.trailPositions = {victim.Owner().Position() - Vec3{1.0f, 0.0f, 0.0f},
                                victim.Owner().Position() + Vec3{1.0f, 0.0f, 0.0f},
                                victim.Owner().Position() + Vec3{3.0f, 0.0f, 0.0f}};
        trail.CheckListChanges();
        RunFor(0.1);
        const auto* burning = dynamic_cast<const BurningStatus*>(victim.currentState.get());
        const float damage = burning != nullptr ? burning->Damage : 0.0f;
        trail.DisableAllFire();
        // The copied pointer also keeps the status alive while its own EndState runs.
        const std::shared_ptr<CarStatusEffect> ended = victim.currentState;  // ending it replaces it
        ended->EndState();
        return damage;
    };
    const float weak = burnDamage(1.0f);
    EXPECT_TRUE(trail.SpawnedFire.empty());
    const float strong = burnDamage(400.0f);
    ASSERT_GT(strong, 0.0f);
    // An owner with base damage 1 burns as if it had 250, while 400 is used as it is. Comparing
    // the ratio, 0.625, leaves out whatever factor the burn itself applies.
    EXPECT_FLOAT_EQ(weak / strong, 250.0f / 400.0f);

    // Segments placed in the very frame the trail is disabled leave the list as well.
    trail.lastTrailPositions.clear();
    trail.trailPositions = {P(0), P(1), P(2), P(3)};
    trail.CheckListChanges();
    ASSERT_EQ(trail.SpawnedFire.size(), 3u);
    // The reference is taken before the list is emptied. The segment is switched off rather than
    // destroyed, so it can still be read afterwards.
    const FireTrailScript& placed = *trail.SpawnedFire[0];
    trail.DisableAllFire();
    EXPECT_TRUE(trail.SpawnedFire.empty());
    EXPECT_FALSE(placed.Owner().ActiveSelf());
    EXPECT_FALSE(trail.trail->emitting);
}

}  // namespace
}  // namespace enemies::testing
