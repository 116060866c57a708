#pragma once
// The test kit's versus match for the versus rules' tests, with the test kit's versus interface and an
// input that does nothing.

#include <string>
#include <utility>
#include <vector>

#include "combat/cars/NewPlayerCar.h"
#include "interfaces/hud/IAVCNewInput.h"
#include "testkit/StandInVersusInterface.h"
#include "testkit/VersusMatch.h"

namespace modes::testing {

using engine::SceneObject;

class VersusInput : public IAVCNewInput {
public:
    void Initialize(NewPlayerCar* /*inputOwner*/) override {}
    void PlayerInputLateUpdate() override {}
};

class VersusSceneTest : public testkit::VersusMatchTest {
protected:
    // `more` folders of the pack beside the versus match's own and the versus intro.
    explicit VersusSceneTest(std::vector<std::string> more = {})
        : VersusMatchTest(WithIntro(std::move(more))) {}

    static std::vector<std::string> WithIntro(std::vector<std::string> folders) {
        folders.emplace_back("assets/Interface/Versus");
        return folders;
    }

    void AddInterface() override {
        ui = &testkit::StandInVersusInterface::Create(*content_);
        match->UserInterfaceManagerObject = ui->Owner();
        SceneObject& inputRoot = SceneObject::Create("PlayerInput");
        inputRoot.AddComponent<VersusInput>();
        match->PlayerInputObject = inputRoot;
    }

    // The user's weapon at that level, and the car at that level.
    void Equip(int weaponLevel, int carLevel) {
        statics_.owned.at(statics_.equipped.weapon).SelectedLevel = weaponLevel;
        car_->level = carLevel;
    }

    testkit::StandInVersusInterface* ui = nullptr;
};

}  // namespace modes::testing
