#include "hud/SmallPowerupIconScript.h"

#include "engine/content/TypeRegistry.h"

void SmallPowerupIconScript::InitializeIcon(const std::string& powerupIcon) {
    if (engine::Image* picture = PowerupSprite.Get()) {
        picture->sprite = powerupIcon;
    }
    ShowCount("");
    PowerupCount = 1;
}

void SmallPowerupIconScript::Increment() {
    SetIncrementing(true);
    ++PowerupCount;
    ShowCount("x" + std::to_string(PowerupCount));
}

void SmallPowerupIconScript::FinishedIncrement() {
    SetIncrementing(false);
}

void SmallPowerupIconScript::ShowCount(const std::string& text) {
    for (engine::Text* label : {PowerupCountText.Get(), PowerupCountTextOutline.Get()}) {
        if (label != nullptr) {
            label->text = text;
        }
    }
}

void SmallPowerupIconScript::SetIncrementing(bool incrementing) {
    if (engine::Animator* animation = PowerupIconAnimation.Get()) {
        animation->SetBool(kIncrementBool, incrementing);
    }
}

void SmallPowerupIconScript::Describe(engine::TypeBuilder<SmallPowerupIconScript>& type) {
    type.Base<ISmallPowerupIconScript>()
        .Field("PowerupSprite", &SmallPowerupIconScript::PowerupSprite, engine::Required)
        .Field("PowerupCountText", &SmallPowerupIconScript::PowerupCountText, engine::Required)
        .Field("PowerupCountTextOutline", &SmallPowerupIconScript::PowerupCountTextOutline, engine::Required)
        .Field("PowerupIconAnimation", &SmallPowerupIconScript::PowerupIconAnimation)
        .Operation("FinishedIncrement", &SmallPowerupIconScript::FinishedIncrement);
}
