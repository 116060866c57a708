/*
 * Drives test cars onto the pickups of the versus map and checks what they take, gain and leave.
 * SetOutPickups() fills the spawners and DriveTo() puts a car on one; a taken pickup frees its
 * spawner and counts on the car's row, and a power-up then goes through a roulette that grants it
 * before its spin is over. Rows follow the order of the Car() calls, so Players[0] is the first
 * car made. Power-ups are drawn as the pickups are set out, so a test that needs certain draws
 * must seed them before that.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/NullAudioDevice.h"
#include "interfaces/menus/ILanguageSelector.h"
#include "modes/pickups/PVPPowerupRoullette.h"
#include "modes/tests/pickups/VersusPickupsScene.h"

namespace {

using modes::testing::VersusPickupsSceneTest;

class VersusPickupsTest : public VersusPickupsSceneTest {
protected:
    void SetUp() override {
        VersusPickupsSceneTest::SetUp();
        // Stops short of setting out the pickups, which leaves each test free to seed the draws
        // first.
        Match();
    }

    // The roulettes spinning over cars, in pool order.
    std::vector<PVPPowerupRoullette*> Spinning() const {
        std::vector<PVPPowerupRoullette*> spinning;
        for (IPVPPowerupRoullette* roulette : pools->PVPPowerupRoullettePooler->GetAllActive()) {
            spinning.push_back(dynamic_cast<PVPPowerupRoullette*>(roulette));
        }
        return spinning;
    }
    // Needs a non-null power-up pickup: the cast to a reference throws for any other kind. What it
    // returns belongs to the table's entry, so it can still be compared after the pickup has been
    // taken.
    static const PowerUp& Drawn(const PVPPickup* pickup) {
        return *dynamic_cast<const PowerupPickup&>(*pickup).ChosenPowerup->PowerupData;
    }
    // The car's small icon of that power-up; null when it has none.
    static const testkit::StandInSmallIcon* IconOf(const NewPlayerCar& car, const PowerUp& powerup) {
        const auto found = car.SmallPowerupIconList.find(powerup.powerUpID);
        return found != car.SmallPowerupIconList.end()
                   ? dynamic_cast<const testkit::StandInSmallIcon*>(found->second.Get())
                   : nullptr;
    }
};

TEST_F(VersusPickupsTest, EverySpawnerSetsOutOnePickupOfItsKindAndTheModeCountsThemByKind) {
    SetOutPickups();
    for (const auto* list : {&map->NormalPickupSpawns, &map->SpecialPickupsSpawns}) {
        for (const engine::Ref<PickupSpawner>& spawner : *list) {
            EXPECT_TRUE(spawner->Occupied) << spawner->Owner().Name();
            const PVPPickup* pickup = PickupAt(*spawner);
            ASSERT_NE(pickup, nullptr) << spawner->Owner().Name();
            const bool heals = dynamic_cast<const HealthPickup*>(pickup) != nullptr;
            const bool givesPowerUps = dynamic_cast<const PowerupPickup*>(pickup) != nullptr;
            // Together the two checks also cover the special pickups, which must be neither of
            // these classes.
            EXPECT_EQ(heals, spawner->PickupType == Pickups::Health) << spawner->Owner().Name();
            EXPECT_EQ(givesPowerUps, spawner->PickupType == Pickups::Powerup) << spawner->Owner().Name();
        }
    }
    EXPECT_EQ(versus->GetPickupCount(static_cast<int>(Pickups::Powerup)), 4);
    EXPECT_EQ(versus->GetPickupCount(static_cast<int>(Pickups::Special)), 2);
    // Health pickups do lie on the map, but the mode keeps no count of them.
    EXPECT_EQ(versus->GetPickupCount(static_cast<int>(Pickups::Health)), 0);

    Spawner("Powerup1").SpawnPickup();
    EXPECT_EQ(pools->PowerupPickupPooler->ActiveCount(), 4) << "an occupied spawner sets out nothing more";
}

TEST_F(VersusPickupsTest, EveryPowerUpAPickupDrawsIsOneOfTheMatchsAllowedInVersus) {
    const PowerupLootTableScriptable& table =
        *dynamic_cast<PowerupPickup&>(*pools->PowerupPickupPooler->PooledObjects.front())
             .ScriptablePowerUpList;
    // An empty table would let the loop below pass without checking anything.
    ASSERT_FALSE(table.PowerupList.empty());
    for (const engine::AssetRef<PowerUp>& entry : table.PowerupList) {
        EXPECT_NE(powerUps->BehaviourWithID(entry->powerUpID), nullptr) << entry->EnglishName();
        EXPECT_TRUE(entry->AllowedInPVP) << entry->EnglishName();
    }
}

TEST_F(VersusPickupsTest, ATakenPickupIsSetOutAgainSpawnTimeLaterWhileTheMatchRuns) {
    SetOutPickups();
    NewPlayerCar& car = Car(kUserLayer);
    PickupSpawner& spawner = Spawner("Special1");
    DriveTo(car, spawner.Owner().Position());
    EXPECT_FALSE(spawner.Occupied);
    EXPECT_EQ(PickupAt(spawner), nullptr);
    EXPECT_EQ(versus->GetPickupCount(static_cast<int>(Pickups::Special)), 1);
    // Moves off the spot, or the car would take the new pickup as soon as it is set out.
    DriveAway(car);

    // Leaves about half a second of the wait. The five seconds with the match stopped must not use
    // it up; after that 0.4 s falls just short and a further 0.2 s passes it.
    RunFor(pools->SpawnTime - 0.5);
    EXPECT_FALSE(spawner.Occupied);
    versus->gameStarted = false;
    RunFor(5.0);
    EXPECT_FALSE(spawner.Occupied) << "the wait holds while the match does not run";
    versus->gameStarted = true;
    RunFor(0.4);
    EXPECT_FALSE(spawner.Occupied);
    RunFor(0.2);
    EXPECT_TRUE(spawner.Occupied);
    EXPECT_NE(PickupAt(spawner), nullptr);
}

TEST_F(VersusPickupsTest, OnlyCarsOfTheCollectingLayersTakeAPickupAndEachTakerGainsOnItsOwnRow) {
    SetOutPickups();
    NewPlayerCar& user = Car(kUserLayer);
    NewPlayerCar& opponent = Car(kOpponentLayer);
    NewPlayerCar& stranger = Car(engine::Engine::Get().Layers().NameToLayer("Enemy"));

    DriveTo(stranger, Spawner("Special1").Owner().Position());
    EXPECT_TRUE(Spawner("Special1").Occupied) << "a car off the collecting layers leaves it";
    DriveTo(opponent, Spawner("Special1").Owner().Position());
    EXPECT_FALSE(Spawner("Special1").Occupied);
    DriveTo(user, Spawner("Special2").Owner().Position());
    EXPECT_FALSE(Spawner("Special2").Occupied);
    DriveTo(opponent, Spawner("Powerup1").Owner().Position());

    std::vector<int> tallies;
    for (const UIPlayers& row : versus->Players) {
        tallies.push_back(row.PlayerPickupTotal);
    }
    // In the order the cars were made: the user took Special2, the opponent Special1 and Powerup1,
    // and the stranger nothing.
    EXPECT_EQ(tallies, (std::vector<int>{1, 2, 0}));
}

TEST_F(VersusPickupsTest, ACarAtFullHealthLeavesAHealthPickupAndAHurtOneHealsFifteenPercentOfItsMaximum) {
    SetOutPickups();
    NewPlayerCar& car = Car(kUserLayer);
    PickupSpawner& spawner = Spawner("Health1");
    DriveTo(car, spawner.Owner().Position());
    EXPECT_TRUE(spawner.Occupied);
    EXPECT_NE(PickupAt(spawner), nullptr);
    EXPECT_EQ(versus->Players[0].PlayerPickupTotal, 0);

    // Leaves the spot first, so that coming back is a fresh contact with the pickup that was left.
    DriveAway(car);
    const float maximum = car.playerStats.CurrentMaxHealth();
    car.playerStats.SetCurrentHealth(0.5f * maximum);
    DriveTo(car, spawner.Owner().Position());
    EXPECT_FALSE(spawner.Occupied);
    // Half plus 15% of the maximum is 0.65. Healing 15% of the current health would give only
    // 0.575.
    EXPECT_FLOAT_EQ(car.playerStats.CurrentHealth(), 0.65f * maximum);
    EXPECT_EQ(versus->Players[0].PlayerPickupTotal, 1);
}

TEST_F(VersusPickupsTest, TheRouletteGrantsItsPowerUpAsItsSpinEndsAndGoesBackToItsPoolWhenItIsOver) {
    SetOutPickups();
    NewPlayerCar& car = Car(kUserLayer);
    const PVPPickup* pickup = PickupAt(Spawner("Powerup1"));
    // Read before the car takes the pickup, while PickupAt() can still find it.
    const PowerUp& powerup = Drawn(pickup);
    DriveTo(car, Spawner("Powerup1").Owner().Position());
    ASSERT_EQ(Spinning().size(), 1u);
    // The roulette belongs to the pool, so this reference still serves after the spin to check
    // that it was reset.
    PVPPowerupRoullette& roulette = *Spinning().front();
    EXPECT_TRUE(car.AcquiringPowerup);
    EXPECT_EQ(roulette.OwnerScript.Get(), &car);
    EXPECT_EQ(roulette.PowerupIcon->sprite, powerup.powerUpSprite);
    // Index 0 holds the English name and index 1 the Arabic one.
    EXPECT_EQ(roulette.PowerupName->text, powerup.powerupName[0]);
    EXPECT_EQ(roulette.PowerupNameOutline->text, powerup.powerupName[0]);
    EXPECT_EQ(roulette.Follower->toFollow.Get(), &car.Owner());
    EXPECT_EQ(versus->Players[0].PlayerPickupTotal, 1);

    // Brackets the grant: not yet at 1.4 s, done by 1.6 s. The spin goes on after it and is over
    // by 2.6 s, which is why the car still counts as acquiring in between.
    RunFor(1.4);
    EXPECT_FALSE(roulette.GavePowerup);
    EXPECT_EQ(IconOf(car, powerup), nullptr);
    RunFor(0.2);
    EXPECT_TRUE(roulette.GavePowerup);
    const testkit::StandInSmallIcon* icon = IconOf(car, powerup);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->picture, powerup.SmallPowerupSprite);
    EXPECT_EQ(icon->Owner().Parent(), car.PowerupIconHolder.Get());
    EXPECT_EQ(icon->PowerupCount, 1);
    EXPECT_TRUE(car.AcquiringPowerup) << "the spin is not over yet";

    RunFor(1.0);
    EXPECT_TRUE(Spinning().empty());
    EXPECT_FALSE(car.AcquiringPowerup);
    EXPECT_EQ(roulette.OwnerScript.Get(), nullptr);
    EXPECT_EQ(roulette.Follower->toFollow.Get(), nullptr);
}

TEST_F(VersusPickupsTest, AGrantSoundsTheEquipSoundOnTheCarUnlessThePowerUpSoundsItsOwn) {
    Instantiate("Audio/AudioManager");
    // Draws are indices into the table: 0 and 3 are the entries with the ids 1 and 4, as asserted
    // below. Powerup1 takes the first draw and Powerup2 the second.
    SeedDrawsFor(2, [](const std::vector<int>& draws) { return draws[0] == 0 && draws[1] == 3; });
    SetOutPickups();
    NewPlayerCar& sounding = Car(kUserLayer);
    // Needs a second car, since one whose roulette is spinning would leave the other pickup.
    NewPlayerCar& silent = Car(kOpponentLayer);
    ASSERT_EQ(Drawn(PickupAt(Spawner("Powerup1"))).powerUpID, 1);
    ASSERT_EQ(Drawn(PickupAt(Spawner("Powerup2"))).powerUpID, 4);
    DriveTo(sounding, Spawner("Powerup1").Owner().Position());
    DriveTo(silent, Spawner("Powerup2").Owner().Position());
    RunFor(1.6);

    const auto equipSounds = [](const NewPlayerCar& car) {
        int count = 0;
        for (const engine::SoundRecord& sound : engine::NullAudioDevice::Get().History()) {
            // Adds 1 for each record that meets all three conditions. The history holds the sounds
            // of both cars, so the source is what tells them apart.
            count +=
                sound.clip == "ItemEquip" && sound.oneShot && sound.source.Get() == car.vehicleAudio.Get();
        }
        return count;
    };
    EXPECT_EQ(equipSounds(sounding), 1);
    EXPECT_EQ(equipSounds(silent), 0);
}

TEST_F(VersusPickupsTest, InArabicTheRouletteShowsTheArabicNameWithoutItsOutline) {
    ILanguageSelector::SetCurrentLanguage(Language::Arabic);
    SetOutPickups();
    NewPlayerCar& car = Car(kUserLayer);
    const PowerUp& powerup = Drawn(PickupAt(Spawner("Powerup1")));
    DriveTo(car, Spawner("Powerup1").Owner().Position());
    // The language is shared by all tests, so it is put back before the first assertion that could
    // end this one early. The roulette took its text when the car took the pickup.
    ILanguageSelector::SetCurrentLanguage(Language::English);

    ASSERT_EQ(Spinning().size(), 1u);
    const PVPPowerupRoullette& roulette = *Spinning().front();
    EXPECT_EQ(roulette.PowerupName->text, powerup.powerupName[1]);
    EXPECT_FALSE(roulette.PowerupNameOutline->Owner().ActiveSelf());
}

TEST_F(VersusPickupsTest, ACarWhoseRouletteSpinsLeavesTheNextPowerUpPickup) {
    SetOutPickups();
    NewPlayerCar& car = Car(kUserLayer);
    DriveTo(car, Spawner("Powerup1").Owner().Position());
    DriveTo(car, Spawner("Powerup2").Owner().Position());
    EXPECT_TRUE(Spawner("Powerup2").Occupied);
    // Only one spin and one tally: the refused pickup neither restarts the roulette nor counts.
    EXPECT_EQ(Spinning().size(), 1u);
    EXPECT_EQ(versus->Players[0].PlayerPickupTotal, 1);
}

TEST_F(VersusPickupsTest, WithoutARouletteToSpinACarIsTalliedAndStaysFreeToTakeTheNextPowerUp) {
    SetOutPickups();
    // Removed after the pickups are set out, so they lie there as usual and only the roulette is
    // missing. The car must not be marked as acquiring, for no spin would ever clear the mark and
    // the second pickup would be refused.
    pools->PVPPowerupRoullettePooler.reset();
    NewPlayerCar& car = Car(kUserLayer);
    DriveTo(car, Spawner("Powerup1").Owner().Position());
    EXPECT_FALSE(car.AcquiringPowerup);
    DriveTo(car, Spawner("Powerup2").Owner().Position());
    EXPECT_FALSE(Spawner("Powerup2").Occupied);
    EXPECT_EQ(versus->Players[0].PlayerPickupTotal, 2);
}

TEST_F(VersusPickupsTest, TheSamePowerUpTakenAgainCountsItsSmallIconTwo) {
    SeedDrawsFor(2, [](const std::vector<int>& draws) { return draws[0] == draws[1]; });
    SetOutPickups();
    NewPlayerCar& car = Car(kUserLayer);
    const PowerUp& powerup = Drawn(PickupAt(Spawner("Powerup1")));
    // Compares addresses: both pickups must point to the very same power-up.
    ASSERT_EQ(&Drawn(PickupAt(Spawner("Powerup2"))), &powerup);

    DriveTo(car, Spawner("Powerup1").Owner().Position());
    // Waits for the whole spin and not just for the grant, because the car refuses a power-up
    // pickup until its roulette is done.
    RunFor(2.6);
    DriveTo(car, Spawner("Powerup2").Owner().Position());
    RunFor(1.6);

    const testkit::StandInSmallIcon* icon = IconOf(car, powerup);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->PowerupCount, 2);
    // The second grant raises the count on the icon already there, so the car and the pool still
    // have one each.
    EXPECT_EQ(car.SmallPowerupIconList.size(), 1u);
    EXPECT_EQ(pools->SmallPowerupIconPooler->ActiveCount(), 1);
}

TEST_F(VersusPickupsTest, ACarDyingMidSpinGetsNothing) {
    SetOutPickups();
    NewPlayerCar& car = Car(kUserLayer);
    NewPlayerCar& opponent = Car(kOpponentLayer);
    const PowerUp& powerup = Drawn(PickupAt(Spawner("Powerup1")));
    DriveTo(car, Spawner("Powerup1").Owner().Position());
    PVPPowerupRoullette& roulette = *Spinning().front();
    // Still before the grant, which comes after 1.4 s.
    RunFor(1.0);

    // Twice the maximum health is more than the car can have, so the hit kills it.
    car.ChangeHealth(-2.0f * car.playerStats.CurrentMaxHealth(), DamageType::Bullet, &opponent, false);
    ASSERT_EQ(versus->Players[0].PlayerDeaths, 1);
    EXPECT_TRUE(Spinning().empty());
    EXPECT_FALSE(car.AcquiringPowerup);
    EXPECT_FALSE(roulette.Initialized);
    // Asks for the grant directly and then runs past the time at which the spin would have made
    // it; neither way may give the dead car its power-up.
    roulette.GivePlayerPowerup();
    RunFor(2.0);
    EXPECT_EQ(IconOf(car, powerup), nullptr) << "a reset roulette grants nothing";
    EXPECT_FALSE(roulette.GavePowerup);
}

}  // namespace
