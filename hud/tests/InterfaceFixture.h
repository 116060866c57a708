#pragma once
// The in-run interface's templates from the game pack, an engine whose clock steps 0.1 s a frame, and
// the stand-in match manager holding an interface root with a marker area. The interface's store
// offers are the profile's, so its types come along.

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "engine/content/Prefab.h"
#include "engine/ui/RectTransform.h"
#include "hud/UIManager.h"
#include "profile/ProfileContent.h"
#include "testkit/GameScene.h"
#include "testkit/StandInMatch.h"

namespace hud::testing {

class InterfaceTest : public testkit::GameSceneTest {
protected:
    InterfaceTest()
        : GameSceneTest(RegisterProfileContent, {"templates/Interface", "assets/Interface"}, 0.1) {}

    engine::SceneObject& Make(std::string_view templateId, engine::SceneObject* parent = nullptr) {
        return Instantiate(templateId, parent);
    }

    // A match whose interface root makes markers under a 1920 x 1080 marker area.
    UIManager& StartMatch() {
        engine::SceneObject& interface = engine::SceneObject::Create("Interface");
        auto& root = interface.AddComponent<UIManager>();
        root.enemyMarkerPrefab = Template("Interface/EnemyMarker");
        engine::SceneObject& area = engine::SceneObject::Create("EnemyMarkers", &interface);
        area.AddComponent<engine::RectTransform>().sizeDelta = {1920, 1080};
        root.EnemyMarkerTransform = area.GetComponent<engine::RectTransform>();
        root.SecretExtraStuff = engine::SceneObject::Create("SecretExtraStuff", &interface);
        engine::SceneObject::Create("GameManager")
            .AddComponent<testkit::StandInMatch>()
            .UserInterfaceManager = root;
        return root;
    }
};

}  // namespace hud::testing
