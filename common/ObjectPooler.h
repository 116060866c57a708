#pragma once
// Pools of copies of one template, handed out again instead of being made and destroyed in play.
//
// A copy is free while its object is inactive (its own flag) and in use while it is active, so a
// pooled object goes back to its pool by switching itself off; there is no return call. Pools grow
// and never shrink, and every search takes the first match in creation order. A pool never destroys
// its copies: they belong to the owner's scene. A copy destroyed by someone else is passed over.
// Main thread only.

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/content/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "interfaces/common/PoolObjectBase.h"

namespace Brackwyn::Common {

namespace detail {

// A random int from 0 to 89897786 drawn from the engine's random source, plus the low 32 bits of
// the current timestamp, wrapping around. Nothing makes the ids unique.
int NextPoolId();

}  // namespace detail

template <class T>
class ObjectPooler {
    static_assert(std::is_base_of_v<PoolObjectBase, T>, "pooled components derive from PoolObjectBase");

public:
    // Places a new copy under `transform` (the default parent, which may be null).
    using SetObjectParentAction = std::function<void(T& poolObject, engine::SceneObject* transform)>;

    std::vector<engine::Ref<T>> PooledObjects;  // every copy ever made, in creation order
    int MaxPooledObjects = -1;                  // the cap of GetObject growth; 0 or less: no cap

    // Makes `prePooledObjectsCount` inactive copies. A missing template is logged, and the pool then
    // hands out nothing.
    ObjectPooler(engine::Prefab pooledObject, int prePooledObjectsCount,
                 engine::SceneObject* defaultParent = nullptr, bool worldPositionStays = true,
                 SetObjectParentAction customObjectParentAction = nullptr) {
        if (!pooledObject) {
            engine::Log::Error("Pooled Object CAN NOT BE NULL!!");
            return;
        }
        _pooledObject = std::move(pooledObject);
        _defaultParent = defaultParent;
        _worldPositionStays = worldPositionStays;
        _customObjectParentAction = std::move(customObjectParentAction);
        for (int i = 0; i < prePooledObjectsCount; ++i) {
            if (MakeCopy(Activation::Off) == nullptr) {
                return;
            }
        }
    }

    // The first free copy, switched on; else a new one; else, at the cap, copy 0 although in use.
    T* GetObject() { return Get(Activation::On, Growth::Capped); }
    // As GetObject, but a new copy keeps the active state of the template.
    T* GetObjectOff() { return Get(Activation::AsTemplate, Growth::Capped); }
    // As GetObject, but a reached cap grows by 10 and a new copy is made.
    T* GetObjectPastMax() { return Get(Activation::On, Growth::PastCap); }

    // The first copy with that id, switched on; null when none has it.
    T* GetObjectById(int id) {
        for (const engine::Ref<T>& copy : PooledObjects) {
            if (T* live = copy.Get(); live != nullptr && live->poolID == id) {
                live->Owner().SetActive(true);
                return live;
            }
        }
        return nullptr;
    }

    // Every copy back in the pool.
    void ResetAllPooledObjects() {
        for (const engine::Ref<T>& copy : PooledObjects) {
            Deactivate(copy);
        }
    }

    // Switches off the copies at list positions `startingIndex` to `startingIndex + count - 1`,
    // whatever their state. The bound is the number of active copies: beyond it (or with a negative
    // argument) nothing changes and the error is logged.
    void ResetRange(int startingIndex, int count) {
        if (startingIndex < 0 || count < 0 || startingIndex + count > ActiveCount()) {
            engine::Log::Error("[ObjectPooler]::ResetRange : Index out of range.");
            return;
        }
        for (int i = startingIndex; i < startingIndex + count; ++i) {
            Deactivate(PooledObjects[static_cast<std::size_t>(i)]);
        }
    }

    int PooledObjectsCount() const { return static_cast<int>(PooledObjects.size()); }
    int ActiveCount() const {
        return static_cast<int>(std::count_if(PooledObjects.begin(), PooledObjects.end(), IsActive));
    }
    bool IsAnyActive() const { return std::any_of(PooledObjects.begin(), PooledObjects.end(), IsActive); }
    // The active copies in list order.
    std::vector<T*> GetAllActive() const {
        std::vector<T*> active;
        for (const engine::Ref<T>& copy : PooledObjects) {
            if (IsActive(copy)) {
                active.push_back(copy.Get());
            }
        }
        return active;
    }

private:
    enum class Activation { On, Off, AsTemplate };
    enum class Growth { Capped, PastCap };

    static constexpr int kCapGrowth = 10;

    T* Get(Activation activation, Growth growth) {
        if (!_pooledObject) {
            engine::Log::Error("Invalid Pooled Object");
            return nullptr;
        }
        for (const engine::Ref<T>& copy : PooledObjects) {
            T* live = copy.Get();
            if (live != nullptr && !live->Owner().ActiveSelf()) {
                live->Owner().SetActive(true);
                if (_defaultParent) {
                    live->Owner().SetAsLastSibling();
                }
                return live;
            }
        }
        if (MaxPooledObjects > 0 && PooledObjectsCount() >= MaxPooledObjects) {
            if (growth == Growth::PastCap) {
                MaxPooledObjects += kCapGrowth;
            } else if (T* first = FirstLive()) {
                first->Owner().SetAsFirstSibling();
                return first;
            }
        }
        T* made = MakeCopy(activation);
        if (made != nullptr) {
            made->Owner().SetAsLastSibling();
        }
        return made;
    }

    // Built, placed, switched as asked, named and listed before any of it wakes.
    T* MakeCopy(Activation activation) {
        const engine::ConstructionScope scope;
        engine::SceneObject* parent = _defaultParent.Get();
        // A placement action puts the copy where it goes in place of the default parenting.
        engine::SceneObject* object = engine::Instantiate(
            _pooledObject, _customObjectParentAction ? nullptr : parent, _worldPositionStays);
        if (object == nullptr) {
            return nullptr;
        }
        T* copy = object->GetComponent<T>();
        if (copy == nullptr) {
            engine::Log::Error("The pooled object '" + object->Name() +
                               "' has no component of the pool's type on its root");
            engine::Destroy(*object);
            return nullptr;
        }
        if (_customObjectParentAction) {
            _customObjectParentAction(*copy, parent);
        }
        if (activation != Activation::AsTemplate) {
            object->SetActive(activation == Activation::On);
        }
        copy->poolID = detail::NextPoolId();
        object->SetName(std::to_string(copy->poolID));
        PooledObjects.emplace_back(copy);
        return copy;
    }

    T* FirstLive() const {
        for (const engine::Ref<T>& copy : PooledObjects) {
            if (T* live = copy.Get()) {
                return live;
            }
        }
        return nullptr;
    }

    // A live copy whose own flag is on, whatever its parents.
    static bool IsActive(const engine::Ref<T>& copy) {
        const T* live = copy.Get();
        return live != nullptr && live->Owner().ActiveSelf();
    }

    static void Deactivate(const engine::Ref<T>& copy) {
        if (T* live = copy.Get()) {
            live->Owner().SetActive(false);
        }
    }

    engine::Prefab _pooledObject;
    engine::Ref<engine::SceneObject> _defaultParent;
    bool _worldPositionStays = true;
    SetObjectParentAction _customObjectParentAction;
};

}  // namespace Brackwyn::Common
