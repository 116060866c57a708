#pragma once
// The match manager of a lower library's tests, whose real one (modes/GameManager.h) stands above
// them: it takes the running slot when it wakes, and holds what a test gives it, a wave-mode stage
// among it.

#include "engine/content/Asset.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/StageScriptable.h"

namespace testkit {

class StandInMatch : public IGameManager {
public:
    engine::AssetRef<StageScriptable> stage;  // the run's stage, when the test plays a wave-mode match

    void WakeStep() override { TakeInstanceSlot(); }
    const StageScriptable* CurrentStage() const override { return stage.Get(); }
};

}  // namespace testkit
