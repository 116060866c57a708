/*
 * Adds an enemy pool to an object through the installed maker, so combat need not know the
 * concrete type.
 */
#include "combat/IEnemyPooler.h"

#include "engine/core/Log.h"

IEnemyPooler* IEnemyPooler::AddTo(engine::SceneObject& object) {
    if (maker_ == nullptr) {
        engine::Log::Error("No enemy pool can be made: the enemies library has not installed its maker",
                           &object);
        return nullptr;
    }
    return &maker_(object);
}
