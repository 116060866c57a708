/*
 * Makes new object trees from a prefab by one of two routes: a template builds its own tree, while
 * a live object goes through a copier that needs the loaded content's type registry. The copier
 * first creates the objects and components, recording which copy belongs to which original, then
 * copies fields and runs the after-load hooks. A construction scope spans the work, so nothing
 * wakes before the tree is complete.
 */
#include "engine/content/Prefab.h"

#include <tuple>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Copies a live tree as it is now, mapping each original to its copy as it goes.
class LiveCopy {
public:
    explicit LiveCopy(const TypeRegistry& registry) : registry_(registry), context_(registry) {}

    // Meant for one call per instance, because the component list and the map keep what an earlier
    // call put there.
    SceneObject& Copy(const SceneObject& original, SceneObject* parent, bool keepWorld) {
        SceneObject& root = CopyObject(original, nullptr);
        // The copy has no parent yet, so its local transform is its world transform. An unscaled,
        // unrotated original at local x 1 under a parent at x 5 is put at x 6 here, and SetParent
        // then keeps that; without keepWorld the local x 1 stays and applies under the new parent.
        if (parent == nullptr || keepWorld) {
            root.SetLocalPosition(original.Position());
            root.SetLocalRotation(original.Rotation());
            root.SetLocalScale(original.LossyScale());
        }
        if (parent != nullptr) {
            root.SetParent(parent, keepWorld);
        }
        // Fields last: by now every reference into the tree has its copy to point at.
        for (const auto& [type, from, to] : components_) {
            type->CopyFields(type->SelfOf(*from), type->SelfOf(*to), context_);
        }
        // A separate loop, so that a hook can look at other components of the copy and find their
        // fields filled.
        for (const auto& [type, from, to] : components_) {
            type->RunAfterLoad(type->SelfOf(*to));
        }
        return root;
    }

private:
    SceneObject& CopyObject(const SceneObject& original, SceneObject* parent) {
        SceneObject& copy = SceneObject::Create(original.Name(), parent);
        copy.SetTag(original.Tag());
        copy.SetLayer(original.Layer());
        copy.SetLocalPosition(original.LocalPosition());
        copy.SetLocalRotation(original.LocalRotation());
        copy.SetLocalScale(original.LocalScale());
        if (!original.ActiveSelf()) {
            copy.SetActive(false);
        }
        context_.Map(original, copy);
        for (std::size_t i = 0; i < original.ComponentCount(); ++i) {
            Component& component = original.ComponentAt(i);
            if (component.IsDestroyed()) {
                continue;
            }
            // typeid of a reference gives the object's dynamic type, so a derived component is
            // looked up as itself and not as its base.
            const TypeInfo* type = registry_.Find(typeid(component));
            if (type == nullptr || type->Kind() != TypeKind::Component) {
                Log::Error("The copy of '" + original.Name() + "' has no " + component.TypeName() +
                               ": the type is not registered with the content types",
                           &original);
                continue;
            }
            Component& made = type->AddTo(copy);
            made.SetEnabled(component.Enabled());
            context_.Map(component, made);
            components_.emplace_back(type, &component, &made);
        }
        for (const SceneObject* child : original.Children()) {
            CopyObject(*child, &copy);
        }
        return copy;
    }

    const TypeRegistry& registry_;
    CopyContext context_;
    std::vector<std::tuple<const TypeInfo*, Component*, Component*>> components_;
};

}  // namespace

SceneObject* Instantiate(const Prefab& prefab, SceneObject* parent, bool keepWorld) {
    if (const Template* source = prefab.Source()) {
        // The root is the first node of a template, so front() is the new root; the template must
        // have at least one node.
        return source->Build(parent, keepWorld).front();
    }
    SceneObject* original = prefab.Object();
    if (original == nullptr) {
        Log::Error("Instantiate: the prefab is empty, or its object has been destroyed");
        return nullptr;
    }
    if (!Content::Exists()) {
        Log::Error("Instantiate: copying a live object needs the content types, but no content is loaded",
                   original);
        return nullptr;
    }
    const ConstructionScope scope;
    return &LiveCopy(Content::Get().Registry()).Copy(*original, parent, keepWorld);
}

SceneObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                         SceneObject* parent) {
    // One scope around both, so that the tree wakes where it is put.
    const ConstructionScope scope;
    // Position and rotation are overwritten below, so what keepWorld preserves here is the root's
    // world scale.
    SceneObject* root = Instantiate(prefab, parent, true);
    if (root != nullptr) {
        root->SetPositionAndRotation(position, rotation);
    }
    return root;
}

}  // namespace engine
