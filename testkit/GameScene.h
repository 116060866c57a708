#pragma once
// The headless scene a game library's tests run in: the registry filled by the library's own
// registration function, the game pack's chosen folders, and an engine on a fixed clock with the
// pack's settings. A test instantiates templates by id and runs frames until something holds.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/math/Math.h"

namespace testkit {

// Runs frames of `engine`, each followed by a millisecond of wall time, until `done` holds after one;
// false when `maxFrames` ran out first. For tests whose answers come on other threads (the local
// backend's), so that they meet the frames that wait for them.
bool RunPacedUntil(engine::Engine& engine, const std::function<bool()>& done, int maxFrames);

class GameSceneTest : public ::testing::Test {
protected:
    using Registration = void (*)(engine::TypeRegistry& registry);

    // Loads `folders` of the game pack (or of `pack`, as LoadPack takes it) with the types of
    // `registration`; each frame is `frameSeconds`.
    GameSceneTest(Registration registration, std::vector<std::string> folders, double frameSeconds,
                  const std::string& pack = "content");
    ~GameSceneTest() override;

    void SetUp() override { ASSERT_NE(content_, nullptr) << "the pack did not load"; }

    // The template of that id; a missing one throws, which fails the test.
    const engine::Template& Template(std::string_view id) const;
    // A new copy of the template of that id, under `parent` (the active scene when null).
    engine::SceneObject& Instantiate(std::string_view id, engine::SceneObject* parent = nullptr) const;
    engine::SceneObject& Instantiate(std::string_view id, const engine::Vec3& position,
                                     const engine::Quat& rotation) const;

    // Runs the frames that make up `seconds` of game time at full speed, rounded to whole frames.
    void RunFor(double seconds);
    // Runs frames until `done` holds after one, at most `maxFrames`; false when it never did.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);

    const double frameSeconds_;
    engine::TypeRegistry registry_;
    std::unique_ptr<engine::Content> content_;
    std::unique_ptr<engine::Engine> engine_;  // goes before the content its objects hold
};

}  // namespace testkit
