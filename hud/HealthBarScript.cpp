#include "hud/HealthBarScript.h"

#include <cmath>
#include <string>

#include "common/GrowingPool.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/WidgetTweens.h"

namespace {

constexpr float kWhiteTrailSeconds = 1.0f;     // the trail's delay after damage, and each leg's length
constexpr float kHealthPerDividerStep = 1500;  // each 1500 of maximum health adds 100 to the step
constexpr float kDividerGap = 30.0f;           // no divider this close to the full end
constexpr int kDividerGrowth = 2;

}  // namespace

void HealthBarScript::DecreaseHealth(float healthPercentage) {
    targetBarPosition = FillPosition(healthPercentage);
    healthBarFill->anchoredPosition = targetBarPosition;
    CheckWhiteHealthDecrease();
}

void HealthBarScript::IncreaseHealth(float healthPercentage) {
    const engine::Vec2 position = FillPosition(healthPercentage);
    healthBarFill->anchoredPosition = position;
    CheckWhiteHealthIncrease(position);
}

void HealthBarScript::CheckWhiteHealthDecrease() {
    if (whiteTrailMove_.IsActive()) {
        return;  // the running leg's completion chases the new target
    }
    MoveWhiteTrail(kWhiteTrailSeconds);
}

void HealthBarScript::CheckHealthBarPosition() {
    const engine::Vec2 gap = targetBarPosition - previousTargetBarPosition;
    if (gap.x * gap.x + gap.y * gap.y < 1e-10f) {
        return;
    }
    MoveWhiteTrail(0.0f);
}

void HealthBarScript::CheckWhiteHealthIncrease(engine::Vec2 targetPosition) {
    whiteTrailMove_.Kill();
    healthBarFillWhite->anchoredPosition = targetPosition;
}

void HealthBarScript::MoveWhiteTrail(float delaySeconds) {
    // The completion holds the bar bare, which costs the tween no heap: the bar takes it away when it
    // goes (DestroyStep).
    whiteTrailMove_ =
        engine::WidgetTweens::AnchorMove(*healthBarFillWhite, targetBarPosition, kWhiteTrailSeconds)
            .SetDelay(delaySeconds)
            .SetEase(engine::Ease::Linear)
            .OnComplete([this] { CheckHealthBarPosition(); });
    previousTargetBarPosition = targetBarPosition;
}

void HealthBarScript::DestroyStep() {
    // The bar may go before its trail's tween does: the leg runs on, with nothing to chase after it.
    whiteTrailMove_.OnComplete(nullptr);
}

engine::Vec2 HealthBarScript::FillPosition(float healthPercentage) const {
    const float width = healthBarFill->Size().x;
    return {width * healthPercentage - width, 0.0f};
}

void HealthBarScript::ArrangeDividers(float maxHealth) {
    ResetDividers();
    if (!(maxHealth > 0.0f)) {
        // A car whose level gives it no health (level 0) would make a step of zero health points.
        engine::Log::Error("[HealthBarScript]::ArrangeDividers : the maximum health " +
                               std::to_string(maxHealth) + " is not above 0",
                           this);
        return;
    }
    const float step = std::ceil(maxHealth / kHealthPerDividerStep) * 100.0f;
    dividerParsing = step;
    int count = static_cast<int>(std::floor(maxHealth / step));
    if (maxHealth - step * static_cast<float>(count) < kDividerGap) {
        --count;
    }
    const float width = healthBar->Size().x;
    for (int i = 1; i <= count; ++i) {
        engine::RectTransform* divider = RequestDividers();
        if (divider == nullptr) {
            return;
        }
        divider->anchoredPosition = {width / maxHealth * step * static_cast<float>(i) - width / 2.0f, 0.0f};
    }
}

void HealthBarScript::SetChargedUp(bool chargedUp) {
    chargedUp_ = chargedUp;
    ChargedUpAnimation->SetActive(chargedUp);
}

void HealthBarScript::ResetDividers() {
    for (const engine::Ref<engine::RectTransform>& divider : healthBarDividerList) {
        if (divider) {
            divider->Owner().SetActive(false);
        }
    }
}

engine::RectTransform* HealthBarScript::RequestDividers() {
    engine::RectTransform* divider = GrowingPool::FirstFree(healthBarDividerList, GrowingPool::IsInactive,
                                                            [this] { GenerateDividers(kDividerGrowth); });
    if (divider != nullptr) {
        divider->Owner().SetActive(true);
    }
    return divider;
}

void HealthBarScript::GenerateDividers(int amount) {
    GrowingPool::Grow(healthBarDividerList, healthBarDividerPrefab, &healthBar->Owner(), amount);
}

void HealthBarScript::Describe(engine::TypeBuilder<HealthBarScript>& type) {
    type.Base<IHealthBarScript>()
        .Field("healthBar", &HealthBarScript::healthBar)
        .Field("healthBarFill", &HealthBarScript::healthBarFill)
        .Field("healthBarFillWhite", &HealthBarScript::healthBarFillWhite)
        .Field("healthBarDividerPrefab", &HealthBarScript::healthBarDividerPrefab)
        .Field("ChargedUpAnimation", &HealthBarScript::ChargedUpAnimation);
}
