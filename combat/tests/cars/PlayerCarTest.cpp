/*
 * Runs an initialised player car through a match and checks how it takes damage, dies, revives,
 * charges its special, rams, aims and resets. The fixture's Play() builds the arena and the match
 * and must come first, because Mode() and Shows() read what it sets up; Player() then makes a car
 * that can be hurt. Tests act through the car's public calls or by writing its state directly, and
 * read the results from the car, the game mode's records, the shown texts and the health bar.
 * Where chance is involved, a second generator with the same seed predicts or rules out a draw.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/armor/ArmorPowerupScriptable.h"
#include "combat/armor/BaseArmorMechanicBehaviour.h"
#include "combat/cars/CarStatusEffect.h"
#include "combat/scene/AudioManager.h"
#include "combat/scene/CineMaCamera.h"
#include "combat/specials/SpecialAttack.h"
#include "combat/tests/WeaponScene.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "combat/weapons/LazerWeaponScript.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/tests/core/CaseName.h"
#include "interfaces/enemies/IBaseEnemyClass.h"
#include "interfaces/hud/IAVCNewInput.h"
#include "testkit/StandInHealthBar.h"

namespace combat::testing {
namespace {

// An enemy car of the tests: the enemy base's seam on a car, on the enemy layer.
class TestEnemy : public NewCarClass, public IBaseEnemyClass {};

// Has no behaviour of its own, so the match has an input object whose paused flag a test can set
// and read. The reset test also uses it as a plain extra component.
class TestInput : public IAVCNewInput {
public:
    void Initialize(NewPlayerCar* /*inputOwner*/) override {}
    void PlayerInputLateUpdate() override {}
};

// What the floating texts of the match were asked to show.
class ShownTexts : public IDamageTextScript {
public:
    // Points into the pool that made this text and is not owned. RequestDamageText sets it before
    // handing the text out, because Initialize writes through it unchecked.
    std::vector<std::string>* shown = nullptr;
    using IDamageTextScript::Initialize;
    // An override hides the base's other functions of the same name, so the using declaration
    // above keeps them reachable.
    void Initialize(const std::string& textValue, Type /*textType*/,
                    std::optional<engine::Color> /*color*/) override {
        shown->push_back(textValue);
    }
};

// Makes a new text for each request instead of reusing old ones. The texts write into the vector
// here, so the pool must outlive their use.
class ShownTextPool : public IDamageTextPooler {
public:
    std::vector<std::string> shown;
    void Initialize() override {}
    IDamageTextScript* RequestDamageText() override {
        ShownTexts& text = SceneObject::Create("Text", &Owner()).AddComponent<ShownTexts>();
        text.shown = &shown;
        return &text;
    }
};

class PlayerCarTest : public WeaponSceneTest {
protected:
    // A started wave-mode match in the arena, with sound, floating texts and the user's input.
    testkit::StandInMatch& Play(GameModeType type = GameModeType::PVE) {
        Arena();
        Statics();
        Sound();
        testkit::StandInMatch& match = Match(type);
        // Has to follow Match, since the texts hang below the pooling manager that the match
        // provides.
        texts_ = &SceneObject::Create("Texts", &match.PoolingManager->Owner()).AddComponent<ShownTextPool>();
        match.PoolingManager->damageTextPooler = texts_;
        match.PlayerInput = SceneObject::Create("Input").AddComponent<TestInput>();
        return match;
    }

    // The cast is unchecked and relies on the match having installed a StandInGameMode, so Play
    // must have run.
    testkit::StandInGameMode& Mode() const {
        return static_cast<testkit::StandInGameMode&>(*IGameManager::Instance()->GameModeManager);
    }

    // The player car as a match manager spawns it, its spawn protection over, with a health bar.
    NewPlayerCar& Player(std::string_view weapon = "Weapons/FastMachineGun", float x = 0.0f, float z = 0.0f) {
        NewPlayerCar& car = Car(x, z);
        bar_ = &SceneObject::Create("Bar").AddComponent<testkit::StandInHealthBar>();
        // The bar is attached before Initialize, so it is already there when the car sets up its
        // health. The null argument further on leaves the car without equipped armour.
        car.healthScript = bar_;
        car.Initialize(&Asset<CarStatsScriptable>("Cars/LaraCar"), 1, &Asset<WeaponScriptable>(weapon), 1,
                       nullptr, 1);
        // Without this the protection from spawning would still be on, and the first hits would be
        // refused with "Invincible" instead of being applied.
        car.RemoveInvincibility();
        return car;
    }

    // Looks for an exact text among those shown since Play, and reads texts_ without a null check.
    bool Shows(const std::string& text) const {
        return std::find(texts_->shown.begin(), texts_->shown.end(), text) != texts_->shown.end();
    }

