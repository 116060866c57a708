/*
 * Defines the tree node that owns its components and points to its parent, children and scene
 * without owning them. AddComponent builds a component and passes it to Attach, which stores and
 * registers it. The lookups test components with dynamic_cast and skip destroyed ones, going up
 * through parent_ or down through VisitChildren. Component's own lookups are defined at the end,
 * where SceneObject is complete, and forward to the owner.
 */
#pragma once
// An object in a scene: a name, a tag, a layer, an active flag, a transform in a hierarchy, and the
// components that give it behaviour.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class Scene;

// The constructor is private, so outside code makes objects through Create, which has the engine
// build them.
class SceneObject final : public Object {
public:
    // Creates an active object in the active scene, or under `parent` (keeping its local transform
    // at the identity).
    static SceneObject& Create(std::string name = "New Object", SceneObject* parent = nullptr);
    ~SceneObject() override;

    // Returns a copy; NameRef avoids it, but its reference shows the new text after SetName.
    std::string Name() const override { return name_; }
    const std::string& NameRef() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer);  // 0 to 31

    // Own flag and the effective flag: active only when it and every parent are.
    bool ActiveSelf() const { return activeSelf_; }
    // Walks up the parents on each call, and is false for a destroyed object even if the flags are
    // set.
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Can change during the object's life: SetParent and KeepAcrossLoads both move whole subtrees
    // to another scene.
    Scene& OwnerScene() const { return *scene_; }
    // Moves the object's root into the scene that survives scene loads.
    void KeepAcrossLoads();

    // Transform. World values go through every parent.
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& position) { localPosition_ = position; }
    Quat LocalRotation() const { return localRotation_; }
    // Rotation formulas here assume a unit quaternion, so the input is normalised on the way in.
    void SetLocalRotation(const Quat& rotation) { localRotation_ = glm::normalize(rotation); }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(const Vec3& scale) { localScale_ = scale; }
    // Worked out from the quaternion, so the angles may differ from those that were set while
    // meaning the same rotation.
    Vec3 LocalEulerAngles() const { return EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { localRotation_ = Euler(degrees); }

    Vec3 Position() const;
    void SetPosition(const Vec3& position);
    Quat Rotation() const;
    void SetRotation(const Quat& rotation);
    Vec3 WorldEulerAngles() const { return EulerAngles(Rotation()); }
    void SetWorldEulerAngles(const Vec3& degrees) { SetRotation(Euler(degrees)); }
    Vec3 LossyScale() const;
    void SetPositionAndRotation(const Vec3& position, const Quat& rotation);

    // The axes are turned by the world rotation alone, so scale does not change their length.
    Vec3 Forward() const { return Rotation() * axis::Forward; }
    Vec3 Right() const { return Rotation() * axis::Right; }
    Vec3 Up() const { return Rotation() * axis::Up; }
    void SetForward(const Vec3& forward) { SetRotation(LookRotation(forward)); }
    void LookAt(const Vec3& worldPoint, const Vec3& up = axis::Up);
    void Translate(const Vec3& offset, bool inWorldSpace = false);
    void Rotate(const Vec3& eulerDegrees, bool inWorldSpace = false);

    Mat4 LocalToWorld() const;
    Vec3 TransformPoint(const Vec3& localPoint) const;
    Vec3 InverseTransformPoint(const Vec3& worldPoint) const;
    // Uses rotation only, unlike TransformPoint: position and scale have no effect, and the length
    // is kept.
    Vec3 TransformDirection(const Vec3& localDirection) const { return Rotation() * localDirection; }
    Vec3 InverseTransformDirection(const Vec3& worldDirection) const;

    // Hierarchy.
    SceneObject* Parent() const { return parent_; }
    SceneObject& Root();
    // Re-parents; with `keepWorld` the world transform stays, otherwise the local one does.
    // A null parent makes it a root of its scene.
    void SetParent(SceneObject* parent, bool keepWorld = true);
    bool IsChildOf(const SceneObject& ancestor) const;
    std::size_t ChildCount() const { return children_.size(); }
    // The index is not checked and must be below ChildCount().
    SceneObject& Child(std::size_t index) const { return *children_[index]; }
    // The live list, not a copy: re-parenting or reordering children while iterating over it
    // invalidates the iterators.
    const std::vector<SceneObject*>& Children() const { return children_; }
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Passes the full sibling count and relies on SetSiblingIndex to clamp it.
    void SetAsLastSibling();
    // A direct child by name, or a descendant by a path of names joined by "/"; null when missing.
    SceneObject* FindChild(std::string_view path) const;

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Counts destroyed components too, as long as they are still held, so callers of ComponentAt
    // may need to test IsDestroyed.
    std::size_t ComponentCount() const { return components_.size(); }
    Component& ComponentAt(std::size_t index) const { return *components_[index]; }

    // Calls the named operation on every component that defines it; false when none does.
    bool SendMessage(std::string_view operation);

private:
    friend class Engine;
    friend class Scene;
    friend class Component;

    SceneObject(std::string name, Scene& scene);
    Component& Attach(std::unique_ptr<Component> component);
    void Detach(Component& component);
    void RemoveChild(SceneObject& child);
    void SetSceneRecursive(Scene& scene);
    template <class T, class Visit>
    bool VisitChildren(bool includeInactive, Visit&& visit) const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // Set by the constructor and equal throughout a tree, which SetSceneRecursive maintains.
    Scene* scene_ = nullptr;
    // Null for a root, which is then listed in its scene's roots.
    SceneObject* parent_ = nullptr;
    // Sibling order, which FindChild and the downward searches follow.
    std::vector<SceneObject*> children_;
    // In order of attachment. Holding pointers keeps each component at a fixed address when the
    // vector grows.
    std::vector<std::unique_ptr<Component>> components_;
    std::size_t registryIndex_ = 0;  // place in the engine's object list

    Vec3 localPosition_{0.0f};
    // The identity rotation, with w given first.
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
};

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    std::unique_ptr<T> component = std::make_unique<T>(std::forward<Args>(args)...);
    // Set before Attach, so the component has its operations when the engine registers it. The
    // table is that of exactly T, the type being built.
    component->operations_ = &OperationTable::Of<T>();
    // Taken before the move empties the pointer; it also keeps the type T, which Attach returns
    // only as Component.
    T& made = *component;
    Attach(std::move(component));
    return made;
}

