#pragma once
// The effect holder every car carries on a child object: a floating text above the car in a colour
// gradient with an optional icon, an enemy's shot warning, four particle systems (healing, burning,
// paralysis, damage boost) and five effect objects (level-up, shield, invincibility, charge-up and
// the charge-up before a death explosion). The car resets it each time it is switched on; the car,
// its statuses, its armour and several enemy and power-up behaviours switch its parts on and off.

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

class NewCarClass;

class PlayerEffects : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PlayerEffects>& type);

    enum class GradientName { Heal = 0, LevelUp = 1, Coins = 2 };
    friend constexpr auto NamesOf(GradientName) {
        return engine::EnumNames<GradientName>({{GradientName::Heal, "Heal"},
                                                {GradientName::LevelUp, "LevelUp"},
                                                {GradientName::Coins, "Coins"}});
    }

    struct GradientTheme {
        static void Describe(engine::TypeBuilder<GradientTheme>& type);

        GradientName Name = GradientName::Heal;
        engine::VertexGradient Gradient;
    };

    engine::Ref<engine::Animator> TextEffect;      // trigger "Show"; its object is the text's root
    engine::Ref<engine::Animator> WarningSprite;   // bool "Shoot"
    std::vector<engine::Ref<engine::Text>> Texts;  // the text's layers, all given the same text
    engine::Ref<engine::Image> Sprite;             // the icon shown with some texts
    std::vector<GradientTheme> GradientList;
    engine::Ref<engine::ParticleSystem> HealingEffect;
    engine::Ref<engine::ParticleSystem> BurnEffect;
    engine::Ref<engine::ParticleSystem> ParalysisEffect;
    engine::Ref<engine::ParticleSystem> DamageUpEffect;
    engine::Ref<engine::SceneObject> LevelUpEffect;
    engine::Ref<engine::SceneObject> ShieldEffect;
    engine::Ref<engine::SceneObject> InvincibilityEffect;
    engine::Ref<engine::SceneObject> ChargingUpEffect;
    engine::Ref<engine::SceneObject> PreExplosionChargingEffect;
    engine::Ref<NewCarClass> OwnerScript;
    int lastHealAmount = 0;  // the heals shown in the text that is up, summed

    // Everything off and stopped, for `owner`.
    void Initialize(NewCarClass& owner);
    // A player car's heal: a "+n" text with particles, or the sum of the heals while the text is up.
    void AddHealth(float amount);
    void UpdateHealingTextWhileActive(float amount);
    // Shows `text` in the gradient, without the icon; a text already up is replaced in place.
    void ShowText(const std::string& text, GradientName gradient);
    // Shows `text` with the icon `sprite` and always starts the text's animation again.
    void ShowSpriteText(const std::string& text, const std::string& sprite, GradientName gradient);
    void LevelUp();
    void FinishWarningAnimation();

private:
    bool TextShowing() const;
    void WriteTexts(const std::string& text, GradientName gradient);
    // Switches the text root on and starts its animation; a text that was hidden starts a new sum.
    void RaiseText();
};
