/*
 * Books a finished wave run, then plays back what it booked. InitializeGameOverScreen takes the
 * level system to its final state and leaves LevelRewardList, LevelAmount and totalLevelReward
 * behind; the two sequences and the skip read these and pay nothing themselves. The reveal walks
 * the entry list and then starts the level tally, which waits at each level for two flags that the
 * animation's events clear. SkipGameOverScreen stops the sequences and writes the end values
 * straight into the bar, the texts and the entries.
 */
#include "hud/PVEGameOverScript.h"

#include <cmath>
#include <tuple>
#include <utility>

#include "combat/scene/AudioManager.h"
#include "engine/anim/Tween.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/WidgetTweens.h"
#include "hud/UIManager.h"
#include "interfaces/modes/IDropStats.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/IWaveManager.h"
#include "interfaces/modes/StageScriptable.h"
#include "interfaces/profile/IGameStatics.h"
#include "interfaces/profile/IStageRecords.h"

namespace {

constexpr float kRevealStep = 0.2f;        // game seconds between two entries' reveals
constexpr float kLevelTallyDelay = 0.25f;  // real seconds after the reveal
constexpr float kLevelFill = 1.0f;         // game seconds of a level's bar fill
constexpr float kFinalFill = 0.5f;
constexpr float kScroll = 0.2f;
constexpr float kNewEntryDelay = 0.25f;
constexpr float kReturnFade = 0.5f;
constexpr int kLoudReveals = 4;  // the first entries' reveals sound
constexpr const char* kLevelSuffix = " Lv.";

IGameManager* Match() {
    return IGameManager::Instance();
}

ILevelingSystem* Levels() {
    IGameManager* match = Match();
    return match != nullptr ? match->LevelSystem.Get() : nullptr;
}

const UIManager* Root() {
    return UIManager::OfMatch();
}

// Takes a pointer to member so that callers name the sprite without testing for the root
// themselves; without a root the result is an empty string.
std::string Icon(std::string UIManager::*sprite) {
    const UIManager* root = Root();
    return root != nullptr ? root->*sprite : std::string();
}

void Play(AudioType sound) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySfx(sound);
    }
}

// The stage the current one unlocks; null when it unlocks none or no stage has its target.
const StageScriptable* UnlockedStage() {
    const IGameManager* match = Match();
    const StageScriptable* stage = match != nullptr ? match->CurrentStage() : nullptr;
    const IGameStatics* statics = IGameStatics::Instance();
    if (stage == nullptr || statics == nullptr || stage->StageIDToUnlock.empty()) {
        return nullptr;
    }
    // A linear search by ID: empty references are passed over and the first stage that matches
    // wins.
    for (const engine::AssetRef<StageScriptable>& candidate : statics->StageScriptables) {
        if (candidate && candidate->ID == stage->StageIDToUnlock) {
            return candidate.Get();
        }
    }
    return nullptr;
}

// Fills a new entry, when there is one.
template <class... Content>
void Fill(GameOverRewardItemScript* entry, const Content&... content) {
    if (entry != nullptr) {
        entry->FillRewardAndInitialize(content...);
    }
}

}  // namespace

void PVEGameOverScript::ShowGameOver(bool winOrLose) {
    // The reveals and bar fills advance on game time, so a scale of 0, as the pause menu sets it,
    // would hold them at their first step.
    engine::Time::SetTimeScale(1.0f);
    InGameGameOverUIScript::ShowGameOver(winOrLose);
}

// The order matters. The tutorial step may raise localCollectedXP, which the stage records, the
// level bar and the reward list all read afterwards. FinishStage comes last, so the trackers and
// the experience are in before the stage is closed. A missing wave manager or match drops only the
// steps that read it.
void PVEGameOverScript::InitializeGameOverScreen(bool winOrLose) {
    HandleTutorialRelatedThings();
    BindButtons(&PVEGameOverScript::ReturnToMenu);
    IStageRecords* records = IStageRecords::Instance();
    const IWaveManager* waves = IWaveManager::OfMatch();
    const IGameManager* match = Match();
    if (records != nullptr && waves != nullptr) {
        records->AddTracker("Survive_Waves", waves->actualCurrentWaveNumber);
    }
    if (records != nullptr && match != nullptr) {
        // The sign goes first and then the fraction: -1234.7 is recorded as 1234.
        records->AddTracker("Deal_Damage", static_cast<int>(std::fabs(match->localInflictedDamage)));
        records->StageEarnedExperience(match->localCollectedXP);
    }
    InitializeLevelBar();
    InitializeRewardedItems();
    if (gameOverCanvas) {
        gameOverCanvas->Owner().SetActive(true);
    }
    SetBool("StartGameOver", true);
    if (records != nullptr) {
        records->FinishStage(winOrLose);
    }
}

