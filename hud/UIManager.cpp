/*
 * Brings up the match's canvases and keeps the HUD running: screen visibility, frame rate,
 * overlaid messages and the markers of cars outside the view. InitializeScalers comes first, since
 * it fetches the pause and game-over scripts and measures the marker area; InitializeUIManager
 * then starts the panels and hooks the update methods to the game manager's events. From there the
 * update counts frames and reads the special-attack key, while the fixed update places the
 * markers. The control panel is looked up on each use and may be missing, so its users test it for
 * null.
 */
#include "hud/UIManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "combat/cars/NewCarClass.h"
#include "combat/cars/NewPlayerCar.h"
#include "engine/camera/Camera.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/ui/WidgetTweens.h"
#include "hud/EnemyMarkerScript.h"
#include "hud/InGameControlsUIScript.h"
#include "hud/InGameGameOverUIScript.h"
#include "hud/PauseMenuUIScript.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/ISpawnManager.h"
#include "interfaces/profile/IGameStatics.h"

namespace {

constexpr float kCanvasWarmUpSeconds = 0.1f;
constexpr float kOverlayFadeIn = 0.5f;
constexpr float kOverlayFadeOut = 0.5f;
constexpr float kOverlayInterruptFade = 0.25f;
constexpr float kOverlaySeconds = 3.0f;
constexpr const char* kDisableOverlay = "DisableShowOverLayedText";
constexpr float kScreenEdge = 0.1f;    // the viewport's margin that counts as off screen
constexpr float kMarkerInset = 0.75f;  // marker widths between a marker and the area's border
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kInGameUIFade = 0.5f;  // game seconds of the controls' return

// The shortest text that reads back as the same float, with "." as the decimal point.
std::string Decimal(float value) {
    // The shortest form of a float is well under 32 characters, so the conversion cannot run out
    // of room. It writes no terminator, hence the string is built from the end pointer.
    char text[32];
    const std::to_chars_result written = std::to_chars(std::begin(text), std::end(text), value);
    return std::string(text, written.ptr);
}

void Hide(engine::RectTransform* canvas) {
    if (canvas != nullptr) {
        canvas->Owner().SetActive(false);
    }
}

void SetAlpha(engine::SceneObject* layer, float alpha) {
    if (layer == nullptr) {
        return;
    }
    if (engine::CanvasGroup* group = layer->GetComponent<engine::CanvasGroup>()) {
        group->SetAlpha(alpha);
    }
}

}  // namespace

UIManager* UIManager::OfMatch() {
    // The cast also gives null when the match's UI is of another kind, so callers have to test the
    // result.
    return dynamic_cast<UIManager*>(IUIManager::OfMatch());
}

InGameControlsUIScript* UIManager::ControlsPanel() const {
    return dynamic_cast<InGameControlsUIScript*>(GameControlsScript.Get());
}

engine::Sequence UIManager::InitializeScalers() {
    InitializeComponents();
    for (const engine::Ref<engine::Canvas>& canvas : canvasList) {
        if (canvas) {
            canvas->SetEnabled(true);
        }
        // The wait stands outside the test, so an empty entry costs its 0.1 s too: five entries
        // take about half a second.
        co_await engine::WaitSeconds(kCanvasWarmUpSeconds);
    }
    // Has to follow InitializeComponents, because it reaches the canvases through the scripts
    // fetched there.
    TurnOffAllScreens();
    if (VersionText) {
        VersionText->text = std::string(IGameStatics::CurrentVersion());
    }
    if (EnemyMarkerTransform) {
        // The diagonal of the marker area: 800 by 600 gives 1000. PlaceMarkers uses half of it as
        // the radius of its circle.
        screenRadius = glm::length(EnemyMarkerTransform->Size());
    }
    initializedCanvases = true;
}

void UIManager::InitializeComponents() {
    PauseMenuScript = PauseMenuObject ? PauseMenuObject->GetComponent<PauseMenuUIScript>() : nullptr;
    GameOverScript =
        GameOverMenuObject ? GameOverMenuObject->GetComponent<InGameGameOverUIScript>() : nullptr;
}

void UIManager::TurnOffAllScreens() {
    if (PauseMenuScript) {
        Hide(PauseMenuScript->pauseCanvas.Get());
    }
    if (GameOverScript) {
        Hide(GameOverScript->gameOverCanvas.Get());
    }
    ControlGameCanvas(false);
}