    ShownTextPool* texts_ = nullptr;
    testkit::StandInHealthBar* bar_ = nullptr;
};

// ---- health changes

enum class State { Alive, Dead, CheckingDeath, Invincible, Invulnerable, NotStarted };

// Applied covers both the returned value and the health: a refused change must return 0 and leave
// the health at 50.
struct GateCase {
    std::string name;
    State state;
    float change;
    bool applied;
    bool showsInvincible;
};

class HealthGateTable : public PlayerCarTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(HealthGateTable, ProtectedCarsTakeNoDamageAndOnlyTheDeadOrJudgedRefuseHeals) {
    const GateCase& c = GetParam();
    Play();
    NewPlayerCar& car = Player();
    // Half-way health leaves room in both directions, so a change of 10 gives 40 or 60 without
    // meeting a limit.
    car.playerStats.SetCurrentHealth(50.0f);
    switch (c.state) {
        case State::Dead:
            // Sets the flag alone. Calling Die would also end the match and switch the car off,
            // and more than the gate would be tested.
            car._dead = true;
            break;
        case State::CheckingDeath:
            car.CheckingDeath = true;
            break;
        case State::Invincible:
            car.MakeInvincible(0.0f);
            break;
        case State::Invulnerable:
            car.ActivateInvulnerability(5.0f);
            break;
        case State::NotStarted:
            Mode().gameStarted = false;
            break;
        case State::Alive:
            break;
    }

    const float applied = car.ChangeHealth(c.change, DamageType::Bullet, nullptr, false);

    EXPECT_EQ(applied, c.applied ? c.change : 0.0f);
    EXPECT_FLOAT_EQ(car.playerStats.CurrentHealth(), c.applied ? 50.0f + c.change : 50.0f);
    EXPECT_EQ(Shows("Invincible"), c.showsInvincible);
}

// Dead and judged cars refuse silently in both directions. The three protected states refuse only
// damage and show "Invincible", while heals go through them without a text.
INSTANTIATE_TEST_SUITE_P(
    DamageAndHeals, HealthGateTable,
    ::testing::Values(GateCase{"a live car takes the hit", State::Alive, -10, true, false},
                      GateCase{"a dead car takes no hit", State::Dead, -10, false, false},
                      GateCase{"a car being judged takes no hit", State::CheckingDeath, -10, false, false},
                      GateCase{"an invincible car shows it", State::Invincible, -10, false, true},
                      GateCase{"an invulnerable car shows it", State::Invulnerable, -10, false, true},
                      GateCase{"before the start a car shows it", State::NotStarted, -10, false, true},
                      GateCase{"a dead car takes no heal", State::Dead, 10, false, false},
                      GateCase{"a car being judged takes no heal", State::CheckingDeath, 10, false, false},
                      GateCase{"an invincible car is healed", State::Invincible, 10, true, false},
                      GateCase{"an invulnerable car is healed", State::Invulnerable, 10, true, false},
                      GateCase{"a car is healed before the start", State::NotStarted, 10, true, false}),
    engine::testing::CaseName{});

TEST_F(PlayerCarTest, AHitArmourTakesToZeroStillStartsTheGraceAndShowsZero) {
    Play();
    NewPlayerCar& car = Player();
    auto& reduction = car.Owner().AddComponent<DamageReductionArmorBehaviour>();
    // Adding, initialising and sorting in this order is also how ArmourPowerUps::Add below puts a
    // behaviour on a car.
    reduction.InitializeBehaviour(Asset<ArmorPowerupScriptable>("Powerups/Armor/BulletReduction"), car);
    reduction.SortArmorBehaviourList(reduction);
    reduction.EffectValue = 100.0f;  // takes the whole hit
    const float health = car.playerStats.CurrentHealth();

    // A refused hit returns 0 as well. The grace period and the "0" text are what show that this
    // hit was accepted and then reduced to nothing.
    EXPECT_EQ(car.ChangeHealth(-30.0f, DamageType::Bullet, nullptr, false), 0.0f);

    EXPECT_TRUE(car.invulnerable) << "the wave mode's grace";
    EXPECT_TRUE(Shows("0"));
    EXPECT_EQ(car.playerStats.CurrentHealth(), health);
}

