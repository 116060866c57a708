/*
 * Ties the status-effect indicator's parts, colours and sprites to their names in content; the
 * special-attack bar has no field here and is reached through the virtual methods.
 */
#include "interfaces/hud/IInGameControlsUIScript.h"

#include "engine/content/TypeRegistry.h"

void IInGameControlsUIScript::Describe(engine::TypeBuilder<IInGameControlsUIScript>& type) {
    // The holder, bar and icon are references to scene objects, while the sprites are plain
    // strings.
    type.Field("StatusEffectUIHolder", &IInGameControlsUIScript::StatusEffectUIHolder)
        .Field("StatusEffectDurationBar", &IInGameControlsUIScript::StatusEffectDurationBar)
        .Field("StatusEffectIcon", &IInGameControlsUIScript::StatusEffectIcon)
        .Field("BurningStatusColor", &IInGameControlsUIScript::BurningStatusColor)
        .Field("ParalyzedStatusColor", &IInGameControlsUIScript::ParalyzedStatusColor)
        .Field("SlowedStatusColor", &IInGameControlsUIScript::SlowedStatusColor)
        .Field("BurningSprite", &IInGameControlsUIScript::BurningSprite)
        .Field("ParalyzedSprite", &IInGameControlsUIScript::ParalyzedSprite)
        .Field("SlowedSprite", &IInGameControlsUIScript::SlowedSprite);
}
