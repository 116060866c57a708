/*
 * Sets up an engine with a fixed clock and a loaded content pack for tests, and steps it by
 * frames, by seconds or until a condition holds. The constructor fills the registry before the
 * pack is loaded with it, then applies the pack's settings to the engine.
 */
#include "testkit/GameScene.h"

#include <chrono>
#include <stdexcept>
#include <thread>
#include <utility>

#include "testkit/PackLoading.h"

namespace testkit {

// Sleeps a millisecond between frames, giving work on other threads real time to finish. `done` is
// asked after each tick, so zero maxFrames returns false without asking.
bool RunPacedUntil(engine::Engine& engine, const std::function<bool()>& done, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        engine.Tick();
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

GameSceneTest::GameSceneTest(Registration registration, std::vector<std::string> folders, double frameSeconds,
                             const std::string& pack)
    : frameSeconds_(frameSeconds) {
    registration(registry_);
    content_ = LoadPack(pack, registry_, std::move(folders));
    engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::FixedClock>(frameSeconds));
    if (content_ != nullptr) {
        content_->Settings().ApplyTo(*engine_);
    }
}

GameSceneTest::~GameSceneTest() {
    // Ends the engine while content_ and registry_ still exist.
    engine_.reset();
}

const engine::Template& GameSceneTest::Template(std::string_view id) const {
    const engine::Template* found = content_ != nullptr ? content_->FindTemplate(id) : nullptr;
    // A pack that did not load ends here too, as an exception.
    if (found == nullptr) {
        throw std::out_of_range("no template has the id " + std::string(id));
    }
    return *found;
}

engine::SceneObject& GameSceneTest::Instantiate(std::string_view id, engine::SceneObject* parent) const {
    return *engine::Instantiate(Template(id), parent);
}

engine::SceneObject& GameSceneTest::Instantiate(std::string_view id, const engine::Vec3& position,
                                                const engine::Quat& rotation) const {
    return *engine::Instantiate(Template(id), position, rotation);
}

void GameSceneTest::RunFor(double seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.3 / 0.1 comes out just below 3 and would otherwise
    // be cut to 2.
    engine_->RunFrames(static_cast<int>(seconds / frameSeconds_ + 0.5));
}

bool GameSceneTest::RunUntil(const std::function<bool()>& done, int maxFrames) {
    return engine_->RunUntil(done, maxFrames);
}

}  // namespace testkit
