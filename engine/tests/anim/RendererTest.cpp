/*
 * Checks how a renderer's colours relate to a material it shares, and how its bounds and static
 * batch root are set. Two renderers start out on the same material, so a write through one can be
 * checked against the other and against the material itself. A second material without the overlay
 * colour serves the replacement and missing-property cases.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/Renderer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

class RendererTest : public ::testing::Test {
protected:
    RendererTest() {
        // The overlay colour has to stay first, because a test reads it back from the material as
        // colors[0].
        paint.colors = {{"_OverlayColor", colors::Black}, {"_Color", colors::Red}};
        burning.colors = {{"_Color", Color{1.0f, 0.5f, 0.0f, 1.0f}}};
        body.material = &paint;
        wheel.material = &paint;
    }

    Engine engine;
    Material paint;
    Material burning;
    Renderer& body = SceneObject::Create("Body").AddComponent<Renderer>();
    Renderer& wheel = SceneObject::Create("Wheel").AddComponent<Renderer>();
};

TEST_F(RendererTest, AColourSetOnOneRendererLeavesTheSharedMaterialAndTheOthersAlone) {
    EXPECT_EQ(body.GetColor("_OverlayColor"), colors::Black);
    // Until this write the renderer reads the shared material. Setting a colour gives it a copy of
    // its own, which later reads use.
    body.SetColor("_OverlayColor", colors::White);
    EXPECT_EQ(body.GetColor("_OverlayColor"), colors::White);
    EXPECT_EQ(body.GetColor("_Color"), colors::Red) << "the copy keeps the shared material's other colours";
    EXPECT_EQ(wheel.GetColor("_OverlayColor"), colors::Black);
    EXPECT_EQ(paint.colors[0].color, colors::Black);
}

TEST_F(RendererTest, AnotherMaterialReplacesTheColoursAndAMissingPropertyIsReported) {
    body.SetColor("_OverlayColor", colors::White);
    // Changing the material also drops the colours set on the renderer itself, so the white
    // overlay does not carry over.
    body.SetMaterial(&burning);
    EXPECT_EQ(body.material.Get(), &burning);
    EXPECT_EQ(body.GetColor("_Color"), (Color{1.0f, 0.5f, 0.0f, 1.0f}));
    EXPECT_FALSE(body.HasColor("_OverlayColor"));
    LogCapture log;
    // Reading a missing colour gives a clear one and logs an error that quotes the name; HasColor
    // is the way to ask first.
    EXPECT_EQ(body.GetColor("_OverlayColor"), colors::Clear);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'_OverlayColor'"));
}

TEST_F(RendererTest, WorldBoundsFollowTheObject) {
    wheel.bounds = {{0.0f, 0.0f, 0.0f}, {0.4f, 0.4f, 0.1f}};
    wheel.Owner().SetLocalScale(Vec3{1.5f});
    wheel.Owner().SetPosition({2.0f, 0.6f, 0.0f});
    const Bounds world = wheel.WorldBounds();
    // Bounds hold a centre and half sizes: 0.4 scaled by 1.5 is 0.6, so the full height is 1.2.
    EXPECT_FLOAT_EQ(world.Size().y, 1.2f);
    EXPECT_FLOAT_EQ(world.center.x, 2.0f);
}

TEST_F(RendererTest, CombiningMarksTheRenderersOfTheGivenObjectsWithTheirBatchRoot) {
    SceneObject& arena = SceneObject::Create("Arena");
    CombineStatic({&body.Owner()}, arena);
    EXPECT_EQ(body.staticBatchRoot.Get(), &arena);
    EXPECT_FALSE(wheel.staticBatchRoot);
}

}  // namespace
}  // namespace engine
