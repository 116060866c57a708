#pragma once
// Reports to the log the waves a wave-mode run clears and how the run ends.

#include "engine/core/Object.h"
#include "interfaces/modes/IWaveManager.h"

class WaveRunReport {
public:
    // Follows the running wave rules, each run once.
    void Watch();

private:
    engine::Ref<IWaveManager> watched_;
    bool reportedEnd_ = false;
};