void UIManager::ControlGameCanvas(bool val) {
    InGameControlsUIScript* controls = ControlsPanel();
    if (controls == nullptr || !controls->gameCanvas) {
        return;
    }
    controls->gameCanvas->Owner().SetActive(val);
    // The ready animation starts over when its canvas comes back, so it is put back in step with the car.
    const IGameManager* match = IGameManager::Instance();
    const NewPlayerCar* car = match != nullptr ? match->UserCar.Get() : nullptr;
    if (val && car != nullptr) {
        controls->ToggleSpecialAttackUIAnimation(car->SpecialAttackReady);
    }
}

void UIManager::ShowGameOver(bool winOrLose) {
    if (HasGameOverCanvas()) {
        GameOverScript->ShowGameOver(winOrLose);
    }
}

bool UIManager::HasGameOverCanvas() const {
    return GameOverScript && GameOverScript->gameOverCanvas;
}

void UIManager::InitializeUIManager() {
    InGameControlsUIScript* controls = ControlsPanel();
    if (controls != nullptr && controls->gameCanvas) {
        ControlGameCanvas(true);
    }
    if (PauseMenuScript) {
        PauseMenuScript->InitializePauseMenu();
    }
    if (controls != nullptr) {
        controls->InitializeControls();
    }
    if (IGameManager* match = IGameManager::Instance()) {
        match->OnGameManagerUpdate.Add(this, &UIManager::UIManagerUpdate);
        match->OnGameManagerFixedUpdate.Add(this, &UIManager::UIManagerFixedUpdate);
        match->OnGameManagerLateUpdate.Add(this, &UIManager::UIManagerLateUpdate);
    }
    const IGameStatics* statics = IGameStatics::Instance();
    if (statics != nullptr && statics->Recording) {
        // Only the opacity changes for a recording, so the layers stay active: the controls and
        // the overlay vanish while the markers stay visible.
        SetAlpha(controls != nullptr && controls->gameCanvas ? &controls->gameCanvas->Owner() : nullptr,
                 0.0f);
        SetAlpha(EnemyMarkerCanvas ? &EnemyMarkerCanvas->Owner() : nullptr, 1.0f);
        SetAlpha(ExtraOverlayCanvasGroup ? &ExtraOverlayCanvasGroup->Owner() : nullptr, 0.0f);
    }
}

void UIManager::UIManagerUpdate() {
    FramesPerSecond();
    if (engine::Input::GetKeyDown(engine::Key::Space)) {
        if (InGameControlsUIScript* controls = ControlsPanel()) {
            controls->ShootSpecial();
        }
    }
}

void UIManager::UIManagerFixedUpdate() {
    DrawMarkers();
}

void UIManager::FramesPerSecond() {
    // Frames and real time add up until the window is full, then one frame publishes the average
    // and starts over without being counted itself: 30 frames in 0.5 s give 60. Unscaled time
    // keeps a slowed or stopped game clock out of the figure. m_refreshTime has to be above zero,
    // or the first frame would divide zero by zero.
    if (m_timeCounter < m_refreshTime) {
        m_timeCounter += engine::Time::UnscaledDeltaTime();
        ++m_frameCounter;
    } else {
        m_lastFramerate = static_cast<float>(m_frameCounter) / m_timeCounter;
        m_frameCounter = 0;
        m_timeCounter = 0.0f;
    }
    if (FPSText) {
        FPSText->text = Decimal(m_lastFramerate);
    }
}

void UIManager::ShowOverLayedText(const std::string& text) {
    engine::Text* overlay = ExtraOverlayedText.Get();
    if (overlay == nullptr) {
        return;
    }
    engine::Tweens::Kill(*overlay);
    // A pending disable means that a message is still on show. It is cancelled, the old text fades
    // out over 0.25 s, and the callback calls this method again, which now finds nothing pending
    // and shows the new text. The callback holds a reference that it tests first, as the manager
    // may be gone by then.
    if (IsInvoking(kDisableOverlay)) {
        CancelInvoke(kDisableOverlay);
        const engine::Ref<UIManager> self(this);
        engine::WidgetTweens::Fade(*overlay, 0.0f, kOverlayInterruptFade).OnComplete([self, text] {
            if (self) {
                self->ShowOverLayedText(text);
            }
        });
        return;
    }
    overlay->text = text;
    engine::WidgetTweens::Fade(*overlay, 1.0f, kOverlayFadeIn);
    // The 3 s count from the start of the fade-in: about 0.5 s to appear, 2.5 s at full opacity,
    // then the 0.5 s fade-out.
    Invoke(kDisableOverlay, kOverlaySeconds);
}

