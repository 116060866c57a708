/*
 * Checks that animation content read from a pack on disk arrives intact in components, controllers
 * and curves. The fixture registers the types, loads the pack and collects the load errors; tests
 * then find assets by path or build objects from a template. One test plays a loaded controller
 * through engine frames, and another loads a second pack that has to be refused. The registry must
 * know the types before a load, since the files are read through it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimContent.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Easing.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/TrailRenderer.h"
#include "engine/content/Content.h"
#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// An asset of the game's kind that holds an easing curve and a named easing.
class EaseCurve : public Asset {
public:
    // Ties the names used in content files to the members they fill.
    static void Describe(TypeBuilder<EaseCurve>& type) {
        type.Field("curve", &EaseCurve::curve).Field("ease", &EaseCurve::ease);
    }

    AnimationCurve curve;
    // Differs from the InOutSine expected after loading, so the test can tell a value that was
    // read from one left alone.
    Ease ease = Ease::Linear;
};

class WaveEvents : public Component {
public:
    std::vector<std::string> calls;

    // Makes the methods callable by name, which is how an animation event finds them.
    static void Describe(TypeBuilder<WaveEvents>& type) {
        type.Operation("CallWave", &WaveEvents::CallWave)
            .Operation("HideCountDown", &WaveEvents::HideCountDown);
    }
    void CallWave() { calls.emplace_back("CallWave"); }
    void HideCountDown() { calls.emplace_back("HideCountDown"); }
};

class AnimContentTest : public ::testing::Test {
protected:
    AnimContentTest() {
        RegisterAnimContent(registry);
        registry.Add<EaseCurve>();
        registry.Add<WaveEvents>();
        // A failed load leaves this null. A constructor cannot use ASSERT macros, so each test
        // checks the pointer itself and prints Errors() with the failure.
        content = Content::Load(std::filesystem::path(BRACKWYN_SOURCE_DIR) / "engine/tests/anim/pack",
                                registry, errors);
    }

    std::string Errors() const {
        std::string text;
        for (const ContentError& error : errors) {
            text += error.ToString() + "\n";
        }
        return text;
    }

    LogCapture log;
    TypeRegistry registry;
    std::vector<ContentError> errors;
    std::unique_ptr<Content> content;
    // Each frame lasts exactly 0.1 s, which the frame counts below depend on. Members are
    // destroyed in reverse order, so the engine goes before the content, and the content before
    // the registry.
    Engine engine{std::make_unique<FixedClock>(0.1)};
};

TEST_F(AnimContentTest, ATemplateBuildsItsMediaComponentsFromContent) {
    ASSERT_NE(content, nullptr) << Errors();
    SceneObject* screen = Instantiate(*content->FindTemplate("WaveScreen"));
    ASSERT_NE(screen, nullptr);
    SceneObject& body = *screen->FindChild("Body");

    const auto& renderer = *body.GetComponent<Renderer>();
    // Compares pointers: the renderer must share the asset that the content holds, not have an
    // equal copy.
    EXPECT_EQ(renderer.material.Get(), content->FindAsset<Material>("Anim/CarPaint"));
    EXPECT_EQ(renderer.GetColor("_Color"), colors::Red);
    EXPECT_EQ(renderer.bounds, (Bounds{{0.0f, 0.5f, 0.0f}, {1.0f, 0.5f, 2.0f}}));

    const auto& trail = *body.GetComponent<TrailRenderer>();
    // Loaded numbers are compared exactly, so each must read as the same float as the literal
    // here.
    EXPECT_EQ(trail.time, 4.0f);
    EXPECT_EQ(trail.minVertexDistance, 0.5f);
    EXPECT_FALSE(trail.emitting);

    const auto& particles = *body.GetComponent<ParticleSystem>();
    EXPECT_FALSE(particles.IsPlaying()) << "it does not play on awake";
    EXPECT_EQ(particles.startColor, (Color{0.2f, 0.4f, 0.6f, 1.0f}));
    // Halfway through, alpha alone has dropped to 0.5.
    EXPECT_EQ(particles.colorOverLifetime.Evaluate(0.5f), (Color{1.0f, 1.0f, 1.0f, 0.5f}));
    EXPECT_EQ(particles.shapeScale, Vec3(2.0f, 0.8f, 0.2f));
    EXPECT_EQ(particles.stopAction, ParticleStopAction::Disable);
    EXPECT_EQ(particles.maxParticles, 50);
    EXPECT_FALSE(particles.emissionEnabled);
}

TEST_F(AnimContentTest, ALoadedControllerPlaysItsTimelineAndCallsItsEvents) {
    ASSERT_NE(content, nullptr) << Errors();
    SceneObject* screen = Instantiate(*content->FindTemplate("WaveScreen"));
    // Not part of the template; added to the animator's own object before the first frame, so it
    // is there when the events fire.
    auto& events = screen->AddComponent<WaveEvents>();
    auto& animator = *screen->GetComponent<Animator>();
    EXPECT_TRUE(animator.IsInState("Hidden"));
    animator.SetTrigger("Show");
    // Four frames at speed 2 reach 0.8 s of the clip, still short of the event at 1.0 s.
    engine.RunFrames(4);
    EXPECT_TRUE(events.calls.empty());
    engine.Tick();  // 0.5 s at speed 2: the clip's 1.0 s
    EXPECT_EQ(events.calls, std::vector<std::string>{"CallWave"});
    // Another 0.6 s of clip time, to 1.6 s, has to cover both the second event and the return to
    // Hidden.
    engine.RunFrames(3);
    EXPECT_EQ(events.calls, (std::vector<std::string>{"CallWave", "HideCountDown"}));
    EXPECT_TRUE(animator.IsInState("Hidden"));
}

TEST_F(AnimContentTest, CurvesAndEasingsReadByNameOrNumber) {
    ASSERT_NE(content, nullptr) << Errors();
    const auto& ease = *content->FindAsset<EaseCurve>("Anim/AccelerateEase");
    EXPECT_EQ(ease.ease, Ease::InOutSine);
    // Stops here on a wrong count, because the next line indexes the second key.
    ASSERT_EQ(ease.curve.keys.size(), 2u);
    EXPECT_EQ(ease.curve.keys[1].weightedMode, WeightedMode::Both);
    EXPECT_NEAR(ease.curve.Evaluate(0.2f), 0.5f, 1e-4f);
}

TEST_F(AnimContentTest, AControllerThatCannotWorkFailsTheLoadNamingItsFile) {
    ASSERT_NE(content, nullptr) << Errors();
    content.reset();  // one pack at a time
    std::vector<ContentError> brokenErrors;
    const std::unique_ptr<Content> broken = Content::Load(
        std::filesystem::path(BRACKWYN_SOURCE_DIR) / "engine/tests/anim/broken-pack", registry, brokenErrors);
    // One faulty asset is enough for the whole load to return null, with the reason left in the
    // error list.
    EXPECT_EQ(broken, nullptr);
    ASSERT_EQ(brokenErrors.size(), 1u);
    // The file's path comes first, followed by the same wording that
    // AnimatorController::Problems() uses.
    EXPECT_EQ(brokenErrors[0].ToString(),
              "assets/Anim/Broken.json: state 'Idle': the transition to 'Gone' leads to no state");
}

}  // namespace
}  // namespace engine
