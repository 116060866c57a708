/*
 * Opens a bridge once, when a car stands on its trigger during the boss fight. The test repeats
 * while the car stays there, so one that was waiting before bossActive turned true opens it too.
 */
#include "modes/maps/BridgeOpeningScript.h"

#include "combat/cars/NewCarClass.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "interfaces/modes/IWaveManager.h"
#include "modes/maps/Destructables.h"

void BridgeOpeningScript::TriggerStayStep(engine::Collider& other) {
    const engine::SceneObject& object = other.Owner();
    // Bullets can share the car's layer, so the layer alone is not enough and the car component is
    // required as well.
    if (Open || engine::Engine::Get().Layers().LayerToName(object.Layer()) != Destructables::kBreakingLayer ||
        object.GetComponent<NewCarClass>() == nullptr) {
        return;
    }
    const IWaveManager* waves = IWaveManager::OfMatch();
    if (waves == nullptr || !waves->bossActive) {
        return;
    }
    Open = true;
    if (BridgeAnimator) {
        BridgeAnimator->SetBool("Opening", true);
    }
    if (Collider) {
        Collider->SetEnabled(false);
    }
}

void BridgeOpeningScript::Describe(engine::TypeBuilder<BridgeOpeningScript>& type) {
    type.Field("BridgeAnimator", &BridgeOpeningScript::BridgeAnimator)
        .Field("Collider", &BridgeOpeningScript::Collider);
}
