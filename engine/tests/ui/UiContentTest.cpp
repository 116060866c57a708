/*
 * Loads a content pack, instantiates its health panel and checks that values from the template
 * arrived in the components. The types must be registered before the pack is loaded, and an engine
 * must exist before the panel is built. The panel is inspected without a tick, so the checks see
 * it just as instantiation left it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimContent.h"
#include "engine/content/Content.h"
#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiContent.h"
#include "testkit/PackLoading.h"

namespace engine {
namespace {

TEST(UiContentTest, ATemplateBuildsAWidgetTreeWithItsLayoutColoursFillAndText) {
    TypeRegistry registry;
    RegisterAnimContent(registry);
    RegisterUiContent(registry);
    const std::unique_ptr<Content> content = testkit::LoadPack("engine/tests/ui/pack", registry);
    ASSERT_NE(content, nullptr);
    // Declared after the content and so destroyed before it, which means the scene goes away while
    // the content it was built from still exists.
    Engine engine{std::make_unique<FixedClock>(0.1)};
    SceneObject* panel = Instantiate(*content->FindTemplate("HealthPanel"));
    ASSERT_NE(panel, nullptr);

    EXPECT_EQ(panel->GetComponent<Canvas>()->sortingOrder, 3);
    EXPECT_EQ(panel->GetComponent<Canvas>()->renderMode, RenderMode::WorldSpace)
        << "so it keeps its own size";
    EXPECT_EQ(panel->GetComponent<CanvasGroup>()->Alpha(), 0.5f);
    SceneObject& bar = *panel->FindChild("Bar");
    // The rectangle is measured from the pivot: x -380 with width 760 puts the pivot halfway
    // across, and y -30 with height 30 puts it at the top edge.
    EXPECT_EQ(bar.GetComponent<RectTransform>()->GetRect(), (Rect{-380, -30, 760, 30}));
    EXPECT_EQ(bar.GetComponent<RectTransform>()->anchoredPosition, Vec2(0, -10));
    const Image& image = *bar.GetComponent<Image>();
    EXPECT_EQ(image.color, colors::Red);
    EXPECT_EQ(image.sprite, "Bars/Health");
    EXPECT_EQ(image.type, ImageType::Filled);
    EXPECT_EQ(image.fillMethod, FillMethod::Horizontal);
    EXPECT_EQ(image.FillAmount(), 0.75f);
    const Text& label = *panel->FindChild("Label")->GetComponent<Text>();
    EXPECT_EQ(label.text, "Health");
    EXPECT_EQ(label.fontSize, 24.0f);
    EXPECT_EQ(label.color, (Color{1, 1, 1, 0.5f}));
    EXPECT_EQ(label.colorGradient,
              (VertexGradient{colors::Red, colors::White, colors::White, Color{0, 0, 1, 1}}))
        << "corners left out stay white";
    // The panel has no graphic of its own although Bar and Label below it do, so the lookup stays
    // on the object it is asked on.
    EXPECT_EQ(panel->GetComponent<Graphic>(), nullptr);
    EXPECT_EQ(bar.GetComponent<Graphic>(), &image) << "a graphic is found by its base";
}

}  // namespace
}  // namespace engine
