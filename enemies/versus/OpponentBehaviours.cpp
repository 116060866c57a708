/*
 * Registers the list of opponent behaviour trees as a content field marked NonZero.
 */
#include "enemies/versus/OpponentBehaviours.h"

#include "engine/content/TypeRegistry.h"

void OpponentBehaviours::Describe(engine::TypeBuilder<OpponentBehaviours>& type) {
    type.Field("AIBehaviourList", &OpponentBehaviours::AIBehaviourList, engine::NonZero);
}
