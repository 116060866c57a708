/*
 * Drives the floating text and status effects of one car. A heal goes through AddHealth: it opens
 * a new text by way of ShowText, WriteTexts and RaiseText, or, while a text is up, adds to the
 * running sum in lastHealAmount and rewrites the layers. Whether a text is up is read from the
 * scene, not from a flag, so switching the text root off is enough to end it. Initialize must run
 * first, since it stores the owner and clears what an earlier use left on.
 */
#include "combat/cars/PlayerEffects.h"

#include <string>

#include "combat/cars/NewCarClass.h"
#include "combat/scene/AudioManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"

namespace {

// These helpers skip an empty reference, so a car whose effect holder lacks some of the parts
// still works with the rest.
void SwitchOff(const engine::Ref<engine::SceneObject>& object) {
    if (engine::SceneObject* live = object.Get()) {
        live->SetActive(false);
    }
}

template <class T>
void SwitchOffObjectOf(const engine::Ref<T>& component) {
    if (T* live = component.Get()) {
        live->Owner().SetActive(false);
    }
}

void StopWithChildren(const engine::Ref<engine::ParticleSystem>& particles) {
    if (engine::ParticleSystem* live = particles.Get()) {
        live->Stop(true);
    }
}

std::string HealText(int amount) {
    return "+" + std::to_string(amount);
}

}  // namespace

// The owner is stored first because AddHealth plays its sound on the owner's audio source. The sum
// in lastHealAmount needs no reset here: with the text root off, the next RaiseText sets it to 0.
void PlayerEffects::Initialize(NewCarClass& owner) {
    OwnerScript = owner;
    SwitchOffObjectOf(TextEffect);
    SwitchOffObjectOf(WarningSprite);
    for (const engine::Ref<engine::ParticleSystem>* particles :
         {&HealingEffect, &BurnEffect, &ParalysisEffect, &DamageUpEffect}) {
        StopWithChildren(*particles);
    }
    for (const engine::Ref<engine::SceneObject>* object :
         {&LevelUpEffect, &ShieldEffect, &InvincibilityEffect, &ChargingUpEffect,
          &PreExplosionChargingEffect}) {
        SwitchOff(*object);
    }
}

void PlayerEffects::AddHealth(float amount) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayInGameSFXOneShot(AudioType::Heal, OwnerScript ? OwnerScript->vehicleAudio.Get() : nullptr);
    }
    // Rounding up makes even a heal of 0.2 show as "+1". Each heal is rounded before it is summed:
    // 12.3 and then 4.5 show "+13" and then "+18", not "+17".
    const int healed = engine::CeilToInt(amount);
    if (TextShowing()) {
        UpdateHealingTextWhileActive(static_cast<float>(healed));
        return;
    }
    ShowText(HealText(healed), GradientName::Heal);
    // Must follow ShowText, because RaiseText sets the sum to 0 when it brings up a hidden text.
    lastHealAmount = healed;
    if (engine::ParticleSystem* particles = HealingEffect.Get()) {
        particles->Play(true);
    }
}

// The sum is kept, so that every heal merged into the text shows.
void PlayerEffects::UpdateHealingTextWhileActive(float amount) {
    // AddHealth passes a whole number, which this rounding leaves as it is; a direct caller may
    // pass a fraction. The gradient and the running animation are left alone.
    lastHealAmount += engine::CeilToInt(amount);
    for (const engine::Ref<engine::Text>& layer : Texts) {
        if (engine::Text* text = layer.Get()) {
            text->text = HealText(lastHealAmount);
        }
    }
}

void PlayerEffects::ShowText(const std::string& text, GradientName gradient) {
    SwitchOffObjectOf(Sprite);
    WriteTexts(text, gradient);
    // A text already up gets the new words but not a fresh start, so it disappears when the
    // running animation ends.
    if (!TextShowing()) {
        RaiseText();
    }
}

