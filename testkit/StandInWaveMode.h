#pragma once
// The wave rules of a lower library's tests, whose real ones (modes/WaveManager.h) stand above them or
// are not built yet: the events, round and wave that a test drives by hand, and the kill rewards it is
// asked for, recorded.

#include <utility>
#include <vector>

#include "interfaces/modes/IWaveManager.h"
#include "testkit/StandInGameMode.h"

namespace testkit {

class StandInWaveMode : public StandInMode<IWaveManager> {
public:
    std::vector<std::pair<BaseEnemyClass*, EnemyCategory>> rewards;  // DropItem's arguments, call by call
    int wavesCalled = 0;  // what the wave display asked of the rules
    int finalWavesCalled = 0;

    void DropItem(BaseEnemyClass& vehicle, EnemyCategory category) override {
        rewards.emplace_back(&vehicle, category);
    }
    void CallWave() override { ++wavesCalled; }
    void CallFinalWaveRoutine() override { ++finalWavesCalled; }
};

}  // namespace testkit
