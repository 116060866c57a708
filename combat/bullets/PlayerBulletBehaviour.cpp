/*
 * Looks up the bullet on the same object in InitializeBehaviour and passes the after-hit move on
 * to that bullet's NormalHit; while baseScript is null, a hit leads to no move here.
 */
#include "combat/bullets/PlayerBulletBehaviour.h"

#include "combat/bullets/BaseBulletScript.h"
#include "engine/content/TypeRegistry.h"

void PlayerBulletBehaviour::InitializeBehaviour() {
    baseScript = GetComponent<BaseBulletScript>();
}

void PlayerBulletBehaviour::MovementBehaviour(NewCarClass& target) {
    if (BaseBulletScript* bullet = baseScript.Get()) {
        bullet->NormalHit(target);
    }
}

void PlayerBulletBehaviour::Describe(engine::TypeBuilder<PlayerBulletBehaviour>& type) {
    type.Field("baseScript", &PlayerBulletBehaviour::baseScript)
        .Field("priority", &PlayerBulletBehaviour::priority)
        .Field("active", &PlayerBulletBehaviour::active)
        .Field("IsAnInherentPowerup", &PlayerBulletBehaviour::IsAnInherentPowerup);
}
