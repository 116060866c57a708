/*
 * Fills the home tab from the local profile and the stage and car catalogues, and leads its
 * buttons on to other screens or scenes. Starting binds the buttons and sets the versus lock;
 * enabling redraws the car and the stage. A play press goes through the ad gate, then the curtain,
 * then a delayed scene load, each handing the next step on as a callback. Those callbacks can
 * outlive the screen, so they hold references that they test before use. mapIndex is shared by the
 * first display and the arrows.
 */
#include "menus/home/UI_HomeScreen.h"

#include <utility>

#include "combat/scene/AudioManager.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "interfaces/menus/IUI_LoadScreen.h"
#include "menus/screens/UI_GarageScreen.h"
#include "menus/screens/UI_Leaderboard.h"
#include "menus/screens/UI_MapsScreen.h"
#include "menus/screens/UI_PVPLobby.h"
#include "menus/screens/UI_StoreScreen.h"
#include "menus/shell/UI_Navigation.h"
#include "menus/shell/UI_Parent.h"
#include "online/ads/MediationAdvertismentsBase.h"
#include "online/config/FirebaseRemoteConfigClient.h"
#include "profile/GameStatics.h"
#include "profile/cloud/VXHCloudMethods.h"
#include "profile/service/VXHProfile.h"
#include "profile/transactions/TransactionManager.h"

namespace {

VXH::CollectiveProfile* Player() {
    return VXH::VXHProfile::LocalPlayer();
}

// Null while there is no statics instance; StageCount turns that into 0, and Stage then gives null
// for any index.
const std::vector<engine::AssetRef<StageScriptable>>* Stages() {
    const IGameStatics* statics = IGameStatics::Instance();
    return statics != nullptr ? &statics->StageScriptables : nullptr;
}

int StageCount() {
    const auto* stages = Stages();
    return stages != nullptr ? static_cast<int>(stages->size()) : 0;
}

// The range test comes first, so the list is dereferenced only when it exists and has that entry.
// A null result can also be an entry whose asset is absent.
StageScriptable* Stage(int index) {
    return index >= 0 && index < StageCount() ? (*Stages())[static_cast<std::size_t>(index)].Get() : nullptr;
}

}  // namespace

void UI_HomeScreen::StartStep() {
    // Each button is emptied before it is bound, so that a listener it already had does not run
    // beside the new one.
    if (PlayButton) {
        PlayButton->onClick.RemoveAllListeners();
        PlayButton->onClick.AddListener(this, &UI_HomeScreen::PlayGame);
    }
    if (PvpPlayButton) {
        PvpPlayButton->onClick.RemoveAllListeners();
        PvpPlayButton->onClick.AddListener(this, &UI_HomeScreen::PlayPVP);
    }
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayMusic(AudioType::MainTheme);
    }
    if (mapLock) {
        mapLock->SetActive(false);
    }
    UI_Parent* menu = UI_Parent::instance.Get();
    // The listener is bound to the leaderboard object itself, so both the menu and its leaderboard
    // must exist by now.
    if (LeaderboardButton && menu != nullptr && menu->Leaderboard) {
        LeaderboardButton->onClick.RemoveAllListeners();
        LeaderboardButton->onClick.AddListener(menu->Leaderboard.Get(), &UI_Leaderboard::Show);
    }
    if (menu != nullptr && menu->StoreScreen) {
        menu->StoreScreen->FillLootBoxes();
        menu->StoreScreen->FillGemPacks();
        menu->StoreScreen->FillGoldPacks();
    }
    if (SelectedMapButton && menu != nullptr && menu->MapsScreen) {
        SelectedMapButton->onClick.RemoveAllListeners();
        SelectedMapButton->onClick.AddListener(menu->MapsScreen.Get(), &UI_MapsScreen::ShowMaps);
    }
    UpdateStageProgress();
    UpdateVersusLock();
}

