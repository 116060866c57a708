/*
 * Fires the laser at cars and walls and checks tagging, tick times, beam length, the fan of
 * several beams and when power-ups act. A beam tags the cars it reaches, damages each at once and
 * then once per period, and drops a tag when its car dies or is found out of the beam at tick
 * time. Changes to the weapon or to its template beam take effect when UpdateBullet replaces the
 * live beams, so a beam fetched earlier must not be used after that call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/tests/WeaponScene.h"
#include "combat/weapons/LazerPowerUpBehaviour.h"
#include "combat/weapons/LazerWeaponScript.h"
#include "engine/content/TypeRegistry.h"
#include "engine/tests/core/CaseName.h"

namespace combat::testing {
namespace {

// A laser power-up that writes whom it acted on into one log, so that the beams copied from the
// template write there too.
class RecordingLaserPowerup : public LazerPowerUpBehaviour {
public:
    static void Describe(engine::TypeBuilder<RecordingLaserPowerup>& type) {
        type.Base<LazerPowerUpBehaviour>();
    }
    // Static, so that the template's power-up and the copies on live beams share one log.
    static inline std::vector<std::pair<bool, NewCarClass*>> log;  // endOfLazer, the car

    void ActivatePowerUpEffect(NewCarClass& enemyScript) override {
        log.emplace_back(endOfLazer, &enemyScript);
    }
};

// Adds the test's power-up to the combat content, so that the engine knows the type when it is
// attached to a beam.
void RegisterLaserTestContent(engine::TypeRegistry& registry) {
    RegisterCombatContent(registry);
    registry.Add<RecordingLaserPowerup>();
}

class LaserTest : public WeaponSceneTest {
protected:
    // The static log outlives a test, so entries from an earlier one are cleared here.
    LaserTest() : WeaponSceneTest(RegisterLaserTestContent) { RecordingLaserPowerup::log.clear(); }

    // A car at the origin facing +z with the pack's laser (14 m, two cars a beam, a tick each 0.25 s),
    // whose trigger the test pulls: its own aim is off. A versus match, where a hit car only flashes
    // and takes every tick.
    LazerWeaponScript& Laser() {
        Arena();
        Statics();
        Match(GameModeType::PVP);
        NewPlayerCar& car = ArmedCar("Weapons/Laser");
        car.SetEnabled(false);
        return static_cast<LazerWeaponScript&>(*car.playerStats.weaponScript);
    }

    // Lets the cars settle, pulls the trigger and gives the beam the frames to reach its length and
    // tag what is in it.
    void Fire(LazerWeaponScript& laser) {
        RunFor(0.1);
        laser.Shoot();
        RunFor(0.06);
    }

    static LazerBehaviourScript& Beam(const LazerWeaponScript& laser, std::size_t index = 0) {
        return *laser.currentLasers.at(index);
    }

    // The box is 1 m thick and centred on z, which puts the face towards the car at z - 0.5.
    static SceneObject& Wall(float z) {
        SceneObject& wall = SceneObject::Create("Wall");
        wall.SetLayer(engine::Engine::Get().Layers().NameToLayer("Obstacle"));
        wall.SetPosition({0.0f, 1.0f, z});
        wall.AddComponent<engine::BoxCollider>().SetSize({6.0f, 4.0f, 1.0f});
        return wall;
    }
};

TEST_F(LaserTest, ACaughtCarTakesATickAtOnceThenOneEachPeriodAndAStoppedBeamLetsItGoUnhurt) {
    LazerWeaponScript& laser = Laser();
    std::vector<Hit> hits;
    std::vector<double> times;
    NewPlayerCar& target = Target(0, 6, hits);
    target.callOnHit.Add(std::function<void(float, DamageType, NewCarClass*)>(
        [&times](float, DamageType, NewCarClass*) { times.push_back(engine::Time::GameTimeExact()); }));
    RunFor(0.1);

    laser.Shoot();
    RunUntil([&] { return !hits.empty(); }, 5);
    ASSERT_EQ(hits.size(), 1u) << "the tick of the tagging";
    EXPECT_EQ(hits[0], Hit(-laser.CurrentDamage(), DamageType::Laser, laser.WeaponOwner.Get()));
    // Ticks fall due 0.25, 0.5 and 0.75 s after the first, which makes four in all; the next would
    // come at 1 s.
    RunFor(0.8);
    ASSERT_EQ(times.size(), 4u);
    for (std::size_t i = 1; i < times.size(); ++i) {
        // A tick comes with the first frame at or after its due time, so the gap may be off by one
        // frame of 0.01 s.
        EXPECT_NEAR(times[i] - times[i - 1], 0.25, 0.01 + 1e-6) << "a period of 0.25 s, to the frame";
    }

    laser.NotShooting();
    // Run by hand so that the weapon acts on the released trigger at once.
    laser.CustomUpdate();
    RunFor(0.04);
    EXPECT_EQ(Beam(laser).CurrentLength, 0.0f);
    EXPECT_FALSE(Beam(laser).MainLaserBeam->IsPlaying());
    EXPECT_TRUE(laser.laserAudio->mute);
    // Longer than one period, so the car's next tick time passes. The tag is kept until then and
    // is removed without dealing damage.
    RunFor(0.4);
    EXPECT_EQ(times.size(), 4u) << "no tick for a car out of the beam";
    EXPECT_EQ(Beam(laser).TagOf(target), nullptr) << "gone at its next tick time";
}

struct LengthCase {
    std::string name;
    std::vector<float> cars;  // z of each car in line
    float wall;               // z of a wall in front; 0 for none
    std::vector<bool> tagged;
    float length;  // 0: the distance to the last tagged car; -1: to the wall's near face
    bool flash;
};

class BeamLengthTable : public LaserTest, public ::testing::WithParamInterface<LengthCase> {};

// A beam keeps its base length of 14 while it may still pierce another car. Once it has tagged two
// it ends at the second, and a wall cuts it short before any car behind it.
TEST_P(BeamLengthTable, TheBeamEndsOnItsLastCarOnAWallOrAtItsBaseLength) {
    const LengthCase& c = GetParam();
    LazerWeaponScript& laser = Laser();
    // One log serves all the cars, since this test looks at tags and not at damage.
    std::vector<Hit> hits;
    std::vector<NewPlayerCar*> cars;
    for (float z : c.cars) {
        cars.push_back(&Target(0, z, hits));
    }
    if (c.wall != 0.0f) {
        Wall(c.wall);
    }
    Fire(laser);

    const LazerBehaviourScript& beam = Beam(laser);
    // The cars are listed from near to far, so the last tagged one is also the farthest. A row
    // with length 0 needs at least one tagged car, or this would still be null when it is used.
    NewCarClass* last = nullptr;
    for (std::size_t i = 0; i < cars.size(); ++i) {
        EXPECT_EQ(beam.TagOf(*cars[i]) != nullptr, c.tagged[i]) << "car " << i;
        if (c.tagged[i]) {
            last = cars[i];
        }
    }
    const Vec3 origin = beam.Owner().Position();
    // For the wall at z = 4 the near face is at 3.5, and the beam's own z is taken off because its
    // length counts from its origin.
    const float expected = c.length > 0.0f   ? c.length
                           : c.length < 0.0f ? c.wall - 0.5f - origin.z
                                             : engine::Distance(origin, last->Owner().Position());
    EXPECT_NEAR(beam.CurrentLength, expected, 0.05f);
    EXPECT_EQ(beam.LaserEndParticle->Owner().ActiveSelf(), c.flash);
    // Particles must die where the beam ends: at length 14 the lifetime is (14 - 2) / 50 = 0.24 s.
    EXPECT_FLOAT_EQ(beam.MainLaserBeam->startLifetime, (beam.CurrentLength - 2.0f) / 50.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, BeamLengthTable,
    ::testing::Values(
        LengthCase{"one car keeps the base length", {6}, 0, {true}, 14, false},
        LengthCase{"pierce two tags the two nearest of three", {5, 8, 11}, 0, {true, true, false}, 0, false},
        LengthCase{"a wall spares the car behind it", {8}, 4, {false}, -1, true}),
    engine::testing::CaseName{});

TEST_F(LaserTest, ATaggedCarsDeathLeavesTheBeamAndRebuildingDropsTheBeamsAndTheirTags) {
    LazerWeaponScript& laser = Laser();
    std::vector<Hit> hits;
    NewPlayerCar& dying = Target(0, 6, hits);
    NewPlayerCar& other = Target(0, 9, hits);
    Fire(laser);
    LazerBehaviourScript& beam = Beam(laser);
    std::vector<NewCarClass*> removed;
    beam.callOnRemoveEnemy.Add(
        std::function<void(NewCarClass*)>([&removed](NewCarClass* car) { removed.push_back(car); }));
    // Includes the beam's own listener on the surviving car, which must be gone after the rebuild.
    const std::size_t listening = other.callOnDeathEarlyWithEnemyClass.Count();

    // Raised directly, so that the beam's reaction to a death is tested without any damage.
    dying.callOnDeathEarlyWithEnemyClass.Raise(&dying);

    EXPECT_EQ(removed, std::vector<NewCarClass*>{&dying});
    EXPECT_EQ(beam.TagOf(dying), nullptr);
    EXPECT_EQ(beam.SerializedList.size(), 1u);

    laser.UpdateBullet();
    RunFor(0.02);
    EXPECT_EQ(other.callOnDeathEarlyWithEnemyClass.Count(), listening - 1) << "the old beam left the car";
    ASSERT_EQ(laser.currentLasers.size(), 1u);
    // Compares addresses only; the old beam is not read, as it has been replaced.
    EXPECT_NE(laser.currentLasers.front().Get(), &beam);
    other.callOnDeathEarlyWithEnemyClass.Raise(&other);  // reaches no gone beam
}

TEST_F(LaserTest, BeamsFanOutByTheStepAndTwoBeamsOnOneCarTickTwice) {
    LazerWeaponScript& laser = Laser();
    laser.currentBulletAmount = 3;
    laser.UpdateBullet();
    ASSERT_EQ(laser.currentLasers.size(), 3u);
    // Beams spread evenly about straight ahead: three at a step of 10 degrees point to -10, 0 and
    // 10.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(engine::DeltaAngle(0.0f, Beam(laser, i).Owner().LocalEulerAngles().y), -10.0f + 10.0f * i,
                    1e-3f);
    }

    laser.currentBulletAmount = 2;
    // A step of zero lays both beams on the same line, so that each tags the same car.
    laser.currentDegreesBetweenBullets = 0.0f;
    laser.UpdateBullet();
    std::vector<Hit> hits;
    Target(0, 6, hits);
    Fire(laser);
    EXPECT_EQ(hits.size(), 2u) << "a tag in each beam";
    // Just over one period, so each beam adds one more tick: 2 + 2 = 4.
    RunFor(0.26);
    EXPECT_EQ(hits.size(), 4u);
}

TEST_F(LaserTest, AnEndOfLaserPowerupActsOnlyOnTheFarthestCarsTick) {
    LazerWeaponScript& laser = Laser();
    LazerBehaviourScript& beamTemplate = *laser.currentLaser;
    // One power-up of each kind goes on the template, so that the same ticks show the difference
    // between them.
    for (bool end : {false, true}) {
        auto& powerup = beamTemplate.Owner().AddComponent<RecordingLaserPowerup>();
        powerup.endOfLazer = end;
        beamTemplate.powerupList.emplace_back(powerup);
    }
    laser.UpdateBullet();
    std::vector<Hit> hits;
    NewPlayerCar& near = Target(0, 5, hits);
    NewPlayerCar& far = Target(0, 8, hits);
    Fire(laser);
    // Drops the entries made while the beam was tagging its cars; what follows covers exactly one
    // further tick per car.
    RecordingLaserPowerup::log.clear();

    RunFor(0.26);

    using Entry = std::pair<bool, NewCarClass*>;
    const std::vector<Entry>& log = RecordingLaserPowerup::log;
    EXPECT_EQ(std::count(log.begin(), log.end(), Entry{false, &near}), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), Entry{false, &far}), 1);
    // The near car is tagged and ticks too, but it is not the farthest, so the end-of-laser
    // power-up skips it. Three entries are expected: two ordinary ones and one for the end.
    EXPECT_EQ(std::count(log.begin(), log.end(), Entry{true, &near}), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), Entry{true, &far}), 1);
}

}  // namespace
}  // namespace combat::testing
