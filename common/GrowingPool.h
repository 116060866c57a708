#pragma once
// Small pools (floating texts, off-screen markers, health-bar dividers, ragdolls): lists of copies of
// one template that only grow. A copy is free by its pool's own rule (its object is switched off, and
// for markers never handed out); a request takes the first free copy in list order and, when there is
// none, makes a few more and looks once again.

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/content/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace GrowingPool {

// Appends `amount` new copies of `prefab` under `parent`, each readied by `prepare` and switched off
// before it wakes. A copy whose root lacks a T is an error of the template: it is logged and
// destroyed, and growing stops.
template <class T, class Prepare = void (*)(T&)>
void Grow(
    std::vector<engine::Ref<T>>& pool, const engine::Prefab& prefab, engine::SceneObject* parent, int amount,
    Prepare prepare = [](T& /*copy*/) {}) {
    const engine::ConstructionScope scope;
    for (int i = 0; i < amount; ++i) {
        engine::SceneObject* object = engine::Instantiate(prefab, parent, false);
        if (object == nullptr) {
            return;
        }
        T* copy = object->GetComponent<T>();
        if (copy == nullptr) {
            engine::Log::Error("The pooled object '" + object->Name() + "' has no " +
                               engine::ShortTypeName(typeid(T)) + " on its root");
            engine::Destroy(*object);
            return;
        }
        prepare(*copy);
        object->SetActive(false);
        pool.emplace_back(copy);
    }
}

// The first copy that `isFree` accepts; else `grow()` runs and the list is searched once more. Null
// when growing brought no free copy (a broken template, logged where it was found).
template <class T, class IsFree, class GrowMore>
T* FirstFree(const std::vector<engine::Ref<T>>& pool, IsFree isFree, GrowMore grow) {
    const auto search = [&pool, &isFree]() -> T* {
        for (const engine::Ref<T>& copy : pool) {
            if (T* live = copy.Get(); live != nullptr && isFree(*live)) {
                return live;
            }
        }
        return nullptr;
    };
    if (T* found = search()) {
        return found;
    }
    grow();
    return search();
}

// Free while its object is switched off (its own flag, whatever its parents).
inline bool IsInactive(const engine::Component& copy) {
    return !copy.Owner().ActiveSelf();
}

}  // namespace GrowingPool
