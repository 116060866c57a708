/*
 * Checks how a car's PlayerEffects shows heal sums, texts, icons and particles. The fixture takes
 * the component from the scene's car; the tests call it directly and then read the text layers,
 * gradient, animation trigger and particle state. Much depends on whether a text is still up: a
 * heal then joins it, and a plain text replaces it without a new animation. Ticks in between let
 * the animation take its trigger.
 */
#include <gtest/gtest.h>

#include <string>

#include "combat/cars/NewPlayerCar.h"
#include "combat/cars/PlayerEffects.h"
#include "combat/tests/CarScene.h"

namespace combat::testing {
namespace {

class PlayerEffectsTest : public CarSceneTest {
protected:
    // Without content there is no car to ask, so effects_ stays null; the test bodies use it
    // unchecked.
    PlayerEffectsTest() {
        if (content_ != nullptr) {
            effects_ = Car().PlayerEffects.Get();
        }
    }

    const std::string& Shown() const { return effects_->Texts.front()->text; }
    const engine::VertexGradient& ShownGradient() const { return effects_->Texts.back()->colorGradient; }
    const engine::VertexGradient& Theme(PlayerEffects::GradientName name) const {
        return effects_->GradientList[static_cast<std::size_t>(name)].Gradient;
    }
    bool TextUp() const { return effects_->TextEffect->Owner().ActiveSelf(); }

    PlayerEffects* effects_ = nullptr;
};

TEST_F(PlayerEffectsTest, HealsWhileTheTextIsUpAddUpAndAHiddenTextStartsTheSumAgain) {
    effects_->AddHealth(10.0f);
    EXPECT_TRUE(TextUp());
    EXPECT_EQ(Shown(), "+10");
    EXPECT_EQ(effects_->Texts.back()->text, "+10") << "every layer";
    EXPECT_EQ(ShownGradient(), Theme(PlayerEffects::GradientName::Heal));
    EXPECT_TRUE(effects_->HealingEffect->IsPlaying());
    engine_->Tick();
    // Clears the first heal's particles, so that a playing effect further down could come only
    // from a merged heal.
    effects_->HealingEffect->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);

    // 20.2 counts as 21, so the sum is 10 + 21 = 31; rounding to the nearest whole number would
    // show 30.
    effects_->AddHealth(20.2f);
    EXPECT_EQ(Shown(), "+31") << "the running sum, 10 and 21";
    effects_->AddHealth(4.0f);
    EXPECT_EQ(Shown(), "+35");
    EXPECT_FALSE(effects_->HealingEffect->IsPlaying()) << "a merged heal plays no particles";

    RunFor(1.05);
    ASSERT_FALSE(TextUp()) << "the text's animation hid it";
    effects_->AddHealth(7.0f);
    EXPECT_EQ(Shown(), "+7");
    effects_->AddHealth(3.0f);
    EXPECT_EQ(Shown(), "+10");
}

TEST_F(PlayerEffectsTest, AHealDuringAnotherTextRewritesItInItsOwnGradient) {
    effects_->ShowSpriteText("DMG+", "Icons/Damage", PlayerEffects::GradientName::Coins);
    EXPECT_TRUE(effects_->Sprite->Owner().ActiveSelf());
    EXPECT_EQ(effects_->Sprite->sprite, "Icons/Damage");
    EXPECT_EQ(Shown(), "DMG+");
    engine_->Tick();

    // The text on show was no heal, so the sum starts at 5, yet its gradient stays and no
    // particles start.
    effects_->AddHealth(5.0f);
    EXPECT_EQ(Shown(), "+5");
    EXPECT_EQ(ShownGradient(), Theme(PlayerEffects::GradientName::Coins));
    EXPECT_FALSE(effects_->HealingEffect->IsPlaying());
}

TEST_F(PlayerEffectsTest, ATextShownWhileOneIsUpReplacesItWithoutRestartingTheAnimation) {
    effects_->ShowText("First", PlayerEffects::GradientName::Heal);
    engine_->Tick();
    EXPECT_FALSE(effects_->TextEffect->IsTriggerSet("Show")) << "taken by the animation";
    effects_->ShowText("LEVEL<br>UP", PlayerEffects::GradientName::LevelUp);
    EXPECT_EQ(Shown(), "LEVEL<br>UP");
    EXPECT_EQ(ShownGradient(), Theme(PlayerEffects::GradientName::LevelUp));
    // The tick above used up the first trigger, so an unset one here means the second text asked
    // for no new animation.
    EXPECT_FALSE(effects_->TextEffect->IsTriggerSet("Show"));
    EXPECT_FALSE(effects_->Sprite->Owner().ActiveSelf());

    effects_->ShowSpriteText("DMG+", "Icons/Damage", PlayerEffects::GradientName::Coins);
    EXPECT_TRUE(effects_->TextEffect->IsTriggerSet("Show")) << "a text with an icon always starts again";
}

TEST_F(PlayerEffectsTest, SwitchingTheCarOnResetsEveryEffect) {
    effects_->LevelUp();
    effects_->ShieldEffect->SetActive(true);
    effects_->BurnEffect->Play(true);
    effects_->WarningSprite->Owner().SetActive(true);
    // The reset comes from switching OwnerScript's object, so the effects are started before the
    // switch and read after it.
    SceneObject& body = effects_->OwnerScript->Owner();

    body.SetActive(false);
    body.SetActive(true);

    EXPECT_TRUE(effects_->Owner().ActiveSelf());
    EXPECT_FALSE(TextUp());
    EXPECT_FALSE(effects_->WarningSprite->Owner().ActiveSelf());
    EXPECT_FALSE(effects_->LevelUpEffect->ActiveSelf());
    EXPECT_FALSE(effects_->ShieldEffect->ActiveSelf());
    EXPECT_FALSE(effects_->BurnEffect->IsPlaying());
}

}  // namespace
}  // namespace combat::testing
