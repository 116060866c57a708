#pragma once
// The root of a match scene's in-run interface, which the match manager finds on its interface object
// and holds. It keeps what the other in-run pieces reach through it: the off-screen markers and
// their area, the controls panel and the hidden extra layer.

#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "interfaces/hud/IUIManager.h"

class UIManager : public IUIManager {
public:
    static void Describe(engine::TypeBuilder<UIManager>& type);

    engine::Prefab enemyMarkerPrefab;  // the off-screen marker, made under EnemyMarkerTransform
    engine::Ref<engine::SceneObject> SecretExtraStuff;  // the hidden extra layer the tap counter reveals

    // The root the running match manager holds; null outside a match.
    static UIManager* OfMatch();
};
