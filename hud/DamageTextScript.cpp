/*
 * Shows one pooled text and returns it to rest. Initialize sets colour, camera target and wording,
 * switches the objects on and starts the animation; FrameStep then keeps the text facing the
 * camera until SetEnded without an argument switches everything off. The overload that takes a
 * bool only records the state and tells the animator.
 */
#include "hud/DamageTextScript.h"

#include "engine/camera/Camera.h"
#include "engine/content/TypeRegistry.h"
#include "interfaces/modes/IGameManager.h"

void DamageTextScript::Initialize(const std::string& textValue, Type textType,
                                  std::optional<engine::Color> textColor) {
    switch (textType) {
        case Type::Heal:
            damageText->color = healColor;
            break;
        case Type::Damage:
            damageText->color = damageColor;
            break;
        case Type::Generic:
            damageText->color = genericColor;
            break;
        case Type::Custom:
            // The passed colour counts for Custom alone; a Custom text without one is white.
            damageText->color = textColor.value_or(engine::colors::White);
            break;
    }
    // Outside a match the earlier target is left as it was. In a match without a main camera it is
    // emptied, and FrameStep then leaves the rotation alone.
    if (IGameManager::Instance() != nullptr) {
        engine::Camera* camera = engine::Camera::Main();
        lookAtTarget = camera != nullptr ? &camera->Owner() : nullptr;
    }
    damageText->text = textValue;
    damageTextOutline->text = textValue;
    Owner().SetActive(true);
    damageText->Owner().SetActive(true);
    damageTextOutline->Owner().SetActive(true);
    SetEnded(false);
}

void DamageTextScript::SetEnded() {
    // The animator is told while its object is still on. Initialize switches the same three
    // objects on again.
    SetEnded(true);
    damageText->Owner().SetActive(false);
    damageTextOutline->Owner().SetActive(false);
    Owner().SetActive(false);
}

void DamageTextScript::zag() {
    Initialize("ZAG", Type::Heal);
}

void DamageTextScript::SetEnded(bool ended) {
    textAnimation->SetBool("Initialized", !ended);
    ended_ = ended;
}

void DamageTextScript::FrameStep() {
    if (lookAtTarget) {
        lookingParent->LookAt(lookAtTarget->Position());
    }
}

void DamageTextScript::Describe(engine::TypeBuilder<DamageTextScript>& type) {
    type.Base<IDamageTextScript>()
        .Field("damageText", &DamageTextScript::damageText)
        .Field("damageTextOutline", &DamageTextScript::damageTextOutline)
        .Field("textAnimation", &DamageTextScript::textAnimation)
        .Field("lookingParent", &DamageTextScript::lookingParent)
        .Field("damageColor", &DamageTextScript::damageColor)
        .Field("healColor", &DamageTextScript::healColor)
        .Field("genericColor", &DamageTextScript::genericColor)
        .Operation("SetEnded", &DamageTextScript::SetEnded);
}