void PVEGameOverScript::HandleTutorialRelatedThings() {
    IStageRecords* records = IStageRecords::Instance();
    if (records == nullptr || records->TutorialComplete()) {
        return;
    }
    IGameManager* match = Match();
    const ILevelingSystem* levels = Levels();
    if (records->TutorialStage() == 0 && match != nullptr && levels != nullptr) {
        const int secondLevel = levels->LevelStartXP(2);
        // Raises the experience but never lowers it: if level 2 starts at 100, a run of 40 becomes
        // 100 and a run of 130 stays 130.
        if (match->localCollectedXP < secondLevel) {
            match->localCollectedXP = secondLevel;
        }
    }
    // Reached at every tutorial stage, not just stage 0, and also when there is no match or level
    // system to top up.
    records->AdvanceTutorialStage();
}

void PVEGameOverScript::InitializeLevelBar() {
    ILevelingSystem* levels = Levels();
    const IGameManager* match = Match();
    if (levels == nullptr || match == nullptr) {
        return;
    }
    // The text and the bar take the level and fill from before the run, since the loop below moves
    // the level system on. The tally later animates away from this starting look.
    SetLevelText(levels->CurrentLevel());
    if (levelBarFill) {
        levelBarFill->SetFillAmount(BarFill());
    }
    IGameStatics* statics = IGameStatics::Instance();
    int remaining = match->localCollectedXP;
    while (remaining > 0) {
        // The experience is fed in pieces that each end exactly on a level boundary. With
        // RequiredXP 100, CurrentXP 60 and 150 remaining, need is 40, so this pass adds 40 and
        // leaves 110 for the next level.
        const int need = levels->RequiredXP() - levels->CurrentXP();
        if (need <= 0) {
            engine::Log::Error("[PVEGameOverScript]::InitializeLevelBar : the next level needs " +
                                   std::to_string(need) + " experience; " + std::to_string(remaining) +
                                   " experience of the run is not levelled here",
                               this);
            break;
        }
        // Strictly less: a remainder equal to need goes on below, completes the level and earns
        // its reward, after which the loop ends with 0 remaining.
        if (remaining < need) {
            levels->AddXP(remaining);
            levels->HasLeveledUp();
            remaining = 0;
            break;
        }
        levels->AddXP(need);
        levels->HasLeveledUp();
        remaining -= need;
        // Read after HasLeveledUp, so the amount is the one the level system reports once this
        // step has been taken.
        const int reward = levels->RewardAmount();
        LevelRewardList.push_back(reward);
        totalLevelReward += reward;
        if (statics != nullptr) {
            statics->AddToLocalWallet(0, reward);
        }
    }
    // Taken from the list's size, so the tally can index LevelRewardList up to LevelAmount, also
    // when the loop stopped early.
    LevelAmount = static_cast<int>(LevelRewardList.size());
}