TEST_F(PlayerCarTest, PickedUpArmourActsWithoutEquippedArmourAndAShieldBlockEndsTheChain) {
    Play();
    NewPlayerCar& car = Player();
    ASSERT_FALSE(car.EquippedArmor) << "no armour equipped";
    auto& shield = car.Owner().AddComponent<ShieldArmorBehaviour>();
    shield.InitializeBehaviour(Asset<ArmorPowerupScriptable>("Powerups/Armor/Shield"), car);
    shield.SortArmorBehaviourList(shield);
    shield.ActivateArmor();
    auto& evasion = car.Owner().AddComponent<EvasionArmorBehaviour>();
    evasion.InitializeBehaviour(Asset<ArmorPowerupScriptable>("Powerups/Armor/Evasion"), car);
    evasion.SortArmorBehaviourList(evasion);
    // Seeding comes directly before the hit, so the first draw from the gameplay generator after
    // it tells whether the hit used one.
    IGameStatics::SeedGameplayRandom(7);
    const float health = car.playerStats.CurrentHealth();

    EXPECT_EQ(car.ChangeHealth(-30.0f, DamageType::Bullet, nullptr, false), 0.0f);

    EXPECT_EQ(car.playerStats.CurrentHealth(), health);
    // A twin generator with the same seed. Had the evasion rolled, the gameplay generator would be
    // one draw ahead and the two values would differ.
    engine::RandomGenerator untouched(7);
    EXPECT_EQ(IGameStatics::GameplayRandom().Next(0, 1000000), untouched.Next(0, 1000000))
        << "the evasion behind the shield drew no roll";

    // The shield and the evasion are both still on the car, yet damage of type Death comes back as
    // the full -10.
    const float forced = car.ChangeHealth(-10.0f, DamageType::Death, &car, true);
    EXPECT_EQ(forced, -10.0f) << "a forced kill passes untouched";
}

// The value left is the health that remains after the hit, not the size of the hit.
struct ThresholdCase {
    std::string name;
    float left;
    bool judged;
};

class DeathThresholdTable : public PlayerCarTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(DeathThresholdTable, TheGameModeJudgesACarOnceAtOrBelowTheThreshold) {
    Play();
    NewPlayerCar& car = Player();
    NewPlayerCar& hitter = Car(10, 0, 0, "Enemy");
    // Starting from 1 keeps float rounding out. For 0.9 the hit is 1 - 0.9f, which is exact, and
    // taking it from 1 gives 0.9f again, so the boundary itself is tested.
    car.playerStats.SetCurrentHealth(1.0f);  // from 1, the hit leaves exactly what the case says
    car.ChangeHealth(-(1.0f - GetParam().left), DamageType::Bullet, &hitter, false);

    ASSERT_EQ(Mode().deaths.size(), GetParam().judged ? 1u : 0u);
    EXPECT_EQ(car.CheckingDeath, GetParam().judged);
    if (GetParam().judged) {
        // The record holds the dying car first and its hitter second.
        EXPECT_EQ(Mode().deaths.front(), std::make_pair(&car, static_cast<NewCarClass*>(&hitter)));
        // Clears protection left from the first hit. Otherwise the 0 returned below could come
        // from the grace period and would say nothing about CheckingDeath.
        car.ActivateInvulnerability(0.0f);
        car.RemoveInvulnerability();
        EXPECT_EQ(car.ChangeHealth(-1.0f, DamageType::Bullet, &hitter, false), 0.0f);
        EXPECT_EQ(Mode().deaths.size(), 1u) << "judged once";
    }
}

INSTANTIATE_TEST_SUITE_P(Threshold, DeathThresholdTable,
                         ::testing::Values(ThresholdCase{"0.95 survives", 0.95f, false},
                                           ThresholdCase{"0.9 is judged", 0.9f, true}),
                         engine::testing::CaseName{});

TEST_F(PlayerCarTest, HealthTextsShowTheMaximumTwiceAtSetUpThenTheHealthRoundedUp) {
    Play();
    // Uses Car instead of Player because the texts must be in the list before Initialize writes to
    // them.
    NewPlayerCar& car = Car(0, 0);
    for (const char* name : {"Value", "Tinted"}) {
        car.HealthText.emplace_back(SceneObject::Create(name, &car.Owner()).AddComponent<engine::Text>());
    }
    car.Initialize(&Asset<CarStatsScriptable>("Cars/LaraCar"), 1,
                   &Asset<WeaponScriptable>("Weapons/FastMachineGun"), 1, nullptr, 1);
    const float maximum = car.playerStats.CurrentMaxHealth();
    const std::string max = std::to_string(static_cast<int>(maximum));
    EXPECT_EQ(car.HealthText[0]->text, max + " / " + max);
    car.RemoveInvincibility();

    car.ChangeHealth(-10.4f, DamageType::Bullet, nullptr, false);

    // With a maximum of 100, a hit of 10.4 leaves 89.6 and the text reads "90 / 100". Rounding up
    // keeps a car with a fraction of health from showing 0.
    const std::string left = std::to_string(static_cast<int>(std::ceil(maximum - 10.4f)));
    EXPECT_EQ(car.HealthText[0]->text, left + " / " + max);
    EXPECT_EQ(car.HealthText[1]->text, car.HealthText[0]->text);
}

