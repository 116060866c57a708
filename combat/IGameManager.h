#pragma once
// The match manager as combat code reaches it. The manager belongs to the game modes, which stand
// above combat, so it derives from this and takes the slot when it wakes; combat reads
// IGameManager::Instance() where the rest of the game reads GameManager's own instance.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class IUIManager;
class PoolingManager;

class IGameManager : public engine::Component {
public:
    // Pure, so that content can name the type but not make one.
    ~IGameManager() override = 0;

    // The running match manager; null in scenes without one.
    static IGameManager* Instance() { return instance_.Get(); }

    // Found on their scene objects when the manager wakes.
    engine::Ref<::PoolingManager> PoolingManager;  // the scene's pools
    engine::Ref<IUIManager> UserInterfaceManager;  // the in-run interface root

protected:
    IGameManager() = default;

    // Makes this the running match manager.
    void TakeInstanceSlot() { instance_ = this; }

private:
    static inline engine::Ref<IGameManager> instance_;
};

inline IGameManager::~IGameManager() = default;
