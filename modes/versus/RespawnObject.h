#pragma once
// One dead versus car's way back: it counts the car's RespawnTimer down on the match loop and then
// brings the car back at a spawn point, or is cancelled by the game over without moving it. Either way
// it leaves the match loop as it ends, and reports its end through OnFinishedRespawn, its last act: a
// handler may drop the entry.

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

class IGameManager;
class NewPlayerCar;

class RespawnObject : public engine::Object {
public:
    RespawnObject(float respawnTime, NewPlayerCar& car);
    ~RespawnObject() override;
    RespawnObject(const RespawnObject&) = delete;
    RespawnObject& operator=(const RespawnObject&) = delete;

    std::string Name() const override { return "RespawnObject"; }

    engine::Ref<NewPlayerCar> RespawningObject;
    engine::Event<RespawnObject*> OnFinishedRespawn;

    // Each frame of the match loop.
    void RespawnUpdate();
    // The car returns at a spawn point with full health and a revive's grace.
    void Respawn();
    // The car stays where and as it is, no longer respawning.
    void CancelRespawn();

private:
    void LeaveMatchLoop();
    void Finish();

    engine::Ref<IGameManager> match_;  // whose loop it counts on, until it ends
};
