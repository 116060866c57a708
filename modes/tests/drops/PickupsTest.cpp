/*
 * Follows gold, hearts and items from the moment they are dropped until they reach the car.
 * Pickups come out of the drop manager's pools, or straight from a template where only their look
 * is tested. Two things set them moving: the end of a wave, or, for a heart, a short delay of its
 * own; a car's collider touching them collects them too. Arrival is seen by the owner going
 * inactive, so the tests run frames until that happens and then read health, missions or sounds.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "modes/drops/GoldStack.h"
#include "modes/drops/HealthDrop.h"
#include "modes/drops/InGameItem.h"
#include "modes/tests/drops/DropsScene.h"

namespace {

using engine::Vec3;

class PickupsTest : public modes::testing::DropsSceneTest {
protected:
    // Truncates and adds one, so the frames cover at least the time asked for. With a frame of
    // 0.02 s, for example, 0.05 s gives 2.5, cut to 2, plus 1 is 3 frames.
    int Frames(double seconds) const { return static_cast<int>(seconds / kFrameSeconds) + 1; }

    // The stack just dropped is taken to be the last one out of the pool.
    GoldStack& DropOneStack(const Vec3& pos) {
        drops_->DropGold(pos, 1);
        return *Out<GoldStack>(pools_->GoldDropPooler).back();
    }
    // A heart out at `pos`: a forced drop whose item roll and heart roll always pay.
    HealthDrop& DropOneHeart(const Vec3& pos) {
        // The heart budget is set directly, so the caller needs a running drop manager but no
        // started wave. The kill leaves an item at the same place as well.
        stage_.healthDropChance = 100.0f;
        drops_->numOfHeartsToDrop = 1;
        Kill(pos, true);
        return *Out<HealthDrop>(pools_->HealthDropPooler).back();
    }
};

TEST_F(PickupsTest, AStackLyingWhenTheWaveIsClearedFliesAfterItsWaitAndAdvancesTheGoldMission) {
    StartMatch();
    GoldStack& stack = DropOneStack({5.0f, 0.0f, 0.0f});
    EXPECT_FALSE(stack._isCollected);
    EXPECT_GE(stack._wait, 0.5f);
    EXPECT_LE(stack._wait, 1.0f);
    EXPECT_GE(stack._collectSpeed, 0.5f);
    EXPECT_LE(stack._collectSpeed, 2.5f);
    // One second is as long as the longest wait, so a stack whose wait began at the drop, not at
    // the wave's end, would be caught moving here.
    RunFor(1.0);
    EXPECT_EQ(stack.Owner().Position(), (Vec3{5.0f, 0.0f, 0.0f})) << "a lying stack waits for its wave";

    mode_->OnWaveReset.Raise();
    EXPECT_TRUE(stack._isCollected);
    EXPECT_EQ(stack.targetPlayer.Get(), car_);
    EXPECT_TRUE(stack.Animator->IsTriggerSet(GoldStack::kCollectTrigger));
    const float wait = stack._wait;
    // The flight takes the inverse of the speed: 0.5 needs 2 s and 2.5 needs 0.4 s.
    const float flight = 1.0f / stack._collectSpeed;
    RunFor(wait - 0.1);
    EXPECT_EQ(stack.Owner().Position(), (Vec3{5.0f, 0.0f, 0.0f})) << "still on the ground for its wait";
    EXPECT_TRUE(statics_.missionTrackers.empty());

    // The run above stopped 0.1 s short of the wait, so what remains is that 0.1 s, the flight and
    // a margin of 0.1 s. With a wait of 0.8 and a speed of 2, that is 0.7 s run, then up to 0.7 s
    // more.
    EXPECT_TRUE(RunUntil([&stack] { return !stack.Owner().ActiveSelf(); }, Frames(0.1 + flight + 0.1)));
    EXPECT_EQ(statics_.missionTrackers, (std::vector<std::pair<std::string, float>>{{"Collect_Gold", 5.0f}}));
    EXPECT_TRUE(statics_.creditedGold.size() == 1) << "the gold was credited as it dropped, not again";
}

TEST_F(PickupsTest, PickupsSetOutBeforeTheStartNeverFly) {
    StartMatch(false);
    GoldStack& stack = DropOneStack({5.0f, 0.0f, 0.0f});
    HealthDrop& heart = DropOneHeart({4.0f, 0.0f, 0.0f});

    // Starting the game afterwards must not revive pickups dropped before it. The three seconds
    // below match a stack's longest wait of 1 s plus its longest flight of 2 s.
    mode_->gameStarted = true;
    mode_->OnWaveReset.Raise();
    RunFor(3.0);

    EXPECT_TRUE(stack.Owner().ActiveSelf());
    EXPECT_EQ(stack.Owner().Position(), (Vec3{5.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(heart.Owner().ActiveSelf());
    EXPECT_EQ(heart.HeartTransform->Position(), (Vec3{4.0f, 0.0f, 0.0f}));
}

TEST_F(PickupsTest, AHeartFliesAQuarterSecondAfterItLandsAndHealsFifteenPercent) {
    StartMatch();
    // Both protections have to go or the damage below would not count, and the car needs room for
    // the heal: at full health the clamp would hide it.
    car_->RemoveInvincibility();  // the spawn's grace
    car_->invulnerable = false;
    ASSERT_LT(car_->ChangeHealth(-60.0f, DamageType::Bullet, nullptr, false), 0.0f);
    const float health = car_->MainHealth;
    const float heal = 0.15f * car_->playerStats.CurrentMaxHealth();
    HealthDrop& heart = DropOneHeart({4.0f, 0.0f, 0.0f});

    RunFor(0.2);
    EXPECT_FALSE(heart._isCollected);
    // The heart's own transform is what flies while its owner stays put, so this is the position
    // that shows whether it has set out.
    EXPECT_EQ(heart.HeartTransform->Position(), (Vec3{4.0f, 0.0f, 0.0f}));
    EXPECT_EQ(car_->MainHealth, health);

    // Works back to the time of the drop, since 0.2 s have been run since then. The arrival must
    // come more than 0.25 s after it, which covers the delay on the ground.
    const double landed = engine::Time::GameTimeExact() - 0.2;
    ASSERT_TRUE(RunUntil([&heart] { return !heart.Owner().ActiveSelf(); }, Frames(2.0)));
    EXPECT_GT(engine::Time::GameTimeExact() - landed, 0.25);
    EXPECT_FLOAT_EQ(car_->MainHealth, health + heal);
    EXPECT_EQ(heart.Owner().Position(), (Vec3{4.0f, 0.0f, 0.0f})) << "only the heart itself flew";
}

TEST_F(PickupsTest, AHeartTheCarDrivesIntoIsTakenAtOnceAndAFullCarStaysFull) {
    StartMatch();
    const float full = car_->MainHealth;
    HealthDrop& heart = DropOneHeart(car_->Owner().Position());

    RunFor(3 * kFrameSeconds);

    EXPECT_FALSE(heart.Owner().ActiveSelf()) << "collected well before its quarter second";
    // The delayed call is still pending when the car touches the heart, and must be dropped so
    // that it doesn't run on a heart already taken.
    EXPECT_FALSE(heart.IsInvoking("GoToPlayer"));
    EXPECT_EQ(car_->MainHealth, full) << "the car's own clamp takes what a full car cannot hold";
}

TEST_F(PickupsTest, AnItemShowsItsEnglishNameInsideTheSizeTagsWithTheAmountFromTwoOn) {
    auto& item = *Instantiate("Drops/InGameItem").GetComponent<InGameItem>();
    // One pickup is initialised twice, so the second text must replace the first. An amount of 1
    // shows no count, and 3 adds " X3" inside the tags.
    for (const auto& [amount, text] :
         std::vector<std::pair<int, std::string>>{{1, "<size=1.75>" + common_->itemName + "</size>"},
                                                  {3, "<size=1.75>" + common_->itemName + " X3</size>"}}) {
        item.Init(*common_, amount);
        EXPECT_EQ(item.ArrivalText(), text);
    }
    EXPECT_EQ(item.ItemIcon->sprite, common_->UIDisplay);
}

TEST_F(PickupsTest, AnItemTintsItsParticlesInItsRarityHueAndAWhiteRarityLeavesThemGrey) {
    for (const Item* item : {uncommon_, common_}) {
        // Each rarity gets a fresh pickup, because Init overwrites the particles' start colours
        // and a second one would begin from tinted values.
        auto& pickup = *Instantiate("Drops/InGameItem").GetComponent<InGameItem>();
        std::vector<engine::Color> before;
        for (const auto& particles : pickup.coloredParticles) {
            before.push_back(particles->startColor);
        }
        const engine::Color rarity = catalogue_->RarityColors->GetColor(item->Quality);

        pickup.Init(*item, 1);

        for (std::size_t i = 0; i < before.size(); ++i) {
            const engine::HSV was = engine::RGBToHSV(before[i]);
            const engine::Color now = pickup.coloredParticles[i]->startColor;
            const engine::HSV tinted = engine::RGBToHSV(now);
            // Brightness and alpha stay the particle's own whatever the rarity. A coloured rarity
            // replaces the hue and keeps the saturation; white brings the saturation to zero,
            // where a hue means nothing and so isn't checked.
            EXPECT_NEAR(tinted.v, was.v, 1e-4f);
            EXPECT_EQ(now.a, before[i].a);
            if (item == common_) {
                EXPECT_NEAR(tinted.s, 0.0f, 1e-4f) << "white lends no hue";
            } else {
                EXPECT_NEAR(tinted.h, engine::RGBToHSV(rarity).h, 1e-3f);
                EXPECT_NEAR(tinted.s, was.s, 1e-4f);
            }
        }
    }
}

TEST_F(PickupsTest, OnlyAPlayerColliderEnteringAnItemCollectsIt) {
    StartMatch();
    tables_.ResourceTableChance = kRolls;
    Kill(car_->Owner().Position(), true);
    Kill({-6.0f, 0.0f, 0.0f}, true);
    const std::vector<InGameItem*> items = Out<InGameItem>(pools_->ItemDropPooler);
    ASSERT_EQ(items.size(), 2u);
    auto& stranger = engine::SceneObject::Create("Stranger");
    stranger.SetPosition({-6.0f, 0.0f, 0.0f});
    // Kinematic, so the stranger stays inside the second item instead of falling away from it.
    stranger.AddComponent<engine::RigidBody>().SetKinematic(true);
    stranger.AddComponent<engine::SphereCollider>();

    RunFor(3 * kFrameSeconds);

    EXPECT_TRUE(items[0]->_isCollected);
    EXPECT_EQ(items[0]->targetPlayer.Get(), car_);
    EXPECT_FALSE(items[1]->_isCollected) << "an untagged collider is no car";
    EXPECT_TRUE(RunUntil([&] { return !items[0]->Owner().ActiveSelf(); }, Frames(3.0)));
    EXPECT_TRUE(items[1]->Owner().ActiveSelf());
}

TEST_F(PickupsTest, DrivingOverAnItemAlreadyOnItsWayStillSounds) {
    Instantiate("Audio/AudioManager");
    StartMatch();
    Kill(car_->Owner().Position(), true);
    InGameItem& item = *Out<InGameItem>(pools_->ItemDropPooler).front();
    mode_->OnWaveReset.Raise();
    ASSERT_TRUE(item._isCollected);
    // The history also holds sounds from earlier in the test, so the count is compared with one
    // taken after the wave's end and before the car touches the item.
    const auto itemSounds = [] {
        int count = 0;
        for (const engine::SoundRecord& sound : engine::NullAudioDevice::Get().History()) {
            count += sound.clip == "ItemDrop" ? 1 : 0;
        }
        return count;
    };
    const int before = itemSounds();

    RunFor(3 * kFrameSeconds);

    EXPECT_EQ(itemSounds(), before + 1);
}

}  // namespace
