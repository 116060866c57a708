#include "combat/scene/RotateScript.h"

void RotateScript::FrameStep() {
    if (const engine::SceneObject* followed = toFollow.Get()) {
        Owner().SetRotation(engine::Euler(0.0f, followed->WorldEulerAngles().y + offSet, 0.0f));
    }
}
