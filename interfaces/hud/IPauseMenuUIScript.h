#pragma once
// What lower code reaches of the in-run pause menu (hud/PauseMenuUIScript.h): where the picks of the
// run are listed, one icon a pick.

#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class IPauseMenuUIScript : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<IPauseMenuUIScript>& type);

    ~IPauseMenuUIScript() override = 0;

    // A pick's icon: its second image, in hierarchy order, shows the power-up's sprite.
    engine::Prefab powerupIconPrefab;
    engine::Ref<engine::SceneObject> currentPowerupHolder;  // the icons' parent, in pick order
};

inline IPauseMenuUIScript::~IPauseMenuUIScript() = default;