void PlayerEffects::ShowSpriteText(const std::string& text, const std::string& sprite,
                                   GradientName gradient) {
    if (engine::Image* icon = Sprite.Get()) {
        // ShowText switches the icon's object off, so it has to be switched on again here.
        icon->Owner().SetActive(true);
        icon->sprite = sprite;
    }
    WriteTexts(text, gradient);
    RaiseText();
}

void PlayerEffects::LevelUp() {
    ShowText("LEVEL<br>UP", GradientName::LevelUp);
    if (engine::SceneObject* effect = LevelUpEffect.Get()) {
        // Nothing in LevelUp ends the effect; Initialize switches it off at the next reset.
        effect->SetActive(true);
    }
}

void PlayerEffects::FinishWarningAnimation() {
    if (engine::Animator* warning = WarningSprite.Get()) {
        warning->SetBool("Shoot", true);
    }
}

bool PlayerEffects::TextShowing() const {
    // Asks for the state in the hierarchy, so a text whose parent is switched off also counts as
    // hidden.
    return TextEffect && TextEffect->Owner().ActiveInHierarchy();
}

void PlayerEffects::WriteTexts(const std::string& text, GradientName gradient) {
    const GradientTheme* theme = nullptr;
    for (const GradientTheme& candidate : GradientList) {
        if (candidate.Name == gradient) {
            theme = &candidate;
            break;
        }
    }
    // A missing theme costs only the colour: the words are still written, in the gradient the
    // layers had before.
    if (theme == nullptr) {
        engine::Log::Error("[PlayerEffects]::ShowText : no gradient theme for the text '" + text + "'", this);
    }
    for (const engine::Ref<engine::Text>& layer : Texts) {
        if (engine::Text* shown = layer.Get()) {
            shown->text = text;
            if (theme != nullptr) {
                shown->colorGradient = theme->Gradient;
            }
        }
    }
}

void PlayerEffects::RaiseText() {
    engine::Animator* animation = TextEffect.Get();
    if (animation == nullptr) {
        return;
    }
    // The text animation hides the root when it ends; a text raised after that sums its heals anew.
    if (!TextShowing()) {
        lastHealAmount = 0;
    }
    // Switching on has to wait until after the check above; done earlier, TextShowing would report
    // true and the old sum would carry over into the new text.
    animation->Owner().SetActive(true);
    animation->SetTrigger("Show");
}

void PlayerEffects::GradientTheme::Describe(engine::TypeBuilder<PlayerEffects::GradientTheme>& type) {
    type.Field("Name", &PlayerEffects::GradientTheme::Name)
        .Field("Gradient", &PlayerEffects::GradientTheme::Gradient);
}

// OwnerScript is not registered here, since Initialize sets it at run time.
void PlayerEffects::Describe(engine::TypeBuilder<PlayerEffects>& type) {
    type.Field("TextEffect", &PlayerEffects::TextEffect)
        .Field("WarningSprite", &PlayerEffects::WarningSprite)
        .Field("Texts", &PlayerEffects::Texts)
        .Field("Sprite", &PlayerEffects::Sprite)
        .Field("GradientList", &PlayerEffects::GradientList)
        .Field("HealingEffect", &PlayerEffects::HealingEffect)
        .Field("BurnEffect", &PlayerEffects::BurnEffect)
        .Field("ParalysisEffect", &PlayerEffects::ParalysisEffect)
        .Field("DamageUpEffect", &PlayerEffects::DamageUpEffect)
        .Field("LevelUpEffect", &PlayerEffects::LevelUpEffect)
        .Field("ShieldEffect", &PlayerEffects::ShieldEffect)
        .Field("InvincibilityEffect", &PlayerEffects::InvincibilityEffect)
        .Field("ChargingUpEffect", &PlayerEffects::ChargingUpEffect)
        .Field("PreExplosionChargingEffect", &PlayerEffects::PreExplosionChargingEffect)
        .Field("lastHealAmount", &PlayerEffects::lastHealAmount);
}
