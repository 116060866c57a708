/*
 * Ties the boss bar, its animator, the announcement objects and the cleared-wave text to their
 * names in content, so that code knowing just the seam can reach them.
 */
#include "interfaces/hud/IInGameWaveMenuUIScript.h"

#include "engine/content/TypeRegistry.h"

void IInGameWaveMenuUIScript::Describe(engine::TypeBuilder<IInGameWaveMenuUIScript>& type) {
    type.Field("bossHealthBar", &IInGameWaveMenuUIScript::bossHealthBar)
        .Field("bossHealthBarAnimationToggle", &IInGameWaveMenuUIScript::bossHealthBarAnimationToggle)
        .Field("bossIntro", &IInGameWaveMenuUIScript::bossIntro)
        .Field("scrollingwarningStrip", &IInGameWaveMenuUIScript::scrollingwarningStrip)
        .Field("ClearedWaveNumberHolder", &IInGameWaveMenuUIScript::ClearedWaveNumberHolder);
}
