/*
 * Each frame step copies the followed object's world yaw plus the offset and drops its pitch and
 * roll; with nothing to follow, the last rotation stays.
 */
#include "combat/scene/RotateScript.h"

#include "engine/content/TypeRegistry.h"

void RotateScript::FrameStep() {
    if (const engine::SceneObject* followed = toFollow.Get()) {
        Owner().SetRotation(engine::Euler(0.0f, followed->WorldEulerAngles().y + offSet, 0.0f));
    }
}

void RotateScript::Describe(engine::TypeBuilder<RotateScript>& type) {
    type.Field("toFollow", &RotateScript::toFollow).Field("offSet", &RotateScript::offSet);
}