void UIManager::DisableShowOverLayedText() {
    if (engine::Text* overlay = ExtraOverlayedText.Get()) {
        engine::Tweens::Kill(*overlay);
        engine::WidgetTweens::Fade(*overlay, 0.0f, kOverlayFadeOut);
    }
}

void UIManager::DrawMarkers() {
    // Pairs the markers with the cars from the first one on, and lets dead cars off screen keep
    // theirs.
    PlaceMarkers(0, false);
}

void UIManager::PlaceMarkers(std::size_t firstCar, bool hideDeadCars) {
    IGameManager* match = IGameManager::Instance();
    const ISpawnManager* spawner = ISpawnManager::OfMatch();
    const engine::Camera* camera = engine::Camera::Main();
    const engine::RectTransform* area = EnemyMarkerTransform.Get();
    if (match == nullptr || spawner == nullptr || camera == nullptr || area == nullptr ||
        enemyMarkers.empty()) {
        return;
    }
    // Compared before subtracting because the sizes are unsigned: with one car and firstCar at 2
    // the difference would wrap to a huge number instead of giving 0.
    const std::size_t cars = spawner->enemyList.size() > firstCar ? spawner->enemyList.size() - firstCar : 0;
    const std::size_t count = std::min(enemyMarkers.size(), cars);
    if (enemyMarkers.size() > cars && !reportedMarkerMismatch_) {
        // The flag limits the message to one, since this runs on each fixed update.
        reportedMarkerMismatch_ = true;
        engine::Log::Error("[UIManager]::DrawMarkers : " + std::to_string(enemyMarkers.size()) +
                               " markers for " + std::to_string(cars) +
                               " cars; the markers past the cars are not drawn",
                           this);
    }
    // The first marker's width stands for all of them when the inset is worked out; without it the
    // inset is 0.
    const auto* first = dynamic_cast<const EnemyMarkerScript*>(enemyMarkers.front().Get());
    const float markerWidth =
        first != nullptr && first->markerTransform ? first->markerTransform->Size().x : 0.0f;
    const engine::Vec2 areaSize = area->Size();
    const NewPlayerCar* userCar = match->UserCar.Get();
    for (std::size_t i = 0; i < count; ++i) {
        NewCarClass* enemy = spawner->enemyList[i + firstCar].Get();
        auto* marker = dynamic_cast<EnemyMarkerScript*>(enemyMarkers[i].Get());
        if (enemy == nullptr || marker == nullptr) {
            continue;
        }
        const engine::Vec3 view = camera->WorldToViewportPoint(enemy->Owner().Position());
        // On screen means between 0.1 and 0.9 on both axes, so a car gets its marker shortly
        // before it leaves the view. The test on z is needed because a point behind the camera can
        // still project into that range.
        const bool onScreen = view.z > 0.0f && view.x > kScreenEdge && view.x < 1.0f - kScreenEdge &&
                              view.y > kScreenEdge && view.y < 1.0f - kScreenEdge;
        // A dead car that is to be hidden takes the same path as a visible one, its event
        // included. The car's own flag remembers the last state, so the marker is switched and the
        // event raised only on a change and not on each step.
        if (onScreen || (hideDeadCars && enemy->Dead())) {
            if (!enemy->insideScreen()) {
                enemy->SetInsideScreen(true);
                marker->ChangeDisableParamaterValue(true);
                match->onEnteredScreen.Raise();
            }
            continue;
        }
        // The second test catches a marker that is still inactive although its car already counts
        // as outside, as a marker that was never shown would be.
        if (enemy->insideScreen() || !marker->Owner().ActiveSelf()) {
            enemy->SetInsideScreen(false);
            marker->Owner().SetActive(true);
            marker->ChangeDisableParamaterValue(false);
            match->onExitedScreen.Raise();
        }
        // Without a user car there is no bearing to work out, so the marker stays where it is; its
        // visibility has already been updated.
        engine::RectTransform* placed = marker->markerTransform.Get();
        if (placed == nullptr || userCar == nullptr) {
            continue;
        }
        const float bearing = engine::SignedAngle(
            engine::axis::Forward, enemy->Owner().Position() - userCar->Owner().Position(), engine::axis::Up);
        if (engine::RectTransform* arrow = marker->rotatableImage.Get()) {
            // Toward where the marker stood before this step, from the area's centre.
            const float angle = engine::SignedAngle(engine::Vec2{1.0f, 0.0f}, placed->LocalPosition());
            arrow->Owner().SetLocalEulerAngles({0.0f, 0.0f, angle});
        }
        // The marker goes on a circle of half the diagonal and is then clamped to the area less
        // the inset. Bearing 0 gives the top and bearing 90 the right side. With an area of 800 by
        // 600 and a marker 40 wide, the radius is 500 and the inset 30, so the limits are 370 and
        // 270: bearing 45 gives about (354, 354), which becomes (354, 270).
        const float t = (bearing + 90.0f) * kDegreesToRadians;
        const float inset = kMarkerInset * markerWidth;
        placed->anchoredPosition = {engine::Clamp(-0.5f * screenRadius * std::cos(t),
                                                  inset - 0.5f * areaSize.x, 0.5f * areaSize.x - inset),
                                    engine::Clamp(0.5f * screenRadius * std::sin(t),
                                                  inset - 0.5f * areaSize.y, 0.5f * areaSize.y - inset)};
    }
}

