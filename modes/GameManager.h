#pragma once
// The match manager of a match scene, reached by the rest of a running match through its static
// Instance (lower code through IGameManager). It finds the scene's managers when it wakes, waits for
// the in-run interface and the loading curtain, builds the match in a fixed order, starts the game
// mode a second later and then drives the match loop: its three events are raised only while the
// game mode has started. It owns the return to the menu, the invincibility switches the modes use
// between waves, and the slow motion that enemy deaths ask for.
//
// Each manager object is optional: a scene that leaves one unset skips that manager's steps.

#include <string>
#include <string_view>
#include <vector>

#include "combat/cars/CarTypes.h"
#include "engine/camera/Camera.h"
#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "interfaces/combat/VehicleBehaviourSettings.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/PowerUp.h"
#include "interfaces/profile/CarStatsScriptable.h"
#include "interfaces/profile/IGameStatics.h"
#include "modes/stages/VFXDataScriptable.h"

class GameManager : public IGameManager {
public:
    static void Describe(engine::TypeBuilder<GameManager>& type);

    engine::Ref<engine::Camera> mainCam;  // the scene camera of the on-screen tests
    // Each carries the manager of its name.
    engine::Ref<engine::SceneObject> PoolingManagerObject;
    engine::Ref<engine::SceneObject> UserInterfaceManagerObject;
    engine::Ref<engine::SceneObject> GameModeManagerObject;
    engine::Ref<engine::SceneObject> SpawnManagerObject;
    engine::Ref<engine::SceneObject> PowerUpManagerObject;
    engine::Ref<engine::SceneObject> LevelSystemObject;
    engine::Ref<engine::SceneObject> PlayerInputObject;
    engine::AssetRef<VFXDataScriptable> VFXData;       // the pooled effects of the scene
    engine::AssetRef<CarStatsScriptable> EquippedCar;  // the car the user's car was made from
    // Applied to the user's car's vehicle controller as the match is built.
    engine::AssetRef<Tarvo::VehicleController::VehicleBehaviourSettings> DrivableBehaviour;
    engine::AssetRef<PowerUp> boomerang;  // for AddBoomerang
    // The return to the menu; once started it stays set until the scene goes, so that it runs once.
    engine::SequenceHandle LoadingCoroutine;

    // The running match manager; null in scenes without one.
    static GameManager* Instance();

    // The slots, in order; the match managers of the modes replace some.
    void WakeStep() override;
    virtual void SetInstance();
    virtual void GetManagerScripts();
    void StartStep() override;
    virtual engine::Sequence WaitForLoadingWithoutLoadingRoutine();
    virtual engine::Sequence WaitForLoadingRoutine();
    virtual void StartGame();
    virtual void SpawnPlayer();
    bool PlayerCheck() const override;
    virtual void InitializeMap() {}
    void FrameStep() override;
    void PhysicsStep() override;
    void LateFrameStep() override;
    void Restart() override;
    void MakePlayersInvincible() override;
    virtual void RemovePlayersInvincibility();

    // Slows the game to `slowPercentage` (clamped to 0..1) and lifts it `delayedRemoval` real seconds
    // later, unless the game has been paused meanwhile; ignored while an earlier one waits to be lifted.
    void SlowMo(float slowPercentage, float delayedRemoval) override;
    // Back to normal speed.
    void RemoveSlowMo();
    // A second of real time, then normal speed, the user's car out of harm's way and the menu loaded,
    // behind the loading curtain when there is one.
    engine::Sequence LoadToMainMenu();

    // For whoever tests a build by hand; nothing in the game calls them.
    void ResetPlayerPrefs();
    void AddFiveKGold();
    void AddFiveKGems();
    void HitPlayerContext();
    void HealPlayerContext();
    void KillPlayer();
    void DamagePlayer();
    void AddBoomerang();

protected:
    // The user's car made of EquippedCar's template at the current map's start, flagged and tagged as
    // the user's and turned as the start is; null when there is no car asset or it makes no car.
    NewPlayerCar* MakeUserCar();
    // EquippedCar becomes the catalogue's car of that id and the user's car is made of it. Without a
    // car to drive there is no match to play: logged, the match goes back to the menu, and null.
    NewPlayerCar* MakeEquippedUserCar(const IGameStatics& statics, const std::string& carID);
    // The first `count` map templates, each with its anchors listed in mapList and switched off, then
    // the first switched on; a template without anchors is skipped.
    void InstantiateMaps(const std::vector<engine::Prefab>& maps, std::size_t count);
    // The profile's one-time flag of a first entry, and its event to every sink the first time.
    static void RecordFirstEntry(std::string_view flag);
    // The controls' special button follows the car's charge.
    void BindSpecialButton(NewPlayerCar& car);

private:
    // The match loop's gate.
    bool Started() const;
    // The user's car's health changed by `change` of its own doing.
    void ChangePlayerHealth(float change, DamageType type);
    engine::Sequence LiftSlowMo(float delayedRemoval);
    engine::Sequence WarmUpInterface();
    engine::Sequence StartModeAfterASecond();

    engine::SequenceHandle slowMoLift_;
};
