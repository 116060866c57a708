/*
 * Closes a versus match: clears the other screens, cancels pending respawns, shows the result and,
 * from the return button, records the finish and restarts. StartStep has to run before
 * ShowGameOver, because it subscribes the root's SortRanks to OnShowResult, and that writes the
 * ranks and orders the cards. The title and sound follow winOrLose, while the winner's decoration
 * follows the kills on the cards.
 */
#include "hud/versus/PVPGameOverUIScript.h"

#include "combat/scene/AudioManager.h"
#include "common/StringExtension.h"
#include "engine/content/TypeRegistry.h"
#include "hud/versus/PvPUIManager.h"
#include "interfaces/menus/ILanguageSelector.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/profile/IStageRecords.h"
#include "modes/PVPGameModeManager.h"

void PVPGameOverUIScript::StartStep() {
    if (PvPUIManager* root = PvPUIManager::OfMatch()) {
        OnShowResult.Add(root, &PvPUIManager::SortRanks);
    }
}

void PVPGameOverUIScript::ShowGameOver(bool winOrLose) {
    PvPUIManager* root = PvPUIManager::OfMatch();
    if (root != nullptr) {
        root->ShowingAScreen = true;
        root->TurnOffAllScreens();
    }
    if (PVPGameModeManager* rules = PVPGameModeManager::OfMatch()) {
        rules->CancelAllRespawns();
    }
    BindButtons([this] { Finish(); });
    if (skipGameOverScreenButton) {
        skipGameOverScreenButton->Owner().SetActive(false);
    }

    const bool arabic = ILanguageSelector::CurrentLanguage() == Language::Arabic;
    if (Title) {
        const char* title =
            winOrLose ? (arabic ? "!انت الرابح" : "Victory!") : (arabic ? "خسرت..." : "Defeat...");
        Title->text = arabic ? Brackwyn::Common::StringExtension::FixRtlLetters(title) : title;
    }
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySfx(winOrLose ? AudioType::WinInGame : AudioType::LoseInGame);
    }

    static const std::vector<UIPlayers> none;
    // Filling comes first, since the event and the ranking below both sort by the Kills it stores
    // in each card. Without a root there are no rows and the cards keep what they had.
    PvPPlayerCard::FillFromRows(Players, root != nullptr ? root->Rows() : none);
    OnShowResult.Raise(Players, PvPUIManager::kResultOffset);
    // Ranks a copy, so Players stays in row order. On equal top kills the earlier card is
    // decorated.
    const std::vector<engine::Ref<PvPPlayerCard>> ranked = PvPPlayerCard::RankedByKills(Players);
    if (!ranked.empty() && ranked.front()) {
        ranked.front()->ShowWinner();
    }
    if (gameOverCanvas) {
        gameOverCanvas->Owner().SetActive(true);
    }
}

void PVPGameOverUIScript::Finish() {
    IStageRecords* records = IStageRecords::Instance();
    // Only the event depends on RecordFlag returning true; the restart below happens either way.
    if (records != nullptr && records->RecordFlag(kFinishedFlag)) {
        records->LogEvent(kFinishedFlag, {},
                          IStageRecords::Backend | IStageRecords::Social | IStageRecords::Attribution);
    }
    if (IGameManager* match = IGameManager::Instance()) {
        match->Restart();
    }
}

void PVPGameOverUIScript::Describe(engine::TypeBuilder<PVPGameOverUIScript>& type) {
    type.Base<InGameGameOverUIScript>()
        .Field("Players", &PVPGameOverUIScript::Players)
        .Field("Title", &PVPGameOverUIScript::Title, engine::Required);
}