void UI_HomeScreen::EnableStep() {
    // The garage and the background pattern are reached through the menu's parent, so without it
    // nothing is drawn.
    if (!UI_Parent::instance) {
        return;
    }
    UI_Parent::instance->ChangePattern(UI_Parent::HomePattern);
    // Read from the profile at each enabling, which picks up a car or stage chosen elsewhere since
    // the last one.
    DisplaySelectedCar();
    DisplaySelectedMap();
}

// Only for game data newer than the profile's stage progress; the reply, or a failure, needs nothing
// more here.
void UI_HomeScreen::UpdateStageProgress() const {
    const GameStatics* statics = GameStatics::Instance();
    const VXH::CollectiveProfile* player = Player();
    if (statics == nullptr || !statics->GameData || player == nullptr) {
        return;
    }
    // The comparison is strict: a profile at 100 against game data at 120 sends the request, and
    // equal times send nothing.
    if (player->ProfileStats.LastStageUpdateTime.value < statics->GameData->LastStageUpdateTime.value) {
        VXH::VXHCloudMethods::UpdateProfileStageProgress([] {}, [] {});
    }
}

void UI_HomeScreen::UpdateVersusLock() {
    const VXH::CollectiveProfile* player = Player();
    bool open = false;
    // The empty test must stay ahead of front(), which is undefined on an empty vector. `open` is
    // still false on this path, so the button and the lock below get the closed state.
    if (player == nullptr || player->ProfileStats.Stages.empty()) {
        engine::Log::Error("[UI_HomeScreen]: the profile has no stages; versus stays locked");
    } else {
        // A highest wave of 6 keeps versus locked; 7 opens it.
        open = player->ProfileStats.Stages.front().HighestWave > kVersusAfterWave;
    }
    if (PvpPlayButton) {
        PvpPlayButton->SetInteractable(open);
    }
    if (PvpLock) {
        PvpLock->SetActive(!open);
    }
}

void UI_HomeScreen::DisplaySelectedCar() {
    UI_Parent* menu = UI_Parent::instance.Get();
    const CarsData* cars =
        menu != nullptr && menu->GarageScreen ? menu->GarageScreen->CarsSciptable.Get() : nullptr;
    const VXH::CollectiveProfile* player = Player();
    if (cars != nullptr && !cars->TotalCars.empty()) {
        const std::string equipped =
            player != nullptr && player->ProfileStats.EquippedCar ? player->ProfileStats.EquippedCar->ID : "";
        int index = cars->ReturnCarIndex(equipped);
        if (index < 0) {
            engine::Log::Error("[UI_HomeScreen]: the catalogue has no car \"" + equipped +
                               "\"; showing the first");
            // Index 0 is valid here because the list was found non-empty above.
            index = 0;
        }
        const CarStatsScriptable* car = cars->TotalCars[static_cast<std::size_t>(index)].Get();
        if (SelectedCar && car != nullptr) {
            SelectedCar->sprite = car->UIDisplay;
        }
    }
    if (SelectedCarButton) {
        SelectedCarButton->onClick.RemoveAllListeners();
        // The menu is looked up at the press rather than captured now, so a press with no menu or
        // navigation does nothing.
        SelectedCarButton->onClick.AddListener([] {
            if (UI_Parent::instance && UI_Parent::instance->Navigation) {
                UI_Parent::instance->Navigation->OpenTab(UI_Navigation::GarageTab);
            }
        });
    }
}

void UI_HomeScreen::DisplaySelectedMap() {
    if (StageCount() == 0) {
        return;
    }
    const VXH::CollectiveProfile* player = Player();
    const std::string selected = player != nullptr ? player->ProfileStats.SelectedStageID : "";
    // -1 marks "not found" until an entry matches. The first match wins, so when the third stage
    // has the chosen ID, mapIndex becomes 2 and the search ends. Entries without an asset are
    // passed over.
    mapIndex = -1;
    for (int i = 0; i < StageCount(); ++i) {
        if (Stage(i) != nullptr && Stage(i)->ID == selected) {
            mapIndex = i;
            break;
        }
    }
    if (mapIndex < 0) {
        engine::Log::Error("[UI_HomeScreen]: the game has no stage \"" + selected + "\"; showing the first");
        // The early return for an empty list makes 0 a real place; the arrows then step on from
        // there.
        mapIndex = 0;
    }
    ShowStage(mapIndex);
}

