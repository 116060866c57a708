/*
 * Follows mines from being laid or thrown, through arming on the ground, to the explosion and the
 * return to the pool, using both the plain pool and the one that holds five kinds. The fixture
 * sets up the pools, a far-off car that owns the mines, and the user's car, which tests move onto
 * a mine to set it off. Tests take the mine out of the pool's list right after laying it, then
 * step the engine until its Grounded or exploded flag changes. Damage is judged by the recorded
 * hits on the user's car, and the aftermath by its status and by the tar pools left behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/cars/CarStatusEffect.h"
#include "enemies/attachments/TarAttackScript.h"
#include "enemies/mines/MineKinds.h"
#include "enemies/mines/MinePooler.h"
#include "enemies/scene/Hazards.h"
#include "enemies/tests/EnemyScene.h"
#include "engine/core/Log.h"
#include "engine/tests/core/CaseName.h"

namespace enemies::testing {
namespace {

constexpr float kDamage = 20.0f;
constexpr float kRadius = 2.0f;

// Mines in the test arena with the match's pools, laid and thrown by a car that targets the
// "Player" layer, and the user's car to set them off.
class MineTest : public EnemySceneTest {
protected:
    // The pools have to exist before the wait, as they make their mines in their first frame. The
    // owner car stands more than 60 units from the places where mines go off, well outside the
    // radius of 2.
    void SetUp() override {
        EnemySceneTest::SetUp();
        Arena();
        Match();
        Hazards::CreatePool(Template("Mines/MinePool"));
        Hazards::CreatePool(Template("Mines/RandomMinePool"));
        RunFor(1.2);  // the pools fill; the user's car's spawn invincibility runs out
        mines = MinePooler::Instance();
        kinds = RandomMinePoolerScript::Instance();
        ASSERT_NE(mines, nullptr);
        ASSERT_NE(kinds, nullptr);
        layer = &Car({60.0f, 0.5f, -150.0f});
        layer->TargetLayer = engine_->Layers().Mask({"Player"});
        user = match->UserCar.Get();
    }

    // A car of the pack that nobody drives.
    NewCarClass& Car(const Vec3& position) {
        SceneObject& root = Instantiate("Cars/TestCar", position, engine::IdentityRotation());
        NewCarClass& car = *root.FindChild("Vehicle")->GetComponent<NewCarClass>();
        return car;
    }

    // Puts the car with its body over the point.
    static void MoveTo(NewCarClass& car, const Vec3& point) { car.Owner().Root().SetPosition(point); }

    // A mine of the kind laid at `point` by the layer, once it has armed.
    BaseMineScript& Armed(MineType kind, const Vec3& point, NewCarClass* owner) {
        kinds->LayMine(point, owner, kRadius, kDamage, kind);
        BaseMineScript& mine = LastActive(kinds->minePools[kind]);
        EXPECT_TRUE(RunUntil([&mine] { return mine.Grounded; }, 5)) << "it arms on the ground";
        return mine;
    }

    // Takes the last active mine in list order, not the newest by time. The two agree as long as
    // the pool hands out its free mines from the front, so tests fetch a mine before laying the
    // next.
    static BaseMineScript& LastActive(const std::vector<engine::Ref<BaseMineScript>>& list) {
        BaseMineScript* found = nullptr;
        for (const engine::Ref<BaseMineScript>& mine : list) {
            if (mine && mine->Owner().ActiveSelf()) {
                found = mine.Get();
            }
        }
        EXPECT_NE(found, nullptr);
        return *found;
    }

    // Empty references in the list count as inactive.
    static int ActiveCount(const std::vector<engine::Ref<TarAttackScript>>& list) {
        int active = 0;
        for (const engine::Ref<TarAttackScript>& pool : list) {
            active += pool && pool->Owner().ActiveSelf() ? 1 : 0;
        }
        return active;
    }

    MinePooler* mines = nullptr;
    RandomMinePoolerScript* kinds = nullptr;
    NewCarClass* layer = nullptr;
    NewCarClass* user = nullptr;
};

TEST_F(MineTest, ThePoolsMakeTheirMinesAtTheirFirstFrameAndGrowWhenNoneIsFree) {
    EXPECT_EQ(mines->MinePool.size(), 10u);
    for (int kind = 0; kind < kMineTypeCount; ++kind) {
        EXPECT_EQ(kinds->minePools[static_cast<MineType>(kind)].size(), 5u) << kind;
    }
    // No frame runs between these calls, so no mine can come back. The first 10 use up the pool
    // and the 11th makes it grow by another 10, to 20.
    for (int i = 0; i < 11; ++i) {
        mines->LayMine({float(i) * 6.0f, 0.0f, 0.0f}, layer, kRadius, kDamage);
    }
    EXPECT_EQ(mines->MinePool.size(), 20u);
    for (int i = 0; i < 6; ++i) {
        kinds->LayMine({float(i) * 6.0f, 0.0f, 30.0f}, layer, kRadius, kDamage, MineType::TarMine);
    }
    // Only the kind that ran out grows: the sixth tar mine takes its list from 5 to 10, while the
    // fire mines stay at 5.
    EXPECT_EQ(kinds->minePools[MineType::TarMine].size(), 10u);
    EXPECT_EQ(kinds->minePools[MineType::FireMine].size(), 5u);
}

struct ThrowCase {
    std::string name;
    float throwHeight;  // above the ground
    float distance;     // to the landing point, on the ground
};

class Throws : public MineTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(Throws, AThrownMineLandsWithinTwoUnitsOfItsPointAndArmsThere) {
    const Vec3 from{0.0f, GetParam().throwHeight, 0.0f};
    // The factors 0.6 and 0.8 form a direction of length 1, so the point lies exactly the given
    // distance away: for 10 it is (6, 0, 8). Going off at a slant exercises both horizontal axes.
    const Vec3 to{GetParam().distance * 0.6f, 0.0f, GetParam().distance * 0.8f};
    mines->ThrowMine(from, layer, kRadius, kDamage, to, 3.0f);
    BaseMineScript& mine = LastActive(mines->MinePool);

    ASSERT_TRUE(RunUntil([&mine] { return mine.Grounded; }, 150));
    Vec3 landed = mine.Owner().Position();
    EXPECT_NEAR(landed.y, 0.2f, 0.05f) << "on the ground";
    // A resting mine sits about 0.2 above the ground. Clearing the height makes the comparison
    // with the landing point purely horizontal.
    landed.y = 0.0f;
    EXPECT_LT(engine::Distance(landed, to), BaseMineScript::kLandingDistance);
    // Arming fixes the mine in place and swaps the small collider for the large one.
    EXPECT_TRUE(mine.RBody->IsKinematic());
    EXPECT_TRUE(mine.LargeCollider->ActiveSelf());
    EXPECT_FALSE(mine.SmallCollider->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Distances, Throws,
                         ::testing::Values(ThrowCase{"from the ground 4 away", 0.5f, 4.0f},
                                           ThrowCase{"from the ground 10 away", 0.5f, 10.0f},
                                           ThrowCase{"from the ground 16 away", 0.5f, 16.0f},
                                           ThrowCase{"from 2 above 4 away", 2.5f, 4.0f},
                                           ThrowCase{"from 2 above 10 away", 2.5f, 10.0f},
                                           ThrowCase{"from 2 above 16 away", 2.5f, 16.0f}),
                         engine::testing::CaseName{});

TEST_F(MineTest, ALandingPointAboveTheApexGivesAFiniteFlightThatEndsOnTheGround) {
    // The point is 9.5 above the start, higher than the arc goes. A flight time worked out from
    // such a drop can come out as the root of a negative number, hence the checks for finite
    // values.
    mines->ThrowMine({0.0f, 0.5f, 0.0f}, layer, kRadius, kDamage, {0.0f, 10.0f, 6.0f}, 3.0f);
    BaseMineScript& mine = LastActive(mines->MinePool);
    // The throw only prepares the mine; it has its velocity once a frame has run.
    engine_->Tick();
    const Vec3 velocity = mine.RBody->Velocity();
    EXPECT_TRUE(std::isfinite(velocity.x) && std::isfinite(velocity.y) && std::isfinite(velocity.z));
    EXPECT_GT(velocity.z, 0.0f) << "toward the point";

    ASSERT_TRUE(RunUntil([&mine] { return mine.Grounded; }, 150));
    const Vec3 landed = mine.Owner().Position();
    EXPECT_TRUE(std::isfinite(landed.x) && std::isfinite(landed.z));
}

TEST_F(MineTest, ACarPassesThroughAMineInFlightOrOneThatHasNotTouchedTheGround) {
    std::vector<Hit>& hits = HitsOf(*user);
    // The car stands 4 units along a flight of 10, so the mine passes it on the way and lands 6
    // units beyond its centre.
    MoveTo(*user, {0.0f, 0.5f, -146.0f});
    mines->ThrowMine({0.0f, 1.0f, -150.0f}, layer, kRadius, kDamage, {0.0f, 0.0f, -140.0f}, 1.0f);
    BaseMineScript& thrown = LastActive(mines->MinePool);
    ASSERT_TRUE(RunUntil([&thrown] { return thrown.Grounded; }, 150));

    // Beyond the arena's ground the ray finds nothing: the mine waits at height 0.5 and never arms.
    mines->LayMine({300.0f, 5.0f, 300.0f}, layer, kRadius, kDamage);
    BaseMineScript& laid = LastActive(mines->MinePool);
    EXPECT_EQ(laid.Owner().Position(), (Vec3{300.0f, 0.5f, 300.0f}));
    MoveTo(*user, {300.0f, 0.5f, 300.0f});
    RunFor(0.3);

    EXPECT_TRUE(hits.empty());
    EXPECT_FALSE(thrown.exploded);
    EXPECT_FALSE(laid.exploded);
    EXPECT_FALSE(laid.Grounded);
}

TEST_F(MineTest, AnArmedMineExplodesOnceCancellingItsExpiryAndGoesOff2Point5SecondsLater) {
    std::vector<Hit>& hits = HitsOf(*user);
    BaseMineScript& mine = Armed(MineType::NormalMine, {0.0f, 0.0f, -130.0f}, layer);
    // The expiry has to be pending here, or the check after the explosion that it was cancelled
    // would prove nothing.
    ASSERT_TRUE(mine.IsInvoking("SelfDeactivate"));

    MoveTo(*user, {0.0f, 0.5f, -130.0f});
    ASSERT_TRUE(RunUntil([&mine] { return mine.exploded; }, 5));
    EXPECT_FALSE(mine.IsInvoking("SelfDeactivate"));
    EXPECT_TRUE(mine.ExplosionEffect->ActiveSelf());
    EXPECT_FALSE(mine.mineOBJ->ActiveSelf());
    // The car leaves and comes back while the exploded mine is still active, so a second contact
    // takes place and must not hurt it again.
    MoveTo(*user, {0.0f, 0.5f, -120.0f});
    RunFor(0.2);
    MoveTo(*user, {0.0f, 0.5f, -130.0f});
    // Some 2.2 seconds have passed, short of the 2.5 at which the mine goes away. The 0.4 that
    // follows brings it to 2.6, past that moment.
    RunFor(2.0);
    EXPECT_EQ(hits, (std::vector<Hit>{{-kDamage, DamageType::explosions, layer}})) << "once";
    EXPECT_TRUE(mine.Owner().ActiveSelf());
    RunFor(0.4);
    EXPECT_FALSE(mine.Owner().ActiveSelf()) << "back in its pool";
    // The flag is cleared on the way back to the pool, so that the mine can explode again when it
    // is reused.
    EXPECT_FALSE(mine.exploded);
}

TEST_F(MineTest, ArmingALaidMineAgainDoesNotExtendItsLife) {
    kinds->LayMine({0.0f, 0.0f, -130.0f}, layer, kRadius, kDamage, MineType::NormalMine);
    BaseMineScript& mine = LastActive(kinds->minePools[MineType::NormalMine]);
    // The lifetime counts from the laying, so the clock is read before the first frame runs.
    const double laidAt = engine::Time::GameTimeExact();
    ASSERT_TRUE(RunUntil([&mine] { return mine.Grounded; }, 5));
    // If the mine armed in the frame it was laid, both moments would coincide and a restarted
    // timer could not be told from the first one.
    ASSERT_GT(engine::Time::GameTimeExact(), laidAt) << "armed in a later frame, placed a second time";

    RunUntil([&mine] { return !mine.Owner().ActiveSelf(); }, 600);
    EXPECT_NEAR(engine::Time::GameTimeExact() - laidAt, BaseMineScript::kLifetime, 0.025);
    // A second expiry left pending would switch the mine off early in its next use.
    EXPECT_FALSE(mine.IsInvoking("SelfDeactivate"));
}

struct KindCase {
    std::string name;
    MineType kind;
    bool secondCarInRange;
    // The owner entry is null in the cases because the table is built before the fixture has made
    // the car.
    std::vector<Hit> hits;  // of the car that sets it off; the layer is filled in
    StatusNames status;     // the car's status afterwards
    int burningPools;
    int normalPools;
};

class Kinds : public MineTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(Kinds, EachKindActsOnTheCarThatSetItOff) {
    const KindCase& c = GetParam();
    const Vec3 at{0.0f, 0.0f, -130.0f};
    // The second car is 1 unit from the mine, within its radius of 2. The owner's mask has to
    // include both layers, or the explosion would not count that car among its targets.
    if (c.secondCarInRange) {
        // On a layer the mine's owner targets that cannot set the mine off itself.
        NewCarClass& other = Car(at + Vec3{1.0f, 0.5f, 0.0f});
        other.Owner().SetLayer(engine_->Layers().NameToLayer("Enemy"));
        layer->TargetLayer = engine_->Layers().Mask({"Player", "Enemy"});
    }
    std::vector<Hit>& hits = HitsOf(*user);
    BaseMineScript& mine = Armed(c.kind, at, layer);
    MoveTo(*user, at + Vec3{0.0f, 0.5f, 0.0f});
    ASSERT_TRUE(RunUntil([&mine] { return mine.exploded; }, 5));

    // Works on a copy, since the test parameter is const, and puts the real owner into the third
    // element of each hit.
    std::vector<Hit> expected = c.hits;
    for (Hit& hit : expected) {
        std::get<2>(hit) = layer;
    }
    EXPECT_EQ(hits, expected);
    ASSERT_TRUE(user->currentState);
    EXPECT_EQ(user->currentState->statusName, c.status);
    // The tar pooler need not exist when no mine has left any tar; a missing one counts as zero
    // pools.
    TarObjectsPooler* tar = engine::FindFirstActive<TarObjectsPooler>();
    EXPECT_EQ(tar != nullptr ? ActiveCount(tar->BurningTarList) : 0, c.burningPools);
    EXPECT_EQ(tar != nullptr ? ActiveCount(tar->NormalTarList) : 0, c.normalPools);
}

// Damage is negative and healing positive: the heal mine gives half its damage value, 0.5 * 20 =
// 10. With a second car in range the normal mine still hits the user's car once, while paralysis
// and heal mines explode without a hit or a status change.
INSTANTIATE_TEST_SUITE_P(
    MineKinds, Kinds,
    ::testing::Values(
        KindCase{"normal",
                 MineType::NormalMine,
                 false,
                 {{-kDamage, DamageType::explosions, nullptr}},
                 StatusNames::Healthy,
                 0,
                 0},
        KindCase{"fire burns and leaves a burning pool",
                 MineType::FireMine,
                 false,
                 {{-kDamage, DamageType::explosions, nullptr}},
                 StatusNames::Burning,
                 1,
                 0},
        KindCase{"tar leaves a slowing pool",
                 MineType::TarMine,
                 false,
                 {{-kDamage, DamageType::explosions, nullptr}},
                 StatusNames::Healthy,
                 0,
                 1},
        KindCase{"paralysis",
                 MineType::ParalysisMine,
                 false,
                 {{-kDamage, DamageType::Lightning, nullptr}},
                 StatusNames::Paralyzed,
                 0,
                 0},
        KindCase{"heal",
                 MineType::HealMine,
                 false,
                 {{0.5f * kDamage, DamageType::Healing, nullptr}},
                 StatusNames::Healthy,
                 0,
                 0},
        KindCase{"normal with a second car",
                 MineType::NormalMine,
                 true,
                 {{-kDamage, DamageType::explosions, nullptr}},
                 StatusNames::Healthy,
                 0,
                 0},
        KindCase{"paralysis with a second car does nothing",
                 MineType::ParalysisMine,
                 true,
                 {},
                 StatusNames::Healthy,
                 0,
                 0},
        KindCase{
            "heal with a second car does nothing", MineType::HealMine, true, {}, StatusNames::Healthy, 0, 0}),
    engine::testing::CaseName{});

struct OwnerlessCase {
    std::string name;
    MineType kind;
    std::string error;
};

class Ownerless : public MineTest, public ::testing::WithParamInterface<OwnerlessCase> {};

TEST_P(Ownerless, AMineWithoutAnOwnerExplodesHurtingNobodyAndSaysSo) {
    std::vector<Hit>& hits = HitsOf(*user);
    BaseMineScript& mine = Armed(GetParam().kind, {0.0f, 0.0f, -130.0f}, nullptr);
    // Capturing starts after the mine has armed, so the exact comparison below covers just the
    // messages of the explosion.
    const engine::LogCapture log;
    MoveTo(*user, {0.0f, 0.5f, -130.0f});
    ASSERT_TRUE(RunUntil([&mine] { return mine.exploded; }, 5));

    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{GetParam().error});
    EXPECT_TRUE(mine.ExplosionEffect->ActiveSelf());
    // The missing owner affects only the damage: the mine still goes away 2.5 seconds after
    // exploding, like an owned one.
    RunFor(2.6);
    EXPECT_FALSE(mine.Owner().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(MineKinds, Ownerless,
                         ::testing::Values(OwnerlessCase{"normal", MineType::NormalMine,
                                                         "mine does not have an owner, check your shit"},
                                           OwnerlessCase{"paralysis", MineType::ParalysisMine,
                                                         "Paralysis mine does not have an owner, wew"},
                                           OwnerlessCase{"heal", MineType::HealMine,
                                                         "Healing mine does not have an owner, :|"}),
                         engine::testing::CaseName{});

}  // namespace
}  // namespace enemies::testing
