/*
 * Switches scenes by build index, at once or through a queue of operations that the frame update
 * works off. Both ways end in the same load: find the file, create and activate the new scene,
 * unload the old ones, build the objects, raise the event. The queue is served from the front, at
 * most one activation per frame, so an operation that waits for permission holds up those behind
 * it at progress 0.
 */
#include "engine/content/SceneLoader.h"

#include <algorithm>

#include "engine/content/Content.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// What an asynchronous load reports while it waits for its activation.
constexpr float kReadyProgress = 0.9f;

}  // namespace

SceneLoader& SceneLoader::Get() {
    return Engine::Get().OwnedSystem<SceneLoader>();
}

int SceneLoader::SceneCount() const {
    return static_cast<int>(Content::Get().Settings().Scenes().size());
}

std::string SceneLoader::SceneName(int buildIndex) const {
    const std::vector<std::string>& scenes = Content::Get().Settings().Scenes();
    return buildIndex >= 0 && buildIndex < static_cast<int>(scenes.size())
               ? scenes[static_cast<std::size_t>(buildIndex)]
               : std::string();
}

const Template* SceneLoader::SceneFile(int buildIndex) const {
    const std::string name = SceneName(buildIndex);
    const Template* scene = name.empty() ? nullptr : Content::Get().FindScene(name);
    if (scene == nullptr) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: " +
                   (name.empty() ? "it is not in the build list" : "its file was not loaded"));
    }
    return scene;
}

Scene* SceneLoader::LoadScene(int buildIndex) {
    const Template* file = SceneFile(buildIndex);
    if (file == nullptr) {
        return nullptr;
    }
    Engine& engine = Engine::Get();
    // A copy taken before the new scene exists, so the loop below cannot unload the new scene and
    // does not walk a list that unloading changes.
    std::vector<Scene*> previous = engine.LoadedScenes();
    std::erase(previous, &engine.KeptScene());
    Scene& scene = engine.CreateScene(file->Id(), buildIndex);
    // Must precede Build, which puts objects without a parent into the active scene.
    engine.SetActiveScene(scene);
    for (Scene* old : previous) {
        engine.UnloadScene(*old);
    }
    file->Build(nullptr, false);
    sceneLoaded.Raise(scene);
    return &scene;
}

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadSceneAsync(int buildIndex) {
    // A bad index is refused when asked for, not frames later.
    if (SceneFile(buildIndex) == nullptr) {
        return nullptr;
    }
    pending_.push_back(std::make_shared<SceneLoadOperation>(buildIndex));
    return pending_.back();
}

void SceneLoader::UpdateFrame(float /*deltaSeconds*/) {
    if (pending_.empty()) {
        return;
    }
    // This shared pointer keeps the operation alive after it leaves the queue, even if the caller
    // dropped theirs.
    const std::shared_ptr<SceneLoadOperation> operation = pending_.front();
    operation->progress_ = kReadyProgress;
    if (!operation->allowActivation_) {
        return;
    }
    // Removed before loading, so handlers run by the load can queue further loads without
    // disturbing this one.
    pending_.pop_front();
    LoadScene(operation->buildIndex_);
    operation->progress_ = 1.0f;
    operation->done_ = true;
    operation->completed.Raise();
}

}  // namespace engine
