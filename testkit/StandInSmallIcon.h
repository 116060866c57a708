#pragma once
// A versus car's small power-up icon of the tests below the interface, whose real one
// (hud/SmallPowerupIconScript.h) stands above them: it keeps the picture it was given and counts as
// the real one does.

#include <string>

#include "interfaces/hud/ISmallPowerupIconScript.h"

namespace testkit {

class StandInSmallIcon : public ISmallPowerupIconScript {
public:
    std::string picture;  // InitializeIcon's

    void InitializeIcon(const std::string& powerupIcon) override {
        picture = powerupIcon;
        PowerupCount = 1;
    }
    void Increment() override { ++PowerupCount; }
};

}  // namespace testkit
