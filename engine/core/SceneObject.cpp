/*
 * Implements the scene tree and its transforms. Only local position, rotation and scale are
 * stored; world values are computed through the parent chain on each call, and world setters
 * convert back to local ones. An object is listed either in its parent's children or in its
 * scene's roots, and a tree shares one scene. Changes of activity or parent are finished by the
 * engine's ReconcileSubtree, after the fields are up to date.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
SceneObject& SceneObject::Create(std::string name, SceneObject* parent) {
    return Engine::Get().CreateObject(std::move(name), parent);
}

// Sets just the name and scene; linking into a parent or the roots is left to the caller.
SceneObject::SceneObject(std::string name, Scene& scene) : name_(std::move(name)), scene_(&scene) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
    // A rejected layer leaves the previous one in place. The limit matches the 32 bits of a
    // LayerMask.
    if (layer < 0 || layer > 31) {
        Log::Error("A layer must be between 0 and 31, not " + std::to_string(layer), this);
        return;
    }
    layer_ = layer;
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* object = this; object != nullptr; object = object->parent_) {
        if (!object->activeSelf_) {
            return false;
        }
    }
    return !IsDestroyed();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active || IsDestroyed()) {
        return;
    }
    // Stored before the engine call, which has to see the new flag.
    activeSelf_ = active;
    Engine::Get().ReconcileSubtree(*this);
}

void SceneObject::KeepAcrossLoads() {
    SceneObject& root = Root();
    Scene& kept = Engine::Get().KeptScene();
    // Already kept: going on would move the root to the end of the list.
    if (root.scene_ == &kept) {
        return;
    }
    // The old list is reached through root.scene_, so this must come before SetSceneRecursive
    // overwrites it.
    std::erase(root.scene_->roots_, &root);
    kept.roots_.push_back(&root);
    root.SetSceneRecursive(kept);
}

void SceneObject::SetSceneRecursive(Scene& scene) {
    scene_ = &scene;
    for (SceneObject* child : children_) {
        child->SetSceneRecursive(scene);
    }
}

// Scale applies first, then rotation, then translation. With scale 2, no rotation and position (1,
// 0, 0), the local point (3, 0, 0) lands at (7, 0, 0).
Mat4 SceneObject::LocalToWorld() const {
    Mat4 local = glm::translate(Mat4{1.0f}, localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4{1.0f}, localScale_);
    return parent_ != nullptr ? parent_->LocalToWorld() * local : local;
}

Vec3 SceneObject::Position() const {
    return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
}

// Inverts the parent's matrix, so no scale above this object may be zero on an axis.
void SceneObject::SetPosition(const Vec3& position) {
    localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(position) : position;
}

Quat SceneObject::Rotation() const {
    return parent_ != nullptr ? parent_->Rotation() * localRotation_ : localRotation_;
}

// Solves parent * local = world for the local rotation. Normalising keeps rounding errors from
// building up in the stored quaternion.
void SceneObject::SetRotation(const Quat& rotation) {
    const Quat normalized = glm::normalize(rotation);
    localRotation_ =
        parent_ != nullptr ? glm::normalize(glm::inverse(parent_->Rotation()) * normalized) : normalized;
}

// Multiplies scales axis by axis and ignores rotation, so it is only approximate when a rotated
// object sits under an unevenly scaled parent.
Vec3 SceneObject::LossyScale() const {
    return parent_ != nullptr ? parent_->LossyScale() * localScale_ : localScale_;
}

void SceneObject::SetPositionAndRotation(const Vec3& position, const Quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

void SceneObject::LookAt(const Vec3& worldPoint, const Vec3& up) {
    const Vec3 direction = worldPoint - Position();
    // Squared length, so points within about 1e-6 units are skipped: they give no direction to
    // face.
    if (SqrMagnitude(direction) > 1e-12f) {
        SetRotation(LookRotation(direction, up));
    }
}

// A local offset is turned by the rotation but not scaled, so its length is in world units.
void SceneObject::Translate(const Vec3& offset, bool inWorldSpace) {
    SetPosition(Position() + (inWorldSpace ? offset : Rotation() * offset));
}

// World turns multiply on the left and local turns on the right, which makes the latter go around
// the object's own axes.
void SceneObject::Rotate(const Vec3& eulerDegrees, bool inWorldSpace) {
    if (inWorldSpace) {
        SetRotation(Euler(eulerDegrees) * Rotation());
    } else {
        SetLocalRotation(localRotation_ * Euler(eulerDegrees));
    }
}

Vec3 SceneObject::TransformPoint(const Vec3& localPoint) const {
    return Vec3(LocalToWorld() * Vec4(localPoint, 1.0f));
}

Vec3 SceneObject::InverseTransformPoint(const Vec3& worldPoint) const {
    return Vec3(glm::inverse(LocalToWorld()) * Vec4(worldPoint, 1.0f));
}

Vec3 SceneObject::InverseTransformDirection(const Vec3& worldDirection) const {
    return glm::inverse(Rotation()) * worldDirection;
}

SceneObject& SceneObject::Root() {
    SceneObject* object = this;
    while (object->parent_ != nullptr) {
        object = object->parent_;
    }
    return *object;
}

// An object counts as a child of itself; SetParent relies on this to refuse itself as parent.
bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* object = this; object != nullptr; object = object->parent_) {
        if (object == &ancestor) {
            return true;
        }
    }
    return false;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_ || IsDestroyed()) {
        return;
    }
    if (parent != nullptr && parent->IsChildOf(*this)) {
        Log::Error("An object cannot become a child of itself or of its own children", this);
        return;
    }
    // Read while the old parent is still linked, since these getters go through parent_.
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();

    if (parent_ != nullptr) {
        parent_->RemoveChild(*this);
    } else {
        std::erase(scene_->roots_, this);
    }
    parent_ = parent;
    if (parent != nullptr) {
        parent->children_.push_back(this);
        // A new parent brings its scene to the whole subtree. An object that becomes a root stays
        // in the scene it has.
        if (parent->scene_ != scene_) {
            SetSceneRecursive(*parent->scene_);
        }
    } else {
        scene_->roots_.push_back(this);
    }

    // Runs after relinking because the setters convert through the new parent. World scale 6 under
    // a parent of scale 2 gives local 3; an axis where the parent's scale is 0 gets 0 instead of a
    // division by zero.
    if (keepWorld) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vec3 parentScale = parent != nullptr ? parent->LossyScale() : Vec3{1.0f};
        localScale_ = Vec3{parentScale.x != 0.0f ? worldScale.x / parentScale.x : 0.0f,
                           parentScale.y != 0.0f ? worldScale.y / parentScale.y : 0.0f,
                           parentScale.z != 0.0f ? worldScale.z / parentScale.z : 0.0f};
    }
    // Comes last, so that the engine works on the finished links, scene and transform.
    Engine& engine = Engine::Get();
    engine.hierarchyChanges_ += 1;
    engine.FollowDestroyedParent(*this);
    engine.ReconcileSubtree(*this);
}

void SceneObject::RemoveChild(SceneObject& child) {
    std::erase(children_, &child);
}

std::size_t SceneObject::SiblingIndex() const {
    const std::vector<SceneObject*>& siblings = parent_ != nullptr ? parent_->children_ : scene_->roots_;
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void SceneObject::SetSiblingIndex(std::size_t index) {
    std::vector<SceneObject*>& siblings = parent_ != nullptr ? parent_->children_ : scene_->roots_;
    auto current = std::find(siblings.begin(), siblings.end(), this);
    if (current == siblings.end()) {
        return;
    }
    siblings.erase(current);
    // Clamped after the removal, so any large index means last. Moving A to 2 in A, B, C, D gives
    // B, C, A, D.
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void SceneObject::SetAsLastSibling() {
    const std::vector<SceneObject*>& siblings = parent_ != nullptr ? parent_->children_ : scene_->roots_;
    SetSiblingIndex(siblings.size());
}

// Takes one name per round: "Arm/Hand" looks for Arm here, then Hand under it. The first child of
// a name is followed with no return to a later namesake, and an empty path gives null.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const auto child =
            std::find_if(current->children_.begin(), current->children_.end(),
                         [name](const SceneObject* candidate) { return candidate->name_ == name; });
        if (child == current->children_.end()) {
            return nullptr;
        }
        current = *child;
    }
    return current == this ? nullptr : const_cast<SceneObject*>(current);
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& attached = *component;
    // Owner and storage are set before Register, so the engine receives a component that already
    // belongs to its object.
    attached.owner_ = this;
    components_.push_back(std::move(component));
    Engine::Get().Register(attached);
    return attached;
}

// Erasing the unique_ptr deletes the component, so the caller's reference is dead afterwards.
void SceneObject::Detach(Component& component) {
    std::erase_if(components_,
                  [&component](const std::unique_ptr<Component>& held) { return held.get() == &component; });
}

bool SceneObject::SendMessage(std::string_view operation) {
    bool handled = false;
    // Goes by index because an operation may add components and reallocate the vector; those added
    // are visited too.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& component = *components_[i];
        if (!component.IsDestroyed() && component.HasOperation(operation)) {
            // The call stands left of ||, so a component is still called after an earlier one has
            // handled the message.
            handled = component.CallOperation(operation) || handled;
        }
    }
    return handled;
}

}  // namespace engine
