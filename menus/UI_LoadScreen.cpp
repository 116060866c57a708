/*
 * Runs the curtain and the overlay as timed sequences over two panels and their animators. A
 * curtain request waits for the panel to be inactive, shows it and then runs the caller's
 * callback; the scene-loaded event later starts the exit, whose last step deactivates the panel
 * and so lets a waiting request go on. The panel's active state is therefore the gate between one
 * scene change and the next.
 */
#include "menus/UI_LoadScreen.h"

#include <utility>

#include "combat/scene/AudioManager.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/TypeRegistry.h"

namespace {

constexpr float kExitDelay = 1.5f;  // game seconds from a scene's load to the curtain's exit
constexpr float kExitLength = 1.0f;
constexpr float kOverlayAnswerWait = 2.0f;  // game seconds from HideOverlay to its completion
constexpr float kOverlayExitLength = 1.0f;

// The scenes the curtain lifts for; the splash scene leaves it down.
bool LiftsTheCurtain(const std::string& scene) {
    return scene == "GameScene" || scene == "MainMenu" || scene == "TutorialScene" || scene == "PVPScene";
}

bool LeavesADrive(const std::string& scene) {
    return scene == "GameScene" || scene == "TutorialScene";
}

}  // namespace

void UI_LoadScreen::WakeStep() {
    ClaimInstance();
    // A later copy stops here, before it subscribes, so one curtain answers each scene load; its
    // subscribed_ stays false and DestroyStep has nothing to remove.
    if (IsDifferentFromInstanceObject()) {
        return;
    }
    if (LoadingPanel) {
        mainloadingAnim = LoadingPanel->GetComponent<engine::Animator>();
        LoadingPanel->SetActive(false);
    }
    if (OverlayPanel) {
        overlayloadingAnim = OverlayPanel->GetComponent<engine::Animator>();
    }
    engine::SceneLoader::Get().sceneLoaded.Add(this, &UI_LoadScreen::HideOnLoad);
    subscribed_ = true;
}

void UI_LoadScreen::DestroyStep() {
    if (subscribed_) {
        engine::SceneLoader::Get().sceneLoaded.Remove(this, &UI_LoadScreen::HideOnLoad);
    }
}

void UI_LoadScreen::ShowLoading(std::function<void()> callback) {
    StartSequence(_ShowLoading(std::move(callback)));
}

// A curtain still leaving from the last change finishes first.
engine::Sequence UI_LoadScreen::_ShowLoading(std::function<void()> callback) {
    // The callback is a by-value parameter, so it lives in the coroutine's frame through this
    // wait.
    co_await engine::WaitWhile([this] { return LoadingPanel && LoadingPanel->ActiveSelf(); });
    if (Sticker) {
        // Read before the callback runs, while the active scene is still the one being left.
        Sticker->sprite =
            LeavesADrive(engine::Engine::Get().ActiveScene().Name()) ? CarSticker : CamelSticker;
    }
    if (LoadingPanel) {
        LoadingPanel->SetActive(true);
    }
    if (!IsLoading) {
        if (mainloadingAnim) {
            mainloadingAnim->Play("LoadingEntry");
        }
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->PlaySfx(AudioType::GarageDoorClosing);
        }
    }
    // Set before the callback, so that a scene load ending inside it would find the flag up and
    // clear it.
    IsLoading = true;
    if (callback) {
        callback();
    }
}

void UI_LoadScreen::HideLoading() {
    if (LoadingPanel) {
        LoadingPanel->SetActive(false);
    }
}

void UI_LoadScreen::HideOnLoad(engine::Scene& scene) {
    // A scene that loads without the curtain needs no exit.
    if (!LoadingPanel || !LoadingPanel->ActiveSelf()) {
        return;
    }
    if (LiftsTheCurtain(scene.Name())) {
        StartSequence(CallHideLoad());
    }
    // Cleared at the load itself, though the panel stays up for another 2.5 s (1.5 + 1); code that
    // needs the curtain gone must look at the panel.
    IsLoading = false;
}

engine::Sequence UI_LoadScreen::CallHideLoad() {
    if (!mainloadingAnim && LoadingPanel) {
        mainloadingAnim = LoadingPanel->GetComponent<engine::Animator>();
    }
    co_await engine::WaitSeconds(kExitDelay);
    if (mainloadingAnim) {
        mainloadingAnim->SetTrigger("Exit");
    }
    co_await engine::WaitSeconds(kExitLength);
    HideLoading();
}

void UI_LoadScreen::ShowOverlay() {
    if (OverlayPanel) {
        OverlayPanel->SetActive(true);
    }
    if (overlayloadingAnim) {
        overlayloadingAnim->Play("OverlayEntry");
    }
}

void UI_LoadScreen::HideOverlay(std::function<void()> onComplete) {
    StartSequence(HideOverlayRoutine(std::move(onComplete)));
}

engine::Sequence UI_LoadScreen::HideOverlayRoutine(std::function<void()> onComplete) {
    co_await engine::WaitSeconds(kOverlayAnswerWait);
    if (overlayloadingAnim) {
        overlayloadingAnim->SetBool("CanExit", true);
    }
    if (onComplete) {
        onComplete();
    }
    co_await engine::WaitSeconds(kOverlayExitLength);
    if (overlayloadingAnim) {
        // CanExit is a lasting flag, not a trigger: left true, it would still ask for the exit at
        // the overlay's next showing.
        overlayloadingAnim->SetBool("CanExit", false);
    }
    if (OverlayPanel) {
        OverlayPanel->SetActive(false);
    }
}

void UI_LoadScreen::Describe(engine::TypeBuilder<UI_LoadScreen>& type) {
    type.Base<IUI_LoadScreen>()
        .Field("LoadingPanel", &UI_LoadScreen::LoadingPanel, engine::Required)
        .Field("OverlayPanel", &UI_LoadScreen::OverlayPanel)
        .Field("CarSticker", &UI_LoadScreen::CarSticker)
        .Field("CamelSticker", &UI_LoadScreen::CamelSticker)
        .Field("Sticker", &UI_LoadScreen::Sticker);
}
