/*
 * Checks which widget a pointer reaches, which events its handler then receives, and how canvases
 * and anchored rectangles map to the screen. Raycasts are asked for directly, while presses go
 * through the scripted player and are written down by recorders into the fixture's shared event
 * list. Comparing that whole list checks the order of events and the absence of extra ones
 * together. Coordinates start at the bottom left of a 1920 x 1080 screen, with y growing upward.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tests/ui/WidgetScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Screen.h"

namespace engine::testing {
namespace {

using EventSystemTest = WidgetScene;

TEST_F(EventSystemTest, APointerLandsOnTheTopmostTargetByCanvasOrderThenDrawingOrder) {
    SceneObject& back = MakeCanvas("Back", 0);
    SceneObject& front = MakeCanvas("Front", 5);
    SceneObject& same = MakeCanvas("SameOrderLater", 0);
    // Covers the whole screen at the lowest order, so a point whose upper widget is passed over
    // ends on "Floor" rather than on nothing.
    MakeWidget("Floor", back, {0, 0, 1920, 1080});
    MakeWidget("Popup", front, {100, 100, 200, 200});
    SceneObject& panel = MakeWidget("Panel", back, {1000, 0, 400, 400});
    MakeWidget("PanelChild", panel, {0, 0, 100, 100});
    MakeWidget("LaterSibling", back, {1000, 300, 100, 100});
    MakeWidget("OnLaterCanvas", same, {1500, 0, 100, 100});
    MakeWidget("Decoration", back, {1700, 0, 100, 100}).GetComponent<Image>()->raycastTarget = false;
    // Its image remains a raycast target; the group alone makes the pointer pass through.
    SceneObject& glass = MakeWidget("Glass", back, {1200, 600, 100, 100});
    glass.AddComponent<CanvasGroup>().blocksRaycasts = false;
    // Order 9 would put this canvas above the others on the screen, so hitting "Floor" at its
    // widget shows that disabling it counts.
    SceneObject& hidden = MakeCanvas("Hidden", 9);
    MakeWidget("HiddenWidget", hidden, {0, 900, 100, 100});
    hidden.GetComponent<Canvas>()->SetEnabled(false);
    // Has the highest order and a widget of the screen's full size. If world-space canvases took
    // part in this raycast, "InTheWorld" would be the answer in every row.
    SceneObject& world = MakeCanvas("World", 10);
    world.GetComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    MakeWidget("InTheWorld", world, {0, 0, 1920, 1080});

    struct Case {
        const char* name;
        Vec2 point;
        const char* hit;
    };
    // Popup spans 100 to 300 both ways, so the last point is exactly its upper right corner and
    // still belongs to it.
    const Case cases[] = {
        {"a higher sorting order shows above", {150, 150}, "Popup"},
        {"a child draws over its parent", {1050, 50}, "PanelChild"},
        {"the parent where no child covers it", {1300, 50}, "Panel"},
        {"a later sibling draws over an earlier one's child", {1050, 350}, "LaterSibling"},
        {"of equal orders the canvas switched on later", {1550, 50}, "OnLaterCanvas"},
        {"a graphic that is no raycast target lets it through", {1750, 50}, "Floor"},
        {"a group that blocks no raycasts lets it through", {1250, 650}, "Floor"},
        {"a switched-off canvas takes nothing", {50, 950}, "Floor"},
        {"edges belong to the widget", {300, 300}, "Popup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SceneObject* hit = EventSystem::Get().Raycast(c.point);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->Name(), c.hit);
    }
    EXPECT_EQ(EventSystem::Get().Raycast({-5, 50}), nullptr) << "off the screen nothing is hit";
}

TEST_F(EventSystemTest, APressGoesToTheHandlerAboveTheHitWidgetAndAClickNeedsTheReleaseOverIt) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& button = MakeWidget("Button", canvas, {100, 100, 200, 100});
    Record(button);
    MakeWidget("Label", button, {10, 10, 50, 50});  // takes the pointer for its parent
    SceneObject& other = MakeWidget("Other", canvas, {600, 100, 200, 100});
    Record(other);

    struct Case {
        const char* name;
        Vec2 releaseAt;
        std::vector<std::string> events;
    };
    // The press at (120, 120) lands on Label, which covers 110 to 160 and has no handler, so
    // Button gets the events. Up goes to the pressed widget even when the pointer is over Other,
    // but Click does not follow there. In the last row the release at (250, 150) is on Button
    // beside Label, and it still clicks because the handler is the same.
    const Case cases[] = {
        {"released where it was pressed",
         {120, 120},
         {"Enter Button", "Down Button", "Up Button", "Click Button", "Exit Button"}},
        {"dragged off onto another widget",
         {700, 150},
         {"Enter Button", "Down Button", "Exit Button", "Enter Other", "Up Button", "Exit Other"}},
        {"dragged off and back",
         {250, 150},
         {"Enter Button", "Down Button", "Exit Button", "Enter Other", "Exit Other", "Enter Button",
          "Up Button", "Click Button", "Exit Button"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list belongs to the fixture and would otherwise still hold the previous row's
        // events.
        events.clear();
        player.Press({120, 120});
        // Both dragged rows pass over Other first; the last one then returns to Button, which
        // gives the second Enter.
        if (c.releaseAt != Vec2(120, 120)) {
            player.MoveTo({700, 150});
            if (c.releaseAt != Vec2(700, 150)) {
                player.MoveTo(c.releaseAt);
            }
        }
        player.Release();
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(EventSystemTest, TwoPointersPressTwoControlsAtOnce) {
    SceneObject& canvas = MakeCanvas("Canvas");
    Record(MakeWidget("Left", canvas, {0, 0, 100, 100}));
    Record(MakeWidget("Right", canvas, {500, 0, 100, 100}));
    // The second argument tells the pointers apart. Releasing pointer 0 completes Left's click and
    // leaves Right pressed, with no Up or Exit for it.
    player.Press({50, 50}, 0);
    player.Press({550, 50}, 1);
    player.Release(0);
    EXPECT_EQ(events, (std::vector<std::string>{"Enter Left", "Down Left", "Enter Right", "Down Right",
                                                "Up Left", "Click Left", "Exit Left"}));
}

TEST_F(EventSystemTest, ScreenSpaceCanvasesSpanTheScreenAndFollowItsSize) {
    SceneObject& canvas = MakeCanvas("Canvas");
    EXPECT_EQ(canvas.GetComponent<RectTransform>()->ScreenRect(), (Rect{0, 0, 1920, 1080}));
    Screen::SetSize({1280, 720});
    // Read with no tick in between, so the new screen size must show at once.
    EXPECT_EQ(canvas.GetComponent<RectTransform>()->ScreenRect(), (Rect{0, 0, 1280, 720}));
    SceneObject& corner = SceneObject::Create("TopRight", &canvas);
    RectTransform& rect = corner.AddComponent<RectTransform>();
    // With anchors and pivot in the upper right corner, the pivot lies at (1280 - 10, 720 - 10) =
    // (1270, 710). Taking off the size of 100 x 50 gives the corner (1170, 660), and taking off
    // the canvas's centre (640, 360) gives the local position (630, 350).
    rect.anchorMin = rect.anchorMax = rect.pivot = Vec2{1.0f};
    rect.sizeDelta = {100, 50};
    rect.anchoredPosition = {-10, -10};
    EXPECT_EQ(rect.ScreenRect(), (Rect{1170, 660, 100, 50}));
    EXPECT_EQ(rect.LocalPosition(), Vec2(630, 350)) << "the pivot's place from the canvas's centre";
}

}  // namespace
}  // namespace engine::testing
