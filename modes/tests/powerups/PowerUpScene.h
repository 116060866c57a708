#pragma once
// The weapon arena with the match's power-up assets and a real power-up manager in the stand-in
// match: tests build the manager's table from the pack's power-ups and arm cars with the pack's guns.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "combat/tests/WeaponScene.h"
#include "engine/core/Log.h"
#include "interfaces/modes/PowerUp.h"
#include "modes/ModesContent.h"
#include "modes/powerups/PowerUpManager.h"
#include "modes/powerups/PowerupLootTableScriptable.h"

namespace modes::testing {

class PowerUpSceneTest : public combat::testing::WeaponSceneTest {
protected:
    PowerUpSceneTest()
        : WeaponSceneTest(RegisterModesContent, {"assets/MatchPowerups", "templates/FireTrail",
                                                 "templates/Interface/PowerupIcon.json"}) {
        IGameStatics::SeedLootRandom(7);
    }

    // A started match of that kind whose power-up manager is the real one, over a table of the pack's
    // power-ups with these chances.
    PowerUpManager& Manager(const std::vector<std::pair<std::string, int>>& entries,
                            GameModeType type = GameModeType::PVE) {
        Statics();
        testkit::StandInMatch& match = Match(type);
        table_ = Table(entries);
        PowerUpManager& manager = match.Owner().AddComponent<PowerUpManager>();
        manager.ScriptablePowerUpList = table_.get();
        match.PowerUpManager = manager;
        manager.InitializePowerManager();
        return manager;
    }

    // A table of the pack's power-ups with these chances, held by the test.
    std::unique_ptr<PowerupLootTableScriptable> Table(
        const std::vector<std::pair<std::string, int>>& entries) {
        auto table = std::make_unique<PowerupLootTableScriptable>();
        table->lootTableName = "Test table";
        for (const auto& [id, chance] : entries) {
            table->PowerupList.emplace_back(&Asset<PowerUp>(id));
            table->chanceValue.push_back(chance);
        }
        return table;
    }

    std::unique_ptr<PowerupLootTableScriptable> table_;
};

}  // namespace modes::testing
