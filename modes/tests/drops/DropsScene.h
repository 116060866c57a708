#pragma once
// The scene of the drop and pickup tests: a wave-mode match manager that spawns the pack's test car,
// the wave mode's pools with the pack's three pickups, the stage's drop manager, the stand-in wave
// rules, and a stage made here with one wave, so that each test sets the chances, budgets and tables
// it needs. The loot generator's rolls are chosen by seed: a test asks for the first seed whose rolls
// have the shape it needs.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "combat/scene/PoolingManager.h"
#include "engine/core/Random.h"
#include "interfaces/modes/LootTableScriptable.h"
#include "interfaces/modes/StageScriptable.h"
#include "modes/Drops.h"
#include "modes/PVEGameManager.h"
#include "modes/drops/DropStats.h"
#include "testkit/MatchScene.h"
#include "testkit/StandInWaveMode.h"

namespace modes::testing {

class DropsSceneTest : public testkit::MatchSceneTest {
protected:
    static constexpr int kRolls = LevelDrops::kRollLimit;

    DropsSceneTest() : MatchSceneTest({"templates/Drops", "assets/Drops", "assets/Items"}) {}

    void SetUp() override {
        MatchSceneTest::SetUp();
        catalogue_ = content_->FindAsset<Drops>("Items/Drops");
        statics_.catalogue = catalogue_;
        statics_.AddItem(*content_->FindAsset<Item>("Weapons/FastMachineGun"));
        scrap_ = content_->FindAsset<Item>("Items/Resources/Scrap");
        common_ = content_->FindAsset<Item>("Weapons/SlowMachineGun");
        uncommon_ = content_->FindAsset<Item>("Weapons/Shotgun");
        rare_ = content_->FindAsset<Item>("Weapons/Laser");
        resources_ = Table({scrap_});
        commons_ = Table({common_});
        uncommons_ = Table({uncommon_});
        rares_ = Table({rare_});
        tables_.resourceTable = resources_.get();
        tables_.itemTables = {commons_.get(), uncommons_.get(), rares_.get()};
        tables_.itemTableChances = {34, 33, 33};
        stage_.stageDropsLootTable = &tables_;
        stage_.ResourceModifier = 3;
        stage_.StageRounds.push_back(RoundFormations{});
        stage_.StageRounds[0].waves.emplace_back(&wave_);
    }

    // Builds the match and runs it until the user's car is out; the game mode then runs when `started`.
    void StartMatch(bool started = true) {
        BuildMatch();
        ASSERT_TRUE(RunUntil([this] { return match_->UserCar && pools_->ItemDropPooler; }, 30));
        car_ = match_->UserCar.Get();
        mode_->gameStarted = started;
    }

    void BuildMatch() {
        const engine::ConstructionScope wakeOnceSet;
        match_ = &engine::SceneObject::Create("GameManager").AddComponent<PVEGameManager>();
        match_->GameModeManagerObject = &engine::SceneObject::Create("GameMode");
        mode_ = &match_->GameModeManagerObject->AddComponent<testkit::StandInWaveMode>();
        match_->PoolingManagerObject = &engine::SceneObject::Create("Pools");
        pools_ = &match_->PoolingManagerObject->AddComponent<PVEPoolingManager>();
        pools_->goldDropPrefab = Template("Drops/GoldStack");
        pools_->healthDropPrefab = Template("Drops/HealthDrop");
        pools_->itemDropPrefab = Template("Drops/InGameItem");
        pools_->AudioObjectPrefab = Template("Audio/AudioObject");
        match_->DrivableBehaviour =
            content_->FindAsset<Tarvo::VehicleController::VehicleBehaviourSettings>("Vehicles/TestCar");
        match_->currentStageData = &stage_;
        match_->DropsManagerObject = &engine::SceneObject::Create("Drops");
        drops_ = &match_->DropsManagerObject->AddComponent<LevelDrops>();
    }

    // The first `count` loot rolls that `seed` gives.
    static std::vector<int> Rolls(std::uint32_t seed, int count) {
        engine::RandomGenerator generator(seed);
        std::vector<int> rolls;
        for (int roll = 0; roll < count; ++roll) {
            rolls.push_back(generator.Next(0, kRolls));
        }
        return rolls;
    }
    // Seeds the loot generator with the first seed whose first `count` rolls are `wanted`; they are
    // returned.
    static std::vector<int> SeedLootFor(int count,
                                        const std::function<bool(const std::vector<int>&)>& wanted) {
        for (std::uint32_t seed = 1; seed < 2000000; ++seed) {
            std::vector<int> rolls = Rolls(seed, count);
            if (wanted(rolls)) {
                IGameStatics::SeedLootRandom(seed);
                return rolls;
            }
        }
        ADD_FAILURE() << "no seed gives the rolls asked for";
        return std::vector<int>(static_cast<std::size_t>(count), 0);
    }

    // The pickups of that pool that are out, in pool order.
    template <class Pickup, class Seam>
    static std::vector<Pickup*> Out(const std::optional<Brackwyn::Common::ObjectPooler<Seam>>& pool) {
        std::vector<Pickup*> out;
        for (const engine::Ref<Seam>& pooled : pool->PooledObjects) {
            if (pooled && pooled->Owner().ActiveSelf()) {
                out.push_back(dynamic_cast<Pickup*>(pooled.Get()));
            }
        }
        return out;
    }

    // A drop request of a normal kill, or a forced one, at `pos`.
    static void Kill(const engine::Vec3& pos = {6.0f, 0.0f, 0.0f}, bool forced = false) {
        IDropStats::CallOnEnemyDrop(pos, Rarity::Common, "Enemy1", forced);
    }

    static std::unique_ptr<LootTableScriptable> Table(std::vector<const Item*> items) {
        auto table = std::make_unique<LootTableScriptable>();
        for (const Item* item : items) {
            table->itemList.emplace_back(const_cast<Item*>(item));
            table->chanceValue.push_back(100 / static_cast<int>(items.size()));
        }
        return table;
    }

    const Drops* catalogue_ = nullptr;
    const Item* scrap_ = nullptr;
    const Item* common_ = nullptr;
    const Item* uncommon_ = nullptr;
    const Item* rare_ = nullptr;
    std::unique_ptr<LootTableScriptable> resources_, commons_, uncommons_, rares_;
    MultipleLootTablesScriptable tables_;
    EnemyFormations wave_;
    StageScriptable stage_;
    PVEGameManager* match_ = nullptr;
    testkit::StandInWaveMode* mode_ = nullptr;
    PVEPoolingManager* pools_ = nullptr;
    LevelDrops* drops_ = nullptr;
    NewPlayerCar* car_ = nullptr;
};

}  // namespace modes::testing