// ---- death and revival

TEST_F(PlayerCarTest, DyingEndsTheMatchShowsTheDeathAndSwitchesTheCarOffButNotWhileInvincible) {
    Play();
    NewPlayerCar& car = Player();
    std::vector<NewCarClass*> early;
    car.callOnDeathEarlyWithEnemyClass.Add(
        std::function<void(NewCarClass*)>([&early](NewCarClass* dying) { early.push_back(dying); }));

    // Die is ignored here: no early event is raised and the object stays active. The same call
    // after the removal goes through, so invincibility is what stopped it.
    car.MakeInvincible(0.0f);
    car.Die();
    EXPECT_TRUE(early.empty());
    EXPECT_TRUE(car.Owner().ActiveSelf());

    car.RemoveInvincibility();
    car.Die();

    EXPECT_EQ(early, std::vector<NewCarClass*>{&car});
    // Exactly one game over may be recorded, and its flag must be false.
    EXPECT_EQ(Mode().gameOvers, std::vector<bool>{false});
    EXPECT_FALSE(car.Owner().ActiveSelf());
    EXPECT_EQ(engine::Engine::Get().FindAllActive<VFXScript>().size(), 1u) << "the death effect";
    EXPECT_EQ(engine::Engine::Get().FindAllActive<VFXScript>().front()->VFXID, car.deathEffectID);
}

TEST_F(PlayerCarTest, ARevivedCarIsFullHoldsItsFireForThreeSecondsOrUntilItsWeaponFires) {
    testkit::StandInMatch& match = Play();
    NewPlayerCar& car = Player();
    // The car is marked as the user's and the input is paused beforehand, so the revival can be
    // seen to release it.
    car.UserCar = true;
    match.PlayerInput->paused = true;
    car.playerStats.SetCurrentHealth(5.0f);

    car.Revive();

    EXPECT_EQ(car.playerStats.CurrentHealth(), car.playerStats.CurrentMaxHealth()) << "exactly the maximum";
    EXPECT_FALSE(match.PlayerInput->paused);
    EXPECT_TRUE(car.invulnerable);
    EXPECT_FALSE(car.CanAttack);
    // The two runs look at 2.9 s and 3.1 s, on either side of the three-second protection.
    RunFor(2.9);
    EXPECT_TRUE(car.invulnerable);
    RunFor(0.2);
    EXPECT_FALSE(car.invulnerable);
    EXPECT_TRUE(car.CanAttack);

    // A second revival shows the other way out: a shot after 0.5 s ends the protection at once and
    // gives the attack back.
    car.Revive();
    RunFor(0.5);
    car.playerStats.weaponScript->Shoot();
    EXPECT_FALSE(car.invulnerable) << "the weapon fired first";
    EXPECT_TRUE(car.CanAttack);
    // A listener left behind would react to later shots and add up with each revival.
    EXPECT_EQ(car.playerStats.weaponScript->OnShoot.Count(), 0u) << "it leaves the weapon's event";
}

// The shot at 0.5 s is ignored but not used up: the next one, at 1.1 s, still ends the protection.
// The revival must therefore keep listening after a shot that came too early.
TEST_F(PlayerCarTest, InAVersusMatchAShotInTheFirstSecondOfARevivalDoesNotEndIt) {
    Play(GameModeType::PVP);
    NewPlayerCar& car = Player();
    car.Revive();
    RunFor(0.5);
    car.playerStats.weaponScript->Shoot();
    EXPECT_TRUE(car.invulnerable);
    RunFor(0.6);
    car.playerStats.weaponScript->Shoot();
    EXPECT_FALSE(car.invulnerable);
}

TEST_F(PlayerCarTest, TheEndOfAHitsGraceLeavesAParalysedCarUnableToAttack) {
    Play();
    NewPlayerCar& car = Player();
    // The paralysis lasts 2 s and outlives the grace period of the hit. That period's end would
    // normally set CanAttack, which must not cut the paralysis short.
    car.ApplyStatusEffect(StatusNames::Paralyzed, 2.0f, 0.0f, nullptr);
    car.ChangeHealth(-1.0f, DamageType::Bullet, nullptr, false);
    RunFor(0.5);
    EXPECT_FALSE(car.invulnerable);
    EXPECT_FALSE(car.CanAttack) << "still paralysed";
    // Brings the total to 2.1 s, just past the end of the paralysis.
    RunFor(1.6);
    EXPECT_TRUE(car.CanAttack) << "the paralysis's own end";
}

