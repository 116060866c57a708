#pragma once
// The health bar every car carries: a fill that slides left as health drops, a white trail behind it
// that catches up a second after damage, divider marks every so many health points, and the glow of
// a charged special attack.

#include <vector>

#include "engine/anim/Tween.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"
#include "interfaces/hud/IHealthBarScript.h"

class HealthBarScript : public IHealthBarScript {
public:
    static void Describe(engine::TypeBuilder<HealthBarScript>& type);

    engine::Ref<engine::RectTransform> healthBar;           // the frame; dividers are spread across its width
    engine::Ref<engine::RectTransform> healthBarFill;       // the coloured fill
    engine::Ref<engine::RectTransform> healthBarFillWhite;  // the trail that shows recent damage
    engine::Prefab healthBarDividerPrefab;                  // one divider mark, a rect on its root
    std::vector<engine::Ref<engine::RectTransform>> healthBarDividerList;  // the divider pool; never shrinks
    engine::Vec2 targetBarPosition{0.0f};          // the fill's latest anchored position after damage
    engine::Vec2 previousTargetBarPosition{0.0f};  // where the white trail was last sent
    float dividerParsing = 100.0f;                 // health points between two dividers
    engine::Ref<engine::SceneObject> ChargedUpAnimation;

    void DecreaseHealth(float healthPercentage) override;
    void IncreaseHealth(float healthPercentage) override;
    void ArrangeDividers(float maxHealth) override;
    bool ChargedUp() const override { return chargedUp_; }
    void SetChargedUp(bool chargedUp) override;

    // The divider pool: every divider switched off; the first free one switched on (2 more made when
    // none is free); `amount` more made, switched off, under the frame.
    void ResetDividers();
    engine::RectTransform* RequestDividers();
    void GenerateDividers(int amount);

    // The white trail: after damage it moves to the fill once the second of delay is over, and then
    // chases the fill in one-second legs until it has caught up; a heal snaps it to the fill.
    void CheckWhiteHealthDecrease();
    void CheckHealthBarPosition();
    void CheckWhiteHealthIncrease(engine::Vec2 targetPosition);

    void DestroyStep() override;

private:
    // Where the fill sits for a health fraction: 0 at full health, a whole width to the left at none.
    engine::Vec2 FillPosition(float healthPercentage) const;
    void MoveWhiteTrail(float delaySeconds);

    bool chargedUp_ = false;
    engine::Tween whiteTrailMove_;
};