void UI_HomeScreen::ShowStage(int index) {
    const StageScriptable* stage = Stage(index);
    if (stage == nullptr) {
        return;
    }
    if (SelectedMap) {
        SelectedMap->sprite = stage->StageSprite;
    }
    if (MapTitle) {
        MapTitle->texts = stage->Title;
        // Replacing the texts does not change what the label shows; this call writes the current
        // language's entry to it.
        MapTitle->UpdateLanguage();
    }
}

void UI_HomeScreen::DisplayMap(bool isRight) {
    // The steps do not wrap. With four stages, a right step from 3 gives 4, which is put back to
    // 3, and the method returns before it redraws anything or queues a stage.
    mapIndex += isRight ? 1 : -1;
    if (mapIndex >= StageCount()) {
        mapIndex = StageCount() - 1;
        return;
    }
    if (mapIndex < 0) {
        mapIndex = 0;
        return;
    }
    ShowStage(mapIndex);
    const StageScriptable* stage = Stage(mapIndex);
    VXH::CollectiveProfile* player = Player();
    // A locked stage is still shown, but with the lock up and play disabled, and the profile keeps
    // its earlier choice.
    const bool unlocked =
        stage != nullptr && player != nullptr && player->ProfileStats.IsStageUnlocked(stage->ID);
    if (unlocked) {
        // The local profile changes at once, so the tab and the next match can use the choice
        // without waiting for the queued transaction.
        player->ProfileStats.SelectedStageID = stage->ID;
        VXH::TransactionManager::Instance().SetStage({stage->ID});
    }
    if (mapLock) {
        mapLock->SetActive(!unlocked);
    }
    if (PlayButton) {
        PlayButton->SetInteractable(unlocked);
        if (engine::Animator* animator = PlayButton->GetComponent<engine::Animator>()) {
            animator->SetEnabled(unlocked);
        }
    }
}

void UI_HomeScreen::PlayGame() {
    if (_movingScenes) {
        return;
    }
    // Set before the gate, so a second press while an interstitial is up neither counts towards
    // the next one nor starts another move.
    _movingScenes = true;
    const VXH::CollectiveProfile* player = Player();
    // While tutorial stages remain, the press goes around the gate: it shows no interstitial and
    // is not counted.
    if (player != nullptr && player->ProfileStats.ActiveTutorialStage < GameStatics::TutorialStagesCount) {
        _MoveScenes();
        return;
    }
    // The interstitial may end after this screen has been destroyed; the reference is then empty
    // and the callback does nothing.
    ThroughTheAdGate([home = engine::Ref<UI_HomeScreen>(*this)] {
        if (home) {
            home->_MoveScenes();
        }
    });
}

void UI_HomeScreen::PlayPVP() {
    UI_Parent* menu = UI_Parent::instance.Get();
    // The lobby is captured as a reference of its own, so it is tested again when the gate lets
    // the press through. Without a menu the reference is empty, and the press still counts.
    ThroughTheAdGate([lobby = menu != nullptr ? menu->PvpLobby : engine::Ref<UI_PVPLobby>()] {
        if (lobby) {
            lobby->ShowScreen();
        }
    });
}

