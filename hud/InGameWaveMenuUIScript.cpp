/*
 * Draws the wave mode's progress bars and steers the animations around its waves, reading the
 * stage and the wave rules afresh on each call. InitializeWaveUI must run first: it builds one
 * hidden bar per round, and the later methods use the round number as index into that list.
 * ShowRoundBar then reveals a bar, GlowWaveBar marks the coming wave and calls it when its fade
 * ends, and ShakeWaveBar shows the progress. A win runs from ShowWinGameAnimation through
 * CheckIfLevelUnlocked to the unlock animation, or straight to the game over when there is nothing
 * to unlock.
 */
#include "hud/InGameWaveMenuUIScript.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "common/StringExtension.h"
#include "engine/anim/Tween.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/WidgetTweens.h"
#include "hud/AnimationCurves.h"
#include "hud/InGameControlsUIScript.h"
#include "hud/UIManager.h"
#include "interfaces/hud/IUIManager.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/IWaveManager.h"
#include "interfaces/modes/StageScriptable.h"
#include "interfaces/profile/IGameStatics.h"
#include "interfaces/profile/IStageRecords.h"

namespace {

// Null outside a match, so callers check it before they read rounds or titles.
const StageScriptable* CurrentStage() {
    const IGameManager* match = IGameManager::Instance();
    return match != nullptr ? match->CurrentStage() : nullptr;
}

// The waves of the wave mode's current round; 0 without a stage or past its rounds.
int WavesInCurrentRound() {
    const StageScriptable* stage = CurrentStage();
    const IWaveManager* waves = IWaveManager::OfMatch();
    if (stage == nullptr || waves == nullptr || waves->roundNumber < 0 ||
        static_cast<std::size_t>(waves->roundNumber) >= stage->StageRounds.size()) {
        return 0;
    }
    return static_cast<int>(stage->StageRounds[static_cast<std::size_t>(waves->roundNumber)].waves.size());
}

// Shows the object afresh, which plays its animation from the start; false when there is none.
bool Play(engine::SceneObject* animation) {
    if (animation == nullptr) {
        return false;
    }
    // Switched off first because an object still active from an earlier play would not start again
    // by being switched on.
    animation->SetActive(false);
    animation->SetActive(true);
    return true;
}

// The first title is the English text and the second the Arabic; a missing one becomes empty, so
// no earlier title stays on screen.
void ShowTitle(LocalisedText& name, const StageScriptable& stage) {
    name.SetTexts(stage.Title.empty() ? std::string() : stage.Title[0],
                  stage.Title.size() > 1 ? stage.Title[1] : std::string());
}

void SetAlpha(engine::Image* image, float alpha) {
    if (image != nullptr) {
        image->color.a = alpha;
    }
}

}  // namespace

// False means that there is no animation to wait for. The number is written before the play
// starts, so the animation opens with the right one.
bool InGameWaveMenuUIScript::ShowFirstWaveAnimation() {
    const IWaveManager* waves = IWaveManager::OfMatch();
    if (FirstWaveNumberHolder && waves != nullptr) {
        // The counter starts at 0 and the label at 1: with 12 waves, 0 shows "1" and 12 still
        // shows "12". The inner max keeps the upper bound from falling below 0, which std::clamp
        // requires.
        FirstWaveNumberHolder->text = std::to_string(
            std::clamp(waves->actualCurrentWaveNumber + 1, 0, std::max(waves->totalWaveCount, 0)));
    }
    return Play(FirstWaveAnimation.Get());
}

void InGameWaveMenuUIScript::ShowTransitionBetweenWavesAnimation() {
    Play(TransitionWaveAnimation.Get());
}

void InGameWaveMenuUIScript::GlowWaveBar() {
    const IWaveManager* waves = IWaveManager::OfMatch();
    // At least 1, so that a missing stage or an empty round does not divide the width by zero.
    const int count = std::max(WavesInCurrentRound(), 1);
    const float width = mainHolder ? mainHolder->Size().x : 0.0f;
    const float part = width / static_cast<float>(count);
    if (CutWaveBarGlowMask) {
        const int wave = waves != nullptr ? waves->currentWaveNumber : 0;
        CutWaveBarGlowMask->sizeDelta = {part, 50.0f};
        // Each wave lies one part further left. With a width of 400 and 4 waves a part is 100, so
        // wave 0 sits at -200 and wave 1 at -(100 + 200) = -300.
        CutWaveBarGlowMask->anchoredPosition = {-(part * static_cast<float>(wave) + width / 2.0f), 0.0f};
    }
    if (mainHolder) {
        // InitializeWaveUI and ResetInitialWaveAnimations leave the holder hidden; this is where
        // the bars come into view.
        mainHolder->Owner().SetActive(true);
    }
    if (WaveBarGlowMask) {
        // Done after 1 s, well before the marked part's fade, which ends at 0.75 + 1.25 = 2 s and
        // brings the wave.
        engine::WidgetTweens::Fade(*WaveBarGlowMask, 0.0f, 0.5f).SetDelay(0.5f);
    }
    // Captures nothing and looks both managers up when it runs, since the match may have ended
    // during the fade. The controls are revealed before the wave is called.
    const auto callWave = [] {
        if (UIManager* ui = UIManager::OfMatch()) {
            ui->RevealShootAndDriveControls();
        }
        if (IWaveManager* rules = IWaveManager::OfMatch()) {
            rules->CallWave();
        }
    };
    if (CutWaveBarGlowMaskFill) {
        engine::WidgetTweens::Fade(*CutWaveBarGlowMaskFill, 0.0f, 1.25f).SetDelay(0.75f).OnComplete(callWave);
    } else {
        // With no image to fade there is no completion to wait for, so the wave is called at once;
        // otherwise it would not come from here at all.
        callWave();
    }
}

