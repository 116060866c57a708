/*
 * Registers the bar's four references by name for the content to fill; GlintHolder alone is not
 * marked Required.
 */
#include "hud/WaveBarScript.h"

#include "engine/content/TypeRegistry.h"

void WaveBarScript::Describe(engine::TypeBuilder<WaveBarScript>& type) {
    type.Field("DividerHolder", &WaveBarScript::DividerHolder, engine::Required)
        .Field("FillImage", &WaveBarScript::FillImage, engine::Required)
        .Field("ShadowImage", &WaveBarScript::ShadowImage, engine::Required)
        .Field("GlintHolder", &WaveBarScript::GlintHolder);
}
