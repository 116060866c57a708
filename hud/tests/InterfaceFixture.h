#pragma once
// The in-run interface's templates from the game pack, an engine whose clock steps 0.1 s a frame, and
// a stand-in match manager that holds an interface root with a marker area.

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "engine/anim/AnimContent.h"
#include "engine/content/Content.h"
#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/tests/content/PackLoading.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiContent.h"
#include "hud/HudContent.h"
#include "hud/UIManager.h"
#include "interfaces/InterfacesContent.h"
#include "interfaces/modes/IGameManager.h"

namespace hud::testing {

// The match manager lives above the interface's tests; this one only takes the running slot and
// holds the root, as the real one does when it wakes.
class TestMatchManager : public IGameManager {
public:
    void WakeStep() override { TakeInstanceSlot(); }
};

class InterfaceTest : public ::testing::Test {
protected:
    InterfaceTest() {
        engine::RegisterAnimContent(registry);
        engine::RegisterUiContent(registry);
        RegisterInterfacesContent(registry);
        RegisterHudContent(registry);
        content = engine::testing::LoadPack("content", registry, {"templates/Interface", "assets/Interface"});
    }

    void SetUp() override { ASSERT_NE(content, nullptr); }

    engine::SceneObject& Make(std::string_view templateId, engine::SceneObject* parent = nullptr) {
        return *engine::Instantiate(*content->FindTemplate(templateId), parent);
    }

    // A match whose interface root makes markers under a 1920 x 1080 marker area.
    UIManager& StartMatch() {
        engine::SceneObject& interface = engine::SceneObject::Create("Interface");
        auto& root = interface.AddComponent<UIManager>();
        root.enemyMarkerPrefab = *content->FindTemplate("Interface/EnemyMarker");
        engine::SceneObject& area = engine::SceneObject::Create("EnemyMarkers", &interface);
        area.AddComponent<engine::RectTransform>().sizeDelta = {1920, 1080};
        root.EnemyMarkerTransform = area.GetComponent<engine::RectTransform>();
        root.SecretExtraStuff = engine::SceneObject::Create("SecretExtraStuff", &interface);
        engine::SceneObject::Create("GameManager").AddComponent<TestMatchManager>().UserInterfaceManager =
            root;
        return root;
    }

    engine::TypeRegistry registry;
    std::unique_ptr<engine::Content> content;
    engine::Engine engine{std::make_unique<engine::FixedClock>(0.1)};
};

}  // namespace hud::testing
