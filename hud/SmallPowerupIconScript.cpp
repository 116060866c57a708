/*
 * Shows a power-up's picture with a running count. InitializeIcon has to come first, as it sets
 * the count to 1 without showing it; each Increment then raises it and sets the animator's bool,
 * which FinishedIncrement clears again.
 */
#include "hud/SmallPowerupIconScript.h"

#include "engine/content/TypeRegistry.h"

namespace {

constexpr const char* kIncrement = "Increment";

}  // namespace

void SmallPowerupIconScript::InitializeIcon(const std::string& powerupIcon) {
    PowerupSprite->sprite = powerupIcon;
    ShowCount("");
    PowerupCount = 1;
}

void SmallPowerupIconScript::Increment() {
    PowerupIconAnimation->SetBool(kIncrement, true);
    // Raised before the text is built, so the second grant shows "x2".
    ++PowerupCount;
    ShowCount("x" + std::to_string(PowerupCount));
}

void SmallPowerupIconScript::FinishedIncrement() {
    PowerupIconAnimation->SetBool(kIncrement, false);
}

void SmallPowerupIconScript::ShowCount(const std::string& text) {
    // The outline is a text of its own and has to get the same string, or it would keep showing
    // the older count.
    PowerupCountText->text = text;
    PowerupCountTextOutline->text = text;
}

void SmallPowerupIconScript::Describe(engine::TypeBuilder<SmallPowerupIconScript>& type) {
    type.Base<ISmallPowerupIconScript>()
        .Field("PowerupSprite", &SmallPowerupIconScript::PowerupSprite, engine::Required)
        .Field("PowerupCountText", &SmallPowerupIconScript::PowerupCountText, engine::Required)
        .Field("PowerupCountTextOutline", &SmallPowerupIconScript::PowerupCountTextOutline, engine::Required)
        .Field("PowerupIconAnimation", &SmallPowerupIconScript::PowerupIconAnimation, engine::Required)
        .Operation("FinishedIncrement", &SmallPowerupIconScript::FinishedIncrement);
}