void InGameWaveMenuUIScript::FadeWaveVignette() {
    if (WaveVignette) {
        engine::WidgetTweens::Fade(*WaveVignette, 0.0f, 0.5f);
    }
}

// Restores the alphas that the fades bring to 0. Without this a second GlowWaveBar would fade
// images that are already clear, and the vignette would stay gone.
void InGameWaveMenuUIScript::ResetInitialWaveAnimations() {
    SetAlpha(WaveVignette.Get(), 0.5f);
    SetAlpha(WaveBarGlowMask.Get(), 1.0f);
    SetAlpha(CutWaveBarGlowMaskFill.Get(), 1.0f);
    if (mainHolder) {
        mainHolder->Owner().SetActive(false);
    }
}

void InGameWaveMenuUIScript::ShakeWaveBar() {
    const IWaveManager* waves = IWaveManager::OfMatch();
    if (waves == nullptr) {
        return;
    }
    // Wave 0 of a later round means that the round before has just been finished, so that round's
    // bar is filled whole. Round 2, wave 0 fills bar 1 to 1.0; round 2, wave 3 of 4 fills bar 2 to
    // 0.75.
    const bool roundBegun = waves->currentWaveNumber == 0 && waves->roundNumber >= 1;
    const int index = roundBegun ? waves->roundNumber - 1 : waves->roundNumber;
    const float fill = roundBegun ? 1.0f
                                  : static_cast<float>(waves->currentWaveNumber) /
                                        static_cast<float>(std::max(WavesInCurrentRound(), 1));
    // The round may have no bar, for instance when RoundUIInit found no stage; the fill is then
    // left out and the holder still shakes.
    if (index >= 0 && static_cast<std::size_t>(index) < roundUIBars.size() &&
        roundUIBars[static_cast<std::size_t>(index)]) {
        engine::WidgetTweens::Fill(*roundUIBars[static_cast<std::size_t>(index)]->FillImage, fill, 0.3f);
    }
    if (mainHolder) {
        engine::Tweens::ShakeScale(mainHolder->Owner(), 0.3f, engine::Vec3{0.15f}, 3, 75.0f, true);
    }
}

void InGameWaveMenuUIScript::AnimateBossHealthBar() {
    const UIManager* root = UIManager::OfMatch();
    const InGameControlsUIScript* controls = root != nullptr ? root->ControlsPanel() : nullptr;
    if (!mainHolder || controls == nullptr || !controls->gameCanvas) {
        return;
    }
    // Only x changes, the height is kept: on a canvas 1920 wide the holder ends at x = -960.
    const engine::Vec2 target{-controls->gameCanvas->Size().x / 2.0f, mainHolder->anchoredPosition.y};
    engine::WidgetTweens::AnchorMove(*mainHolder, target, 0.75f).SetEase(AnimationCurves::ACCELERATE_EASE());
}

// True means that the animation exists, not that it has begun: with a vignette it starts only when
// the 0.5 s fade is over.
bool InGameWaveMenuUIScript::ShowWinGameAnimation() {
    if (!WinGameAnimation) {
        return false;
    }
    const IWaveManager* waves = IWaveManager::OfMatch();
    if (BossDefeatedWaveNumber && waves != nullptr) {
        BossDefeatedWaveNumber->text = std::to_string(
            std::clamp(waves->actualCurrentWaveNumber + 1, 0, std::max(waves->totalWaveCount, 0)));
    }
    if (const StageScriptable* stage = CurrentStage(); stage != nullptr && CurrentLevelName) {
        ShowTitle(*CurrentLevelName, *stage);
    }
    // Holds its own reference to the animation instead of this object, as it may run only after
    // the fade.
    const auto play = [animation = WinGameAnimation] { Play(animation.Get()); };
    if (WaveVignette) {
        engine::WidgetTweens::Fade(*WaveVignette, 0.25f, 0.5f).OnComplete(play);
    } else {
        play();
    }
    return true;
}

