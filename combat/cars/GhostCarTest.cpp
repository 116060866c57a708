/*
 * Registers the ghost car's explosion effect id under its field name.
 */
#include "combat/cars/GhostCarTest.h"

#include "engine/content/TypeRegistry.h"

void GhostCarTest::Describe(engine::TypeBuilder<GhostCarTest>& type) {
    type.Field("GhostCarExplosionID", &GhostCarTest::GhostCarExplosionID);
}