// Builds the list in display order: experience, unlocked stage, gold, gems, then the picked items.
// Amounts of zero or less get no entry, which is why the tally and the skip must be ready to add a
// gem entry of their own.
void PVEGameOverScript::InitializeRewardedItems() {
    if (!gameOverRewardedItemsList.empty()) {
        engine::Log::Error("[PVEGameOverScript]::InitializeRewardedItems : the reward list held " +
                               std::to_string(gameOverRewardedItemsList.size()) + " entries; cleared",
                           this);
        // The entries' scene objects go before the references to them, or the old rows would stay
        // on screen beside the new ones.
        for (const engine::Ref<GameOverRewardItemScript>& entry : gameOverRewardedItemsList) {
            if (entry) {
                engine::Destroy(entry->Owner());
            }
        }
        gameOverRewardedItemsList.clear();
    }
    const IGameManager* match = Match();
    if (match == nullptr) {
        return;
    }
    if (match->localCollectedXP > 0) {
        Fill(AddEntry(), Icon(&UIManager::XPSprite), match->localCollectedXP, "", "");
    }
    const IWaveManager* waves = IWaveManager::OfMatch();
    // A stage to unlock is not enough: the wave manager must also report that this run unlocked
    // it.
    if (const StageScriptable* unlocked = UnlockedStage();
        unlocked != nullptr && waves != nullptr && waves->UnlockedLevel) {
        Fill(AddEntry(), Icon(&UIManager::LevelUnlockSprite), unlocked->Title);
    }
    if (match->CollectedGold > 0) {
        Fill(AddEntry(), Icon(&UIManager::GoldCurrencySprite), match->CollectedGold, "", "");
    }
    if (match->CollectedGems > 0) {
        Fill(AddEntry(), Icon(&UIManager::GemCurrencySprite), match->CollectedGems, "", "");
    }
    if (const IDropStats* drops = match->StageDrops()) {
        for (const VXH::InventorySlot& slot : drops->PickedItems) {
            if (slot.item != nullptr) {
                // Resources ask for their amount at level 0 and other items at level 1. Slots
                // without an item make no entry.
                const int level = slot.item->Type == ItemType::Resource ? 0 : 1;
                Fill(AddEntry(), *slot.item, slot.ReturnAmount(level), "", "");
            }
        }
    }
}

void PVEGameOverScript::RewardScreenAnimation() {
    // Two reveals at once would walk the same list, and each would start the level tally at its
    // end.
    if (gameOverRewardedItemAnimationRoutine.Running()) {
        engine::Log::Error("[PVEGameOverScript]::RewardScreenAnimation : the reveal still runs", this);
        return;
    }
    gameOverRewardedItemAnimationRoutine = StartSequence(GameOverRewardedItemsAnimationRoutine());
}

engine::Sequence PVEGameOverScript::GameOverRewardedItemsAnimationRoutine() {
    for (std::size_t i = 0; i < gameOverRewardedItemsList.size(); ++i) {
        // Counts positions, not entries shown: indexes 0 to 3 sound, even where the reference is
        // empty.
        if (i < kLoudReveals) {
            Play(AudioType::SmallReward);
        }
        if (GameOverRewardItemScript* entry = gameOverRewardedItemsList[i].Get()) {
            entry->PlayAnimation();
        }
        // The wait follows the last entry too, so five entries take a full second before the level
        // tally is started.
        co_await engine::WaitSeconds(kRevealStep);
    }
    // Tells the skip that no reveal is left to stop.
    showedItems = true;
    AnimateLevel();
}

void PVEGameOverScript::AnimateLevel() {
    if (gameOverLevelBarRoutine.Running()) {
        engine::Log::Error("[PVEGameOverScript]::AnimateLevel : the level tally still runs", this);
        return;
    }
    gameOverLevelBarRoutine = StartSequence(GameOverLevelBarRoutine());
}

