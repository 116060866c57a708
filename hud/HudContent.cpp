#include "hud/HudContent.h"

#include "engine/content/TypeRegistry.h"
#include "hud/AVCNewInput.h"
#include "hud/DamageTextPooler.h"
#include "hud/DamageTextScript.h"
#include "hud/EnemyMarkerPooler.h"
#include "hud/EnemyMarkerScript.h"
#include "hud/FollowUIScript.h"
#include "hud/HealthBarScript.h"
#include "hud/InGameControlsUIScript.h"
#include "hud/InGameWaveMenuUIScript.h"
#include "hud/LookAtCamera.h"
#include "hud/PVEUIManager.h"
#include "hud/SmallPowerupIconScript.h"
#include "hud/UIManager.h"
#include "hud/UnlockFPSTest.h"

namespace {

void RegisterFeedback(engine::TypeRegistry& registry) {
    registry.RegisterComponent<HealthBarScript>()
        .Base<IHealthBarScript>()
        .Field("healthBar", &HealthBarScript::healthBar)
        .Field("healthBarFill", &HealthBarScript::healthBarFill)
        .Field("healthBarFillWhite", &HealthBarScript::healthBarFillWhite)
        .Field("healthBarDividerPrefab", &HealthBarScript::healthBarDividerPrefab)
        .Field("ChargedUpAnimation", &HealthBarScript::ChargedUpAnimation);
    registry.RegisterComponent<DamageTextScript>()
        .Base<IDamageTextScript>()
        .Field("damageText", &DamageTextScript::damageText)
        .Field("damageTextOutline", &DamageTextScript::damageTextOutline)
        .Field("textAnimation", &DamageTextScript::textAnimation)
        .Field("lookingParent", &DamageTextScript::lookingParent)
        .Field("damageColor", &DamageTextScript::damageColor)
        .Field("healColor", &DamageTextScript::healColor)
        .Field("genericColor", &DamageTextScript::genericColor);
    registry.RegisterComponent<DamageTextPooler>().Base<IDamageTextPooler>().Field(
        "damageTextPrefab", &DamageTextPooler::damageTextPrefab);
    registry.RegisterComponent<EnemyMarkerScript>()
        .Base<IEnemyMarkerScript>()
        .Field("animator", &EnemyMarkerScript::animator)
        .Field("rotatableImage", &EnemyMarkerScript::rotatableImage)
        .Field("markerTransform", &EnemyMarkerScript::markerTransform)
        .Field("ArrowImage", &EnemyMarkerScript::ArrowImage);
    registry.RegisterComponent<EnemyMarkerPooler>().Base<IEnemyMarkerPooler>();
    registry.RegisterComponent<LookAtCamera>().Field("lockZAxis", &LookAtCamera::lockZAxis);
    registry.RegisterComponent<FollowUIScript>()
        .Field("toFollow", &FollowUIScript::toFollow)
        .Field("smooth", &FollowUIScript::smooth)
        .Field("smoothSpeed", &FollowUIScript::smoothSpeed);
    registry.RegisterComponent<UnlockFPSTest>();
}

void RegisterRoots(engine::TypeRegistry& registry) {
    registry.RegisterComponent<InGameControlsUIScript>().Base<IInGameControlsUIScript>();
    registry.RegisterComponent<InGameWaveMenuUIScript>()
        .Field("bossHealthBar", &InGameWaveMenuUIScript::bossHealthBar)
        .Field("bossHealthBarAnimationToggle", &InGameWaveMenuUIScript::bossHealthBarAnimationToggle);
    registry.RegisterComponent<UIManager>()
        .Base<IUIManager>()
        .Field("enemyMarkerPrefab", &UIManager::enemyMarkerPrefab)
        .Field("SecretExtraStuff", &UIManager::SecretExtraStuff);
    registry.RegisterComponent<PVEUIManager>().Base<UIManager>().Field("WaveMenuScript",
                                                                       &PVEUIManager::WaveMenuScript);
    registry.RegisterComponent<SmallPowerupIconScript>().Base<ISmallPowerupIconScript>();
    registry.RegisterComponent<AVCNewInput>().Base<IAVCNewInput>();
}

}  // namespace

void RegisterHudContent(engine::TypeRegistry& registry) {
    RegisterFeedback(registry);
    RegisterRoots(registry);
}