TEST_F(PlayerCarTest, TheEnginePitchFollowsTheSpeedAndStaysWhenTheTopSpeedIsZero) {
    Play();
    NewPlayerCar& car = Player();
    Tarvo::VehicleController::VehicleBehaviour& vehicle = *car.vehicleBehaviour;
    engine::AudioSource& engineSound = *car.PlayerCarEngineAudioSource;
    EXPECT_EQ(engineSound.outputGroup->name, "InGame");
    vehicle.MaxSpeed = 20.0f;
    // Reversing at half the top speed gives a pitch of 1. FrameStep is called directly, so the
    // pitch comes from these values and not from what a physics step would leave.
    vehicle.currentSpeed = -10.0f;
    car.FrameStep();
    EXPECT_FLOAT_EQ(engineSound.pitch, 1.0f);
    // Dividing by a top speed of zero would give an infinite or undefined pitch, so the last valid
    // one has to stay.
    vehicle.MaxSpeed = 0.0f;
    car.FrameStep();
    EXPECT_FLOAT_EQ(engineSound.pitch, 1.0f);
}

TEST_F(PlayerCarTest, TheCameraShakeWaitsInRealTimeThenFadesAndEnds) {
    testkit::StandInMatch& match = Play();
    NewPlayerCar& car = Player();
    SceneObject& rig = Instantiate("Cameras/PlayerCamera");
    match.playerCameraScript = rig.GetComponent<CineMaCamera>();
    match.playerCameraScript->Initialize(car.Owner());
    engine::CameraNoise& noise = *match.playerCameraScript->noiseVar();
    // At time scale 0, waits in game time never finish. The shake can end here only if it counts
    // real time.
    engine::Time::SetTimeScale(0.0f);  // a slow motion that has stopped the game

    // The strength depends on the damage relative to the maximum health: a tenth of it gives 12.5.
    // The weaker call that follows must not replace a running shake.
    car.ShakeCamera(car.playerStats.CurrentMaxHealth() * 0.1f);
    EXPECT_FLOAT_EQ(noise.frequencyGain, 12.5f);
    EXPECT_EQ(noise.amplitudeGain, 1.0f);
    car.ShakeCamera(1.0f);
    EXPECT_FLOAT_EQ(noise.frequencyGain, 12.5f) << "one shake at a time";
    RunFor(0.1);
    EXPECT_EQ(noise.amplitudeGain, 1.0f) << "0.15 real seconds first";
    // The bound of 30 makes a fade that never ends fail the test instead of hanging it.
    ASSERT_TRUE(RunUntil([&] { return !car.cameraShakeRoutine; }, 30))
        << "the fade ends it, also at time scale 0";
    EXPECT_EQ(noise.amplitudeGain, 0.0f);
    engine::Time::SetTimeScale(1.0f);
}

// ---- the special charge

TEST_F(PlayerCarTest, TheChargeUsesTheCarsRateForZeroClampsAndReadiesTheSpecialOnceFull) {
    Play();
    NewPlayerCar& car = Player();
    std::vector<std::tuple<float, float, bool>> steps;
    car.OnSpecialAttackRecharge.Add(std::function<void(float, float, bool)>(
        [&steps](float charge, float bar, bool ready) { steps.emplace_back(charge, bar, ready); }));

    // Zero does not mean no charge: it selects the car's own rate for one step, 4 * 0.02 = 0.08.
    car.SpecialAttackCharge(0.0f);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_FLOAT_EQ(std::get<0>(steps[0]), 4.0f * 0.02f) << "LaraCar charges 4 a second";
    EXPECT_FALSE(car.SpecialAttackReady);

    // Far more than the bar holds. The event has to report the clamped 100, not the amount asked
    // for, together with the ready flag.
    car.SpecialAttackCharge(10000.0f);
    EXPECT_FLOAT_EQ(car.playerStats.currentSpecialAttackValue, 100.0f) << "clamped to the bar";
    EXPECT_EQ(steps.back(), std::make_tuple(100.0f, 100.0f, true));
    EXPECT_TRUE(car.SpecialAttackReady);
    EXPECT_TRUE(bar_->chargedUp);

    // Empties the charge first. On a full bar, a charge refused by the waiting match would look
    // the same as one that was clamped.
    car.TurnOffSpecial();
    Mode().gameStarted = false;
    car.SpecialAttackCharge(100.0f);
    EXPECT_EQ(car.playerStats.currentSpecialAttackValue, 0.0f) << "nothing while the match waits";
    // The refused charge raises no event either, so the count stays at the two from before.
    EXPECT_EQ(steps.size(), 2u);
}

