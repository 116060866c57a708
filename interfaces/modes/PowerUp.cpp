/*
 * Ties the content field names to the members that every power-up kind shares. A field left out of
 * this list is not bound to content here, so a new shared member needs its own entry beside its
 * declaration.
 */
#include "interfaces/modes/PowerUp.h"

#include "engine/content/TypeRegistry.h"

void PowerUp::Describe(engine::TypeBuilder<PowerUp>& type) {
    type.Field("powerupName", &PowerUp::powerupName)
        .Field("powerUpID", &PowerUp::powerUpID)
        .Field("allowedStack", &PowerUp::allowedStack)
        .Field("conflictList", &PowerUp::conflictList)
        .Field("powerUpSprite", &PowerUp::powerUpSprite)
        .Field("SmallPowerupSprite", &PowerUp::SmallPowerupSprite)
        .Field("PowerUpType", &PowerUp::PowerUpType)
        .Field("GoldPrice", &PowerUp::GoldPrice)
        .Field("GemPrice", &PowerUp::GemPrice)
        .Field("MovementPriority", &PowerUp::MovementPriority)
        .Field("SpawnsSmallIcon", &PowerUp::SpawnsSmallIcon)
        .Field("AllowedInPVP", &PowerUp::AllowedInPVP);
}
