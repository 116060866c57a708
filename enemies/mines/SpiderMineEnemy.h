#pragma once
// A walking mine: it walks at its target on leg solvers and, whenever the target comes within its
// closest vicinity and it may attack, stops, turns invincible, flashes black and shows its area for
// its wind-up, then walks on. Collisions do nothing to it but the out-of-bounds volumes.

#include <vector>

#include "enemies/base/MovingEnemyClass.h"
#include "engine/ai/LimbChain.h"
#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"

class SpiderMineEnemy : public MovingEnemyClass {
public:
    static void Describe(engine::TypeBuilder<SpiderMineEnemy>& type);

    std::vector<engine::Ref<engine::LimbChain>> IKList;  // the legs
    engine::Ref<engine::SceneObject> AreaOfEffect;       // the area's visual, scaled by AreaRadius
    float AreaRadius = 0.0f;
    bool flashing = false;
    bool currentColor = false;   // set while the flashing renderers show their default colours
    float flashingTimer = 0.0f;  // game time of the next flash step
    float flashingCooldown = 0.5f;

    void CustomAwake() override;
    void Initialize(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData, int weaponLevel,
                    ArmorScriptable* armorData, int armorLevel) override;
    void FrameStep() override;

private:
    engine::Sequence ResetLegs();
    engine::Sequence Anticipation();
    void SwitchLegs(bool on);
    void Flash();
};
