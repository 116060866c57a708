#pragma once
// The home tab: the equipped car and the chosen stage, arrows to step through the stages, and the
// buttons that leave the menu: play (a wave match, or the tutorial while it is unfinished) and
// versus (the lobby), both behind one interstitial gate. Stepping onto an unlocked stage chooses it and
// queues it for the server. As the menu starts it asks the server to bring the stage progress up to the game
// data's.
//
// A profile without stages keeps versus locked; a chosen stage or equipped car that the catalogues
// lack shows their first entry. Both are logged as errors.

#include <functional>

#include "engine/anim/Animator.h"
#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "hud/ButtonHelper.h"
#include "menus/localisation/LanguageSelector.h"

class UI_HomeScreen : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UI_HomeScreen>& type);

    static constexpr int kVersusAfterWave = 6;  // the first stage's highest wave must pass this
    static constexpr float kSceneMoveDelay = 1.0f;

    engine::Ref<engine::Image> SelectedCar;
    engine::Ref<engine::Image> SelectedMap;
    engine::Ref<engine::Button> PlayButton;  // its animator runs only while the shown stage is open
    engine::Ref<ButtonHelper> OptionsButton;
    engine::Ref<ButtonHelper> GiftButton;
    engine::Ref<ButtonHelper> OffersButton;
    engine::Ref<ButtonHelper> LeaderboardButton;
    engine::SequenceHandle SceneLoading;
    int mapIndex = 0;  // the shown stage's place among the game's stages
    engine::Ref<engine::SceneObject> mapLock;
    engine::Ref<LanguageSelector> MapTitle;
    engine::Ref<ButtonHelper> SelectedCarButton;
    engine::Ref<engine::Button> SelectedMapButton;
    engine::Ref<ButtonHelper> PvpPlayButton;
    engine::Ref<engine::SceneObject> PvpLock;

    void StartStep() override;
    void EnableStep() override;

    void PlayGame();
    void PlayPVP();
    // The curtain down, then the next scene.
    void _MoveScenes();
    void DisplayMap(bool isRight);
    void DisplayMapRight() { DisplayMap(true); }
    void DisplayMapLeft() { DisplayMap(false); }
    void DisplaySelectedMap();
    void DisplaySelectedCar();

    bool MovingScenes() const { return _movingScenes; }

private:
    engine::Sequence MoveScenes();
    void ShowStage(int index);
    void UpdateStageProgress() const;
    void UpdateVersusLock();
    // `then` runs once the interstitial this press shows is over, or at once when it shows none.
    static void ThroughTheAdGate(std::function<void()> then);

    bool _movingScenes = false;
};