// Replays levels that are already booked. Each pass fills the bar, raises the level-up animation,
// waits for its two events, then updates the gem and level entries; a last fill shows the progress
// within the final level.
engine::Sequence PVEGameOverScript::GameOverLevelBarRoutine() {
    co_await engine::WaitRealSeconds(kLevelTallyDelay);
    const ILevelingSystem* levels = Levels();
    const int finalLevel = levels != nullptr ? levels->CurrentLevel() : 0;
    engine::Image* bar = levelBarFill.Get();
    for (int i = 0; i < LevelAmount; ++i) {
        const int reward = LevelRewardList[static_cast<std::size_t>(i)];
        if (levelRewardAmount) {
            levelRewardAmount->text = std::to_string(reward);
        }
        // Both flags go up before ShowLevelUp is set. Raised afterwards, they could overwrite an
        // event that had already cleared them, and the waits below would not end.
        FirstLevelingCheck = SecondLevelingCheck = true;
        if (bar != nullptr) {
            engine::WidgetTweens::Fill(*bar, 1.0f, kLevelFill);
            co_await engine::WaitWhile([bar] { return engine::Tweens::IsTweening(*bar); });
        }
        SetBool("ShowLevelUp", true);
        if (bar != nullptr) {
            // Emptied so that the next fill, for another level or for the final progress, starts
            // from zero.
            bar->SetFillAmount(0.0f);
        }
        co_await engine::WaitWhile([this] { return FirstLevelingCheck; });
        Play(AudioType::ActivateDamageBoost);
        // The level system already stands at the final level, so the shown one is counted back
        // from it. With final level 7 and three levels gained, the passes show 5, 6 and 7.
        SetLevelText(finalLevel + i - LevelAmount + 1);
        co_await engine::WaitWhile([this] { return SecondLevelingCheck; });

        // Handles the gem entry and the level entry alike; only the level entry has a suffix, and
        // that is how a new entry's amount is chosen below.
        for (const auto& [sprite, amount, suffix] :
             {std::tuple{Icon(&UIManager::GemCurrencySprite), reward, std::string()},
              std::tuple{Icon(&UIManager::LevelUpSprite), 1, std::string(kLevelSuffix)}}) {
            // An entry already on screen grows in place without a wait. Gems collected in the run
            // share the icon, so 12 collected gems and a reward of 5 show as 17.
            if (GameOverRewardItemScript* entry = EntryWithIcon(sprite)) {
                entry->AddToAmount(amount);
                continue;
            }
            const engine::Ref<GameOverRewardItemScript> added(AddEntry());
            // A new gem entry starts at this level's reward. A new level entry starts at i + 1,
            // the levels counted so far, which is 1 on the first pass; later passes add 1 each.
            Fill(added.Get(), sprite, suffix.empty() ? amount : i + 1, "", suffix);
            ScrollToEnd();
            co_await engine::WaitSeconds(kNewEntryDelay);
            // Tested again because the entry may have gone during the wait.
            if (added) {
                added->PlayAnimation();
            }
        }
    }
    if (bar != nullptr) {
        // When no level was gained, this is the only fill, and it runs from the bar's look before
        // the run to its look after it.
        engine::WidgetTweens::Fill(*bar, BarFill(), kFinalFill);
        co_await engine::WaitWhile([bar] { return engine::Tweens::IsTweening(*bar); });
    }
    CheckNewRecord();
    FinishedLeveling = true;
}

void PVEGameOverScript::CheckNewRecord() {
    if (HighscoreCheck) {
        SetBool("ShowNewRecord", true);
    }
    // Released with or without a record, so the tally ends with a way out of the screen.
    ReleaseReturnButton(kReturnFade);
}

// Works at whatever point the tally has reached, even before the reveal has begun. Stopping the
// reveal also keeps it from starting the level tally, so the end values have to be written here.
void PVEGameOverScript::SkipGameOverScreen() {
    if (!showedItems) {
        StopSequence(gameOverRewardedItemAnimationRoutine);
        showedItems = true;
    }
    if (!FinishedLeveling) {
        StopSequence(gameOverLevelBarRoutine);
        if (levelBarFill) {
            // The running fill is killed first, as its next step would overwrite the amount set
            // below.
            engine::Tweens::Kill(*levelBarFill);
            levelBarFill->SetFillAmount(BarFill());
        }
        if (const ILevelingSystem* levels = Levels()) {
            SetLevelText(levels->CurrentLevel());
        }
        if (LevelAmount > 0) {
            const IGameManager* match = Match();
            const int gems = totalLevelReward + (match != nullptr ? match->CollectedGems : 0);
            const std::string gemIcon = Icon(&UIManager::GemCurrencySprite);
            // Amounts are set, not added, since the tally may have added some levels already. With
            // 12 gems collected and two rewards of 5, a skip after the first level finds 17 and
            // sets 22. Without a gem entry, a new one shows the level rewards alone.
            SettleEntry(gemIcon, EntryWithIcon(gemIcon) != nullptr ? gems : totalLevelReward, "");
            SettleEntry(Icon(&UIManager::LevelUpSprite), LevelAmount, kLevelSuffix);
        }
    }
    // An entry the stopped sequences had yet to reveal shows too.
    for (const engine::Ref<GameOverRewardItemScript>& entry : gameOverRewardedItemsList) {
        if (entry) {
            entry->PlayAnimation();
        }
    }
    InGameGameOverUIScript::SkipGameOverScreen();
}

void PVEGameOverScript::SettleEntry(const std::string& sprite, int amount, const std::string& suffix) {
    if (GameOverRewardItemScript* entry = EntryWithIcon(sprite)) {
        entry->SetAmount(amount);
        return;
    }
    if (GameOverRewardItemScript* added = AddEntry()) {
        added->FillRewardAndInitialize(sprite, amount, "", suffix);
        added->PlayAnimation();
    }
    ScrollToEnd();
}