TEST_F(PlayerCarTest, ActionFailsDeadWithoutASpecialOrRefusedAndSpendsTheChargeWhenItFires) {
    Play();
    NewPlayerCar& car = Player();
    std::vector<Hit> hits;
    Target(0, 6, hits);
    // Charge and readiness are written by hand, so the refusals below come from the missing
    // special, the death or the range and not from an empty bar.
    car.playerStats.currentSpecialAttackValue = 100.0f;
    car.SpecialAttackReady = true;
    EXPECT_FALSE(car.Action()) << "no special";

    SceneObject& special = Instantiate("Specials/FireRingSpecial", &car.Owner());
    car.specialAttackScript = special.GetComponent<SpecialAttack>();
    car.specialAttackScript->InitializeSpecialAttack(car);
    car._dead = true;
    EXPECT_FALSE(car.Action()) << "dead";
    car._dead = false;
    // The target stands 6 units ahead, outside a radius of 1 and inside the 10 set afterwards. A
    // refused action must keep the charge for another try.
    car.specialAttackScript->radius = 1.0f;
    EXPECT_FALSE(car.Action()) << "nothing in range";
    EXPECT_TRUE(car.SpecialAttackReady);
    car.specialAttackScript->radius = 10.0f;

    EXPECT_TRUE(car.Action());
    EXPECT_FALSE(car.SpecialAttackReady);
    EXPECT_EQ(car.playerStats.currentSpecialAttackValue, 0.0f);
    EXPECT_FALSE(bar_->chargedUp);
}

// ---- ramming

TEST_F(PlayerCarTest, RammingAnEnemyDealsTheBumpingDamageAndAnotherPlayerCarTakesNone) {
    Play();
    NewPlayerCar& car = Player();
    SceneObject& enemyObject = SceneObject::Create("Enemy");
    // The enemy is a bare object with a layer, a collider and the enemy component, which is enough
    // for the contact code without a full car.
    enemyObject.SetLayer(engine::Engine::Get().Layers().NameToLayer("Enemy"));
    enemyObject.AddComponent<engine::BoxCollider>();
    TestEnemy& enemy = enemyObject.AddComponent<TestEnemy>();
    std::vector<Hit> enemyHits;
    enemy.callOnHit.Add(std::function<void(float, DamageType, NewCarClass*)>(
        [&enemyHits](float value, DamageType type, NewCarClass* hitter) {
            enemyHits.emplace_back(value, type, hitter);
        }));
    std::vector<Hit> opponentHits;
    NewPlayerCar& opponent = Target(20, 0, opponentHits);
    // The collision refers to this point through a pointer and a count, so the point has to live
    // until both ContactStep calls are done.
    const engine::ContactPoint point{{1, 2, 3}, {0, 0, 1}, 0.0f};

    car.ContactStep(
        engine::Collision{enemyObject.GetComponent<engine::Collider>(), nullptr, nullptr, {&point, 1}});
    car.ContactStep(
        engine::Collision{opponent.Owner().GetComponent<engine::Collider>(), nullptr, nullptr, {&point, 1}});

    // Damage is passed as a negative change, hence the minus sign, and the ramming car is named as
    // the hitter. The opponent gets no hit at all, not even one of zero.
    EXPECT_EQ(enemyHits,
              (std::vector<Hit>{{-car.playerStats.currentBumpingDamage, DamageType::Bumping, &car}}));
    EXPECT_TRUE(opponentHits.empty());
}

TEST_F(PlayerCarTest, DrivingIntoAnObstaclePlacesBothEffectsAtTheFirstContact) {
    Play();
    NewPlayerCar& car = Car(0, -5);
    // Assigned before CustomAwake, which registers the car's effect templates with the pools. Set
    // later, the obstacle effect would have no pool to come from.
    car.ObstacleHitVFX = Template("Effects/DestructableHit1");
    car.CustomAwake();
    car.Initialize(&Asset<CarStatsScriptable>("Cars/LaraCar"), 1,
                   &Asset<WeaponScriptable>("Weapons/FastMachineGun"), 1, nullptr, 1);
    SceneObject& wall = SceneObject::Create("Wall");
    wall.SetLayer(engine::Engine::Get().Layers().NameToLayer("Obstacle"));
    wall.SetPosition({0, 1, 2});
    wall.AddComponent<engine::BoxCollider>().SetSize({10, 2, 1});
    // The second contact lies far away, so an effect placed there, or between the two, fails the
    // position check.
    const engine::ContactPoint points[] = {{{0.5f, 0.6f, 1.5f}, {0, 0, -1}, 0.0f},
                                           {{9, 9, 9}, {0, 0, -1}, 0.0f}};

    car.ContactStep(engine::Collision{wall.GetComponent<engine::Collider>(), nullptr, nullptr, points});

    std::vector<std::string> shown;
    for (VFXScript* effect : engine::Engine::Get().FindAllActive<VFXScript>()) {
        EXPECT_EQ(effect->Owner().Position(), points[0].point);
        shown.push_back(effect->VFXID);
    }
    // The order in which the active effects are found is not part of the test, so the names are
    // sorted before comparing.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"DestructableHit1", "vehicleHit1"}));
}

