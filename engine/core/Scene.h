#pragma once
// A loaded scene: its name, its build index and its root objects in order.

#include <string>
#include <utility>
#include <vector>

namespace engine {

class SceneObject;

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    // Place in the build list; -1 for scenes made at run time.
    int BuildIndex() const { return buildIndex_; }
    bool IsLoaded() const { return loaded_; }
    const std::vector<SceneObject*>& Roots() const { return roots_; }

private:
    friend class Engine;
    friend class SceneObject;

    std::string name_;
    int buildIndex_;
    bool loaded_ = true;
    std::vector<SceneObject*> roots_;
};

}  // namespace engine
