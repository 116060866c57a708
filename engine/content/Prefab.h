#pragma once
// What pools and spawners instantiate: a template from content, or a live scene object.
//
//     engine::Prefab bulletPrefab;            // a field; content names a template id, or
//                                             // {"object": "Body/Bullet"} inside the same tree
//     engine::SceneObject* bullet = engine::Instantiate(bulletPrefab, poolRoot, false);
//
// A template builds its tree as the content describes it. A live object is copied as it is now:
// its children, its components (also those added while the game runs) and their registered fields;
// references that point inside the copied tree point inside the copy, references to anything else
// keep their target. Either way every component's after-load hook has run, and then the whole new
// tree wakes at once (wake and enable steps in creation order), so no wake step sees a half-built
// tree.

#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace engine {

class Template;

class Prefab {
public:
    Prefab() = default;
    Prefab(const Template& source) : template_(&source) {}       // NOLINT(google-explicit-constructor)
    Prefab(SceneObject& object) : object_(object) {}             // NOLINT(google-explicit-constructor)
    Prefab(const Ref<SceneObject>& object) : object_(object) {}  // NOLINT(google-explicit-constructor)

    const Template* Source() const { return template_; }
    SceneObject* Object() const { return object_.Get(); }
    // False when nothing is set or the object it named has been destroyed.
    explicit operator bool() const { return template_ != nullptr || object_; }
    bool operator==(const Prefab& other) const {
        return template_ == other.template_ && object_.Get() == other.object_.Get();
    }

private:
    const Template* template_ = nullptr;
    Ref<SceneObject> object_;
};

// Builds a new tree from the prefab under `parent` (the active scene when null). With `keepWorld`
// the new root keeps the world transform it has in the prefab; otherwise its transform in the prefab
// becomes its transform relative to `parent`. Without a parent the root takes the prefab's world
// transform. Null (with an error log) when the prefab is empty.
SceneObject* Instantiate(const Prefab& prefab, SceneObject* parent = nullptr, bool keepWorld = false);
// The same, with the new root placed at a world position and rotation before anything wakes.
SceneObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                         SceneObject* parent = nullptr);

}  // namespace engine