void UIManager::FadeInGameUI(float alpha, float seconds, std::function<void()> done) {
    InGameControlsUIScript* controls = ControlsPanel();
    engine::CanvasGroup* group = controls != nullptr ? controls->InGameUI.Get() : nullptr;
    if (group == nullptr) {
        IUIManager::FadeInGameUI(alpha, seconds, std::move(done));
        return;
    }
    // An earlier fade is ended first, or two tweens would drive the same alpha toward different
    // values.
    engine::Tweens::Kill(*group);
    engine::Tween fade = engine::WidgetTweens::Fade(*group, alpha, seconds);
    if (done) {
        fade.OnComplete(std::move(done));
    }
}

void UIManager::ShowShootAndDriveControls(bool show) {
    InGameControlsUIScript* controls = ControlsPanel();
    if (controls != nullptr && controls->shootAndDriveControls) {
        controls->shootAndDriveControls->SetActive(show);
    }
}

void UIManager::RevealShootAndDriveControls() {
    InGameControlsUIScript* controls = ControlsPanel();
    if (controls == nullptr || !controls->shootAndDriveControls ||
        controls->shootAndDriveControls->ActiveSelf()) {
        return;
    }
    if (controls->InGameUI) {
        // Made transparent before the controls are activated, so that they do not appear at full
        // opacity before the fade begins.
        controls->InGameUI->SetAlpha(0.0f);
    }
    ShowShootAndDriveControls(true);
    FadeInGameUI(1.0f, kInGameUIFade, nullptr);
}

IPauseMenuUIScript* UIManager::PauseMenu() const {
    return PauseMenuScript.Get();
}

void UIManager::Describe(engine::TypeBuilder<UIManager>& type) {
    // ShowOverLayedText schedules and cancels the overlay's end by name, so the operation has to
    // be registered under the same constant.
    type.Base<IUIManager>()
        .Field("canvasList", &UIManager::canvasList)
        .Field("GoldCurrencySprite", &UIManager::GoldCurrencySprite)
        .Field("GemCurrencySprite", &UIManager::GemCurrencySprite)
        .Field("XPSprite", &UIManager::XPSprite)
        .Field("LevelUnlockSprite", &UIManager::LevelUnlockSprite)
        .Field("LevelUpSprite", &UIManager::LevelUpSprite)
        .Field("ExtraOverlayCanvasGroup", &UIManager::ExtraOverlayCanvasGroup, engine::Required)
        .Field("ExtraOverlayedText", &UIManager::ExtraOverlayedText, engine::Required)
        .Field("PauseMenuObject", &UIManager::PauseMenuObject, engine::Required)
        .Field("GameOverMenuObject", &UIManager::GameOverMenuObject, engine::Required)
        .Field("VersionText", &UIManager::VersionText, engine::Required)
        .Field("SecretExtraStuff", &UIManager::SecretExtraStuff, engine::Required)
        .Field("enemyMarkerPrefab", &UIManager::enemyMarkerPrefab, engine::Required)
        .Field("FPSText", &UIManager::FPSText, engine::Required)
        .Operation(kDisableOverlay, &UIManager::DisableShowOverLayedText);
}