// Presses are counted from launch, across both buttons: the first shows an interstitial, then every
// ThresholdBeforeAdIsShown-th.
void UI_HomeScreen::ThroughTheAdGate(std::function<void()> then) {
    MediationAdvertismentsBase* ads = MediationAdvertismentsBase::Instance();
    // With a threshold of 3 the counter reads 0, 1, 2 at three presses and is back at 0 for the
    // fourth, so presses 1, 4 and 7 show one. Without an ad service the action runs at once, yet
    // the press is counted all the same.
    if (GameStatics::PlayInterstitialsViewed != 0 || ads == nullptr) {
        then();
    } else {
        ads->ShowInterstitial(std::move(then), 0);
    }
    ++GameStatics::PlayInterstitialsViewed;
    // The threshold is read afresh at each press. Because the test is >=, a count already past a
    // lowered threshold still returns to 0.
    if (GameStatics::PlayInterstitialsViewed >=
        Brackwyn::OnlineManager::FirebaseRemoteConfigClient::RemoteConfigValues.ThresholdBeforeAdIsShown) {
        GameStatics::PlayInterstitialsViewed = 0;
    }
}

void UI_HomeScreen::_MoveScenes() {
    const auto start = [handle = engine::Ref<UI_HomeScreen>(*this)] {
        // The curtain may hold this callback back until an earlier one has left, so the screen is
        // tested again when it runs. The stored handle keeps a second call from starting a second
        // load.
        if (handle && !handle->SceneLoading) {
            handle->SceneLoading = handle->StartSequence(handle->MoveScenes());
        }
    };
    if (IUI_LoadScreen* curtain = IUI_LoadScreen::Instance()) {
        curtain->ShowLoading(start);
    } else {
        start();
    }
}

engine::Sequence UI_HomeScreen::MoveScenes() {
    co_await engine::WaitSeconds(kSceneMoveDelay);
    const VXH::CollectiveProfile* player = Player();
    // The tutorial scene is for a missing profile, or for one at tutorial stage 0 with the long
    // tutorial. A profile at stage 1, or at stage 0 with another tutorial type, counts as past it.
    const bool pastTutorial = player != nullptr && (player->ProfileStats.ActiveTutorialStage > 0 ||
                                                    player->PlayerInfo.TutorialType !=
                                                        Brackwyn::SocialNetwork::TutorialType::LongTutorial);
    const UI_Parent* menu = UI_Parent::instance.Get();
    const bool versus = menu != nullptr && menu->PvpLobby && menu->PvpLobby->isReady;
    // The tutorial outranks a ready lobby, and a ready lobby outranks the wave mode.
    const int scene = !pastTutorial ? GameStatics::TutorialScene
                      : versus      ? GameStatics::PVPScene
                                    : GameStatics::GameScene;
    engine::SceneLoader::Get().LoadSceneAsync(scene);
}

// The arrows are exposed through the two argument-free wrappers, as DisplayMap itself needs a
// direction. mapIndex and SceneLoading are running state and stay out of the description.
void UI_HomeScreen::Describe(engine::TypeBuilder<UI_HomeScreen>& type) {
    type.Field("SelectedCar", &UI_HomeScreen::SelectedCar)
        .Field("SelectedMap", &UI_HomeScreen::SelectedMap)
        .Field("PlayButton", &UI_HomeScreen::PlayButton, engine::Required)
        .Field("OptionsButton", &UI_HomeScreen::OptionsButton)
        .Field("GiftButton", &UI_HomeScreen::GiftButton)
        .Field("OffersButton", &UI_HomeScreen::OffersButton)
        .Field("LeaderboardButton", &UI_HomeScreen::LeaderboardButton)
        .Field("mapLock", &UI_HomeScreen::mapLock)
        .Field("MapTitle", &UI_HomeScreen::MapTitle)
        .Field("SelectedCarButton", &UI_HomeScreen::SelectedCarButton)
        .Field("SelectedMapButton", &UI_HomeScreen::SelectedMapButton)
        .Field("PvpPlayButton", &UI_HomeScreen::PvpPlayButton)
        .Field("PvpLock", &UI_HomeScreen::PvpLock)
        .Operation("DisplayMapRight", &UI_HomeScreen::DisplayMapRight)
        .Operation("DisplayMapLeft", &UI_HomeScreen::DisplayMapLeft);
}