// Returns the first match in order of attachment. T may be a base class or an interface, since the
// cast looks at the component's real type.
template <class T>
T* SceneObject::GetComponent() const {
    for (const std::unique_ptr<Component>& component : components_) {
        if (component->IsDestroyed()) {
            continue;
        }
        if (T* match = dynamic_cast<T*>(component.get())) {
            return match;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> matches;
    for (const std::unique_ptr<Component>& component : components_) {
        if (T* match = dynamic_cast<T*>(component.get()); match != nullptr && !component->IsDestroyed()) {
            matches.push_back(match);
        }
    }
    return matches;
}

// The search begins with this object itself.
template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const SceneObject* object = this; object != nullptr; object = object->parent_) {
        if (!includeInactive && !object->ActiveInHierarchy()) {
            // Moves on to the parent instead of stopping: an inactive child of an active root is
            // passed over, but the root can still supply the match.
            continue;
        }
        if (T* match = object->GetComponent<T>()) {
            return match;
        }
    }
    return nullptr;
}

// Depth first, this object first; stops when `visit` returns true.
template <class T, class Visit>
bool SceneObject::VisitChildren(bool includeInactive, Visit&& visit) const {
    // Ends the whole branch, since nothing below an inactive object can be active.
    if (!includeInactive && !ActiveInHierarchy()) {
        return false;
    }
    // `visit` must not add components or children, because both loops hold iterators into those
    // vectors.
    for (const std::unique_ptr<Component>& component : components_) {
        if (T* match = dynamic_cast<T*>(component.get()); match != nullptr && !component->IsDestroyed()) {
            if (visit(match)) {
                return true;
            }
        }
    }
    for (const SceneObject* child : children_) {
        // Passes on the same callable, so state it captured is shared by all levels, and a true
        // result ends the search at each of them.
        if (child->VisitChildren<T>(includeInactive, visit)) {
            return true;
        }
    }
    return false;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitChildren<T>(includeInactive, [&found](T* match) {
        found = match;
        // True stops the walk at the first match, so a component on this object comes before those
        // on its children.
        return true;
    });
    return found;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> matches;
    VisitChildren<T>(includeInactive, [&matches](T* match) {
        matches.push_back(match);
        // False keeps the walk going, so matches are gathered parent before child.
        return false;
    });
    return matches;
}

// Attach sets owner_ after construction, so a component cannot use these lookups in its
// constructor.
template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return owner_->GetComponentInParent<T>(includeInactive);
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