void InGameWaveMenuUIScript::CheckIfLevelUnlocked() {
    const StageScriptable* stage = CurrentStage();
    IStageRecords* records = IStageRecords::Instance();
    // An empty ID means that the stage unlocks nothing. Without records the target counts as still
    // locked, so the unlock is shown but not stored.
    if (stage == nullptr || stage->StageIDToUnlock.empty() ||
        (records != nullptr && records->IsStageUnlocked(stage->StageIDToUnlock))) {
        SkipLevelUnlockAnimation();
        return;
    }
    const StageScriptable* unlocked = nullptr;
    if (const IGameStatics* statics = IGameStatics::Instance()) {
        for (const auto& candidate : statics->StageScriptables) {
            if (candidate && candidate->ID == stage->StageIDToUnlock) {
                unlocked = candidate.Get();
                break;
            }
        }
    }
    // A wrong ID in the stage data must not strand the player on the win screen, so it is logged
    // and the win goes on to the game over.
    if (unlocked == nullptr) {
        engine::Log::Error("No stage has the ID " + stage->StageIDToUnlock + " that stage " + stage->ID +
                               " unlocks; nothing is unlocked",
                           this);
        SkipLevelUnlockAnimation();
        return;
    }
    // The flag and the records are set before the animation starts, so the unlock does not depend
    // on the animation reaching its end.
    if (IWaveManager* waves = IWaveManager::OfMatch()) {
        waves->UnlockedLevel = true;
    }
    if (records != nullptr) {
        records->UnlockStage(unlocked->ID);
        records->SetSelectedStageID(unlocked->ID);
    }
    ShowLevelUnlockAnimation(*unlocked);
}

void InGameWaveMenuUIScript::ShowLevelUnlockAnimation(const StageScriptable& unlocked) {
    if (UnlockedLevelName) {
        ShowTitle(*UnlockedLevelName, unlocked);
    }
    if (UnlockedLevelSprite) {
        UnlockedLevelSprite->sprite = unlocked.StageSprite;
    }
    // The animation's end normally leads to the game over; without an animation that step has to
    // be taken here.
    if (!Play(UnlockLevelAnimation.Get())) {
        SkipLevelUnlockAnimation();
    }
}

// Reports the win at once, without waiting for the vignette's fade. Outside a match only the fade
// happens.
void InGameWaveMenuUIScript::SkipLevelUnlockAnimation() {
    FadeWaveVignette();
    const IGameManager* match = IGameManager::Instance();
    if (IGameModeManager* mode = match != nullptr ? match->GameModeManager.Get() : nullptr) {
        mode->CallGameOver(true);
    }
}

// Leaves the bars and the count-down hidden until GlowWaveBar and ShowFirstWaveAnimation show
// them.
void InGameWaveMenuUIScript::InitializeWaveUI() {
    RoundUIInit();
    if (mainHolder) {
        mainHolder->Owner().SetActive(false);
    }
    if (FirstWaveAnimation) {
        FirstWaveAnimation->SetActive(false);
    }
}

// Appends to roundUIBars without clearing it, so run it once per object: a second run would add
// bars that no round number reaches.
void InGameWaveMenuUIScript::RoundUIInit() {
    const StageScriptable* stage = CurrentStage();
    if (stage == nullptr) {
        return;
    }
    for (std::size_t round = 0; round < stage->StageRounds.size(); ++round) {
        engine::SceneObject* made = engine::Instantiate(roundUIPrefab, roundBarParentTransform.Get());
        WaveBarScript* bar = made != nullptr ? made->GetComponent<WaveBarScript>() : nullptr;
        // All bars come from the same template, so the next would fail as well. Stopping also
        // keeps each bar's index equal to its round.
        if (bar == nullptr) {
            engine::Log::Error("The round bar template has no WaveBarScript", this);
            return;
        }
        roundUIBars.emplace_back(bar);
        // The template must have its fill, shadow and divider holder set; they are used here
        // unchecked.
        bar->FillImage->SetFillAmount(0.0f);
        bar->FillImage->color = stage->StageRounds[round].roundColor;
        bar->ShadowImage->color = stage->StageRounds[round].roundShadowColor;
        CreateDividers(*bar->DividerHolder, static_cast<int>(round));
        // Each bar waits hidden until ShowRoundBar reaches its round.
        made->SetActive(false);
    }
}

