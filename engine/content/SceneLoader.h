#pragma once
// Scenes by build index: the settings' build list names them, scenes/<name>.json holds each.
//
// Loading a scene unloads every loaded scene except the kept one (Engine::UnloadScene: objects kept
// across loads survive), builds the new scene's objects as the active scene, lets them wake and then
// raises `sceneLoaded`; their start steps follow in the next frame. The active scene's name and build
// index are Engine::ActiveScene()'s.
//
// An asynchronous load goes on over frames in the frame update: content is read and checked when
// the pack loads, so a load is ready (progress 0.9) one frame after it was asked for, then waits
// there while its activation is not allowed, and activates (progress 1, done, `completed`) in the
// first frame update that finds it allowed. Loads asked for while one is pending follow in order.

#include <deque>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"

namespace engine {

class Template;

class SceneLoadOperation {
public:
    explicit SceneLoadOperation(int buildIndex) : buildIndex_(buildIndex) {}
    SceneLoadOperation(const SceneLoadOperation&) = delete;
    SceneLoadOperation& operator=(const SceneLoadOperation&) = delete;

    int BuildIndex() const { return buildIndex_; }
    // 0 when asked for, 0.9 when ready to activate, 1 when done.
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    // True at first; while false, a ready load waits.
    bool AllowActivation() const { return allowActivation_; }
    void SetAllowActivation(bool allow) { allowActivation_ = allow; }

    // Raised once, after the scene has loaded.
    Event<> completed;

private:
    friend class SceneLoader;

    int buildIndex_;
    float progress_ = 0.0f;
    bool done_ = false;
    bool allowActivation_ = true;
};

class SceneLoader final : public EngineSystem {
public:
    // The running engine's scene loader, made on first use.
    static SceneLoader& Get();

    // Scenes of the loaded content's build list.
    int SceneCount() const;
    // The name of a build index, or empty outside the list.
    std::string SceneName(int buildIndex) const;

    // Loads the scene now. Null, with an error log, for an index outside the build list.
    Scene* LoadScene(int buildIndex);
    // Starts an asynchronous load. Null, with an error log, for an index outside the build list.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);

    // Raised after a scene has loaded and its objects have woken.
    Event<Scene&> sceneLoaded;

    void UpdateFrame(float deltaSeconds) override;

private:
    const Template* SceneFile(int buildIndex) const;

    std::deque<std::shared_ptr<SceneLoadOperation>> pending_;
};

}  // namespace engine