// ---- aiming

// The weapon's range list as the trigger fills it: a car that has gone, an invincible one, a dead one,
// one whose cast meets nothing, and then the first that may be fired at.
struct AimScene {
    std::vector<Hit> hits;
    // The first entry that may be fired at. The later one is just as valid but stands behind it in
    // the list, which shows that list order decides.
    NewPlayerCar* valid = nullptr;
    NewPlayerCar* later = nullptr;
};

class AimTest : public PlayerCarTest {
protected:
    // Needs a car that already has its weapon, because the range list belongs to the weapon. The
    // returned scene is a member and stays valid for the whole test.
    AimScene& FillRange(NewPlayerCar& car) {
        WeaponPrefabScripts& weapon = *car.playerStats.weaponScript;
        NewPlayerCar& gone = Target(-3, 8, scene_.hits);
        NewPlayerCar& invincible = Target(3, 8, scene_.hits);
        invincible.MakeInvincible(0.0f);
        NewPlayerCar& dead = Target(-6, 9, scene_.hits);
        dead._dead = true;
        NewPlayerCar& unseen = Target(0, 90, scene_.hits);  // beyond three times the range
        scene_.valid = &Target(6, 10, scene_.hits);
        scene_.later = &Target(-8, 12, scene_.hits);
        weapon.EnemiesInsideRange = {gone, invincible, dead, unseen, *scene_.valid, *scene_.later};
        // Destroyed only after it is in the list, so the entry goes stale the way it does when a
        // car disappears within range.
        engine::Destroy(gone.Owner());
        RunFor(0.1);  // the cars settle where the casts see them
        // Added after the run, so a null entry is certain to be in front when the next aim reads
        // the list, whatever the run did with the destroyed car's entry.
        weapon.EnemiesInsideRange.insert(weapon.EnemiesInsideRange.begin(), engine::Ref<NewCarClass>());
        return scene_;
    }

    // Gives the unit direction from the muzzle, not from the car's centre, since it is compared
    // with the forward axis of the shoot transform.
    static engine::Vec3 Toward(const NewPlayerCar& car, const NewCarClass& target) {
        return engine::Normalize(target.Owner().Position() - car.shootTransform->Position());
    }

    AimScene scene_;
};

TEST_F(AimTest, AStandingCarHoldsItsFireUnlessItDisregardsSpeedThenTheFirstValidEntryWins) {
    Play();
    NewPlayerCar& car = Player();
    AimScene& scene = FillRange(car);
    WeaponPrefabScripts& weapon = *car.playerStats.weaponScript;
    const engine::LogCapture log;

    RunFor(0.02);
    EXPECT_FALSE(weapon.Shooting) << "slower than 1 m/s";

    // The car still stands still. Only the speed condition is lifted, so that was what held the
    // fire before.
    car.DisregardSpeed = true;
    RunFor(0.02);
    EXPECT_TRUE(weapon.Shooting);
    EXPECT_LT(engine::Angle(car.shootTransform->Forward(), Toward(car, *scene.valid)), 0.1f)
        << "straight at it";
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "While looping through the range list an enemy was null"));

    // The first target dies and the second becomes invincible, so the list holds no valid entry.
    // Shooting must then go back to false instead of keeping its last value.
    scene.valid->_dead = true;
    scene.later->MakeInvincible(0.0f);
    RunFor(0.02);
    EXPECT_FALSE(weapon.Shooting) << "no target left";
}

TEST_F(AimTest, TheLaserTurnsTowardItsTargetTurnedByASeededYaw) {
    Play();
    NewPlayerCar& car = Player("Weapons/Laser");
    car.DisregardSpeed = true;
    AimScene& scene = FillRange(car);
    // Taken before the aiming step, because the turn starts from this direction.
    const engine::Vec3 before = car.shootTransform->Forward();
    const engine::Vec3 toward = scene.valid->Owner().Position() - car.shootTransform->Position();
    // Seeded after FillRange, which runs the game and could use up draws. The yaw must be the
    // first draw of the step for the twin generator to predict it.
    IGameStatics::SeedGameplayRandom(99);
    engine::RandomGenerator same(99);
    const int yaw = same.Next(-7, 7);

    RunFor(0.02);

    // The laser does not snap to its target. One step covers 0.02 * 7.5 = 0.15 of the turn toward
    // the direction that the drawn yaw has rotated about the up axis.
    const engine::Vec3 expected = engine::Slerp(
        before, engine::AngleAxis(static_cast<float>(yaw), engine::axis::Up) * toward, 0.02f * 7.5f);
    EXPECT_LT(engine::Angle(car.shootTransform->Forward(), expected), 0.1f);
    EXPECT_TRUE(car.playerStats.weaponScript->Shooting);
}

