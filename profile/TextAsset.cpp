/*
 * Binds the content field "text" to the asset's string, flagged NonZero.
 */
#include "profile/TextAsset.h"

#include "engine/content/TypeRegistry.h"

void TextAsset::Describe(engine::TypeBuilder<TextAsset>& type) {
    type.Field("text", &TextAsset::text, engine::NonZero);
}