void PVEGameOverScript::ReturnToMenu() {
    if (IStageRecords* records = IStageRecords::Instance();
        records != nullptr && records->RecordFlag("FinishedFirstRun")) {
        // Sent only when RecordFlag returns true, and before Restart leaves the run.
        records->LogEvent("FinishedFirstRun", {},
                          IStageRecords::Backend | IStageRecords::Social | IStageRecords::Attribution);
    }
    if (IGameManager* match = Match()) {
        match->Restart();
    }
}

// Progress within the current level, not from zero experience: with MinXP 100, RequiredXP 250 and
// CurrentXP 145 it is 45 / 150 = 0.3. A span of zero or less gives an empty bar and avoids the
// division.
float PVEGameOverScript::BarFill() const {
    const ILevelingSystem* levels = Levels();
    if (levels == nullptr) {
        return 0.0f;
    }
    const int span = levels->RequiredXP() - levels->MinXP();
    return span > 0 ? static_cast<float>(levels->CurrentXP() - levels->MinXP()) / static_cast<float>(span)
                    : 0.0f;
}

// The icon serves as an entry's identity, which is how level rewards find the row of the collected
// gems. The first match wins; null means the caller has to add an entry.
GameOverRewardItemScript* PVEGameOverScript::EntryWithIcon(const std::string& sprite) const {
    for (const engine::Ref<GameOverRewardItemScript>& entry : gameOverRewardedItemsList) {
        if (entry && entry->HasIcon(sprite)) {
            return entry.Get();
        }
    }
    return nullptr;
}

GameOverRewardItemScript* PVEGameOverScript::AddEntry() {
    // Without a holder the entry is placed under this screen's own object.
    engine::SceneObject* made = engine::Instantiate(
        rewardedItemPrefab, rewardedItemsHolder ? &rewardedItemsHolder->Owner() : &Owner());
    GameOverRewardItemScript* entry =
        made != nullptr ? made->GetComponent<GameOverRewardItemScript>() : nullptr;
    if (entry == nullptr) {
        engine::Log::Error("[PVEGameOverScript]::AddEntry : the reward entry's template makes no entry",
                           this);
        return nullptr;
    }
    // Only a usable entry joins the list, so a failed template leaves no gap for the reveal to
    // step over.
    gameOverRewardedItemsList.emplace_back(entry);
    return entry;
}

void PVEGameOverScript::ScrollToEnd() {
    engine::ScrollRect* scroller = rewardedItemsScroller.Get();
    if (scroller == nullptr) {
        return;
    }
    // Only x is driven, to 1. The y is read back at each step, so the vertical position is kept.
    engine::Tweens::To<float>([scroller] { return scroller->NormalizedPosition().x; },
                              [scroller](float x) {
                                  scroller->SetNormalizedPosition({x, scroller->NormalizedPosition().y});
                              },
                              1.0f, kScroll)
        .SetTarget(*scroller);
}

void PVEGameOverScript::SetLevelText(int level) {
    if (currentLevelValue) {
        currentLevelValue->text = "Lv. " + std::to_string(level);
    }
}

void PVEGameOverScript::SetBool(const char* parameter, bool value) {
    if (gameOverAnimation) {
        gameOverAnimation->SetBool(parameter, value);
    }
}

void PVEGameOverScript::Describe(engine::TypeBuilder<PVEGameOverScript>& type) {
    using Self = PVEGameOverScript;
    // Only the wiring set up in the scene is registered; the tally's counters and flags are not.
    // The end pictures are the one field not marked Required.
    type.Base<InGameGameOverUIScript>()
        .Field("levelBarFill", &Self::levelBarFill, engine::Required)
        .Field("customizableEndSprites", &Self::customizableEndSprites)
        .Field("currentLevelValue", &Self::currentLevelValue, engine::Required)
        .Field("currentWaveValue", &Self::currentWaveValue, engine::Required)
        .Field("levelRewardAmount", &Self::levelRewardAmount, engine::Required)
        .Field("rewardedItemsScroller", &Self::rewardedItemsScroller, engine::Required)
        .Field("rewardedItemsHolder", &Self::rewardedItemsHolder, engine::Required)
        .Field("rewardedItemPrefab", &Self::rewardedItemPrefab, engine::Required)
        .Field("gameOverAnimation", &Self::gameOverAnimation, engine::Required);
}