// ---- the versus-mode reset

// Applies the armour power-ups as they apply themselves: a behaviour of the kind, unless the car
// carries one already.
class ArmourPowerUps : public IPowerUpManager {
public:
    // The reference cast throws std::bad_cast for a power-up that is not an armour one. A bumping
    // power-up gets the base behaviour, the others damage reduction.
    void ActivatePowerup(PowerUp& powerup, NewPlayerCar& owner) override {
        auto& armour = dynamic_cast<ArmorPowerupScriptable&>(powerup);
        if (dynamic_cast<BumpingArmorPowerupScriptable*>(&armour) != nullptr) {
            Add<BaseArmorMechanicBehaviour>(armour, owner);
        } else {
            Add<DamageReductionArmorBehaviour>(armour, owner);
        }
    }

private:
    // Does nothing when the car already carries a behaviour of exactly this type. A reset
    // therefore gets fresh behaviours only if the old ones are gone before the power-ups are
    // applied again.
    template <class Behaviour>
    static void Add(ArmorPowerupScriptable& armour, NewPlayerCar& owner) {
        for (Behaviour* carried : owner.Owner().GetComponents<Behaviour>()) {
            // Compares exact types, because a search for the base class can also find derived
            // behaviours. A damage reduction on the car must not block the plain base behaviour.
            if (typeid(*carried) == typeid(Behaviour)) {
                return;
            }
        }
        Behaviour& behaviour = owner.Owner().AddComponent<Behaviour>();
        behaviour.InitializeBehaviour(armour, owner);
        behaviour.SortArmorBehaviourList(behaviour);
    }
};

TEST_F(PlayerCarTest, AResetKeepsOnlyTheArmoursOwnBehavioursFreshAndRebuildsTheWeapon) {
    testkit::StandInMatch& match = Play(GameModeType::PVP);
    // Has to be in place before Initialize, which applies the armour's own power-ups through it.
    match.PowerUpManager = SceneObject::Create("PowerUps").AddComponent<ArmourPowerUps>();
    NewPlayerCar& car = Car(0, 0);
    car.Initialize(&Asset<CarStatsScriptable>("Cars/LaraCar"), 1, &Asset<WeaponScriptable>("Weapons/Laser"),
                   1, &Asset<ArmorScriptable>("Armors/BasicArmor"), 1);
    // A copy, because the reset changes the car's own list and the old entries are still needed
    // for comparison.
    const std::vector<engine::Ref<BaseArmorMechanicBehaviour>> own = car.ArmorBehaviourList;
    ASSERT_EQ(own.size(), 2u);
    auto& picked = car.Owner().AddComponent<EvasionArmorBehaviour>();
    picked.InitializeBehaviour(Asset<ArmorPowerupScriptable>("Powerups/Armor/Evasion"), car);
    picked.SortArmorBehaviourList(picked);
    // An arbitrary component entered as an extra power-up, to show that the reset destroys what is
    // in that list as well as emptying it.
    engine::Component& extra = car.Owner().AddComponent<TestInput>();
    car.ExtraPowerupList.emplace_back(extra);
    const auto& laser = static_cast<const LazerWeaponScript&>(*car.playerStats.weaponScript);
    // Kept only to compare addresses. The reset may destroy the beam, so this pointer must not be
    // dereferenced afterwards.
    const LazerBehaviourScript* oldBeam = laser.currentLasers.front().Get();

    car.ResetPowerups();

    ASSERT_EQ(car.ArmorBehaviourList.size(), 2u) << "the armour's own two, and not the evasion";
    for (const engine::Ref<BaseArmorMechanicBehaviour>& behaviour : car.ArmorBehaviourList) {
        EXPECT_NE(behaviour.Get(), own[0].Get());
        EXPECT_NE(behaviour.Get(), own[1].Get());
        EXPECT_EQ(dynamic_cast<EvasionArmorBehaviour*>(behaviour.Get()), nullptr);
    }
    EXPECT_TRUE(car.ExtraPowerupList.empty());
    EXPECT_TRUE(extra.IsDestroyed());
    // The weapon script itself stays in use through the reset, and its single beam is replaced
    // instead of a second one being added.
    ASSERT_EQ(laser.currentLasers.size(), 1u);
    EXPECT_NE(laser.currentLasers.front().Get(), oldBeam) << "a new beam";
    EXPECT_EQ(car.playerStats.CurrentHealth(), car.playerStats.CurrentMaxHealth());
}

}  // namespace
}  // namespace combat::testing