void InGameWaveMenuUIScript::CreateDividers(engine::SceneObject& divParent, int roundNum) {
    const StageScriptable* stage = CurrentStage();
    if (stage == nullptr || roundNum < 0 || static_cast<std::size_t>(roundNum) >= stage->StageRounds.size()) {
        return;
    }
    const int waves = static_cast<int>(stage->StageRounds[static_cast<std::size_t>(roundNum)].waves.size());
    const float width = mainHolder ? mainHolder->Size().x : 0.0f;
    // Starts at 1 because only the inner borders get a divider: a width of 400 with 4 waves puts
    // them at 100, 0 and -100, and a single wave gets none.
    for (int k = 1; k < waves; ++k) {
        engine::SceneObject* divider = engine::Instantiate(dividerUIPrefab, &divParent);
        if (auto* rect = divider != nullptr ? divider->GetComponent<engine::RectTransform>() : nullptr) {
            rect->anchoredPosition = {
                width / 2.0f - static_cast<float>(k) * width / static_cast<float>(waves), 0.0f};
        }
        if (divider != nullptr) {
            divider->SetActive(true);
        }
    }
}

void InGameWaveMenuUIScript::ShowRoundBar(int roundNumber) {
    // Gives null for an index outside the list, so round 0, whose predecessor would be -1, needs
    // no special case.
    const auto bar = [this](int index) -> WaveBarScript* {
        const bool inList = index >= 0 && static_cast<std::size_t>(index) < roundUIBars.size();
        return inList ? roundUIBars[static_cast<std::size_t>(index)].Get() : nullptr;
    };
    // The finished bar itself stays visible; only its dividers go, so that they do not mix with
    // the new round's.
    if (WaveBarScript* previous = bar(roundNumber - 1); previous != nullptr && previous->DividerHolder) {
        previous->DividerHolder->SetActive(false);
    }
    if (WaveBarScript* current = bar(roundNumber)) {
        current->Owner().SetActive(true);
    }
}

void InGameWaveMenuUIScript::UpdateRoundText(int currentRound, int totalRounds) {
    if (!RoundText) {
        return;
    }
    // Rounds count from 0 inside and from 1 on screen: 2 of 5 reads "Round: 3/5".
    const std::string round = std::to_string(currentRound + 1);
    const std::string total = std::to_string(totalRounds);
    RoundText->SetTexts("Round: " + round + "/" + total,
                        Brackwyn::Common::StringExtension::FixRtlLetters(" جولة: " + total + "\\" + round));
}

// roundUIBars is not listed here; RoundUIInit fills it at run time.
void InGameWaveMenuUIScript::Describe(engine::TypeBuilder<InGameWaveMenuUIScript>& type) {
    type.Base<IInGameWaveMenuUIScript>()
        .Field("roundBarParentTransform", &InGameWaveMenuUIScript::roundBarParentTransform)
        .Field("RoundText", &InGameWaveMenuUIScript::RoundText)
        .Field("mainHolder", &InGameWaveMenuUIScript::mainHolder)
        .Field("FirstWaveNumberHolder", &InGameWaveMenuUIScript::FirstWaveNumberHolder)
        .Field("CutWaveBarGlowMask", &InGameWaveMenuUIScript::CutWaveBarGlowMask)
        .Field("WaveBarGlowMask", &InGameWaveMenuUIScript::WaveBarGlowMask)
        .Field("CutWaveBarGlowMaskFill", &InGameWaveMenuUIScript::CutWaveBarGlowMaskFill)
        .Field("WaveVignette", &InGameWaveMenuUIScript::WaveVignette)
        .Field("FirstWaveAnimation", &InGameWaveMenuUIScript::FirstWaveAnimation)
        .Field("TransitionWaveAnimation", &InGameWaveMenuUIScript::TransitionWaveAnimation)
        .Field("GreenArrowAnimation", &InGameWaveMenuUIScript::GreenArrowAnimation)
        .Field("GainedExtraLifeSpriteAnimation", &InGameWaveMenuUIScript::GainedExtraLifeSpriteAnimation)
        .Field("WinGameAnimation", &InGameWaveMenuUIScript::WinGameAnimation)
        .Field("UnlockLevelAnimation", &InGameWaveMenuUIScript::UnlockLevelAnimation)
        .Field("BossDefeatedWaveNumber", &InGameWaveMenuUIScript::BossDefeatedWaveNumber)
        .Field("CurrentLevelName", &InGameWaveMenuUIScript::CurrentLevelName)
        .Field("UnlockedLevelName", &InGameWaveMenuUIScript::UnlockedLevelName)
        .Field("UnlockedLevelSprite", &InGameWaveMenuUIScript::UnlockedLevelSprite)
        .Field("roundUIPrefab", &InGameWaveMenuUIScript::roundUIPrefab)
        .Field("dividerUIPrefab", &InGameWaveMenuUIScript::dividerUIPrefab);
}
