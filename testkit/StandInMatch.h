#pragma once
// The match manager of a lower library's tests, whose real one (modes/GameManager.h) stands above
// them: it takes the running slot when it wakes, holds what a test gives it (a wave-mode stage, the
// enemy catalogue, the stage's drops among it) and records what the match is asked to do.

#include <utility>
#include <vector>

#include "engine/content/Asset.h"
#include "interfaces/modes/EnemyDataScriptable.h"
#include "interfaces/modes/IDropStats.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/StageScriptable.h"

namespace testkit {

class StandInMatch : public IGameManager {
public:
    engine::AssetRef<StageScriptable> stage;        // the run's stage, when the test plays a wave-mode match
    engine::AssetRef<EnemyDataScriptable> enemies;  // the scene's enemy catalogue
    engine::Ref<IDropStats> drops;                  // the stage's drops
    int playersMadeInvincible = 0;                  // calls of MakePlayersInvincible
    std::vector<std::pair<float, float>> slowMotions;  // SlowMo's arguments, call by call

    void WakeStep() override { TakeInstanceSlot(); }
    const StageScriptable* CurrentStage() const override { return stage.Get(); }
    const EnemyDataScriptable* EnemyCatalogue() const override { return enemies.Get(); }
    IDropStats* StageDrops() const override { return drops.Get(); }
    void MakePlayersInvincible() override { ++playersMadeInvincible; }
    void SlowMo(float slowPercentage, float delayedRemoval) override {
        slowMotions.emplace_back(slowPercentage, delayedRemoval);
    }
};

}  // namespace testkit
