#pragma once
// Bases that give a scene component one statically reachable instance. A class X derives from one
// of them with itself as the argument (class AudioManager : public Instancer<AudioManager>) and the
// rest of the game reaches it through X::Instance().
//
//                          creates one when none is found    found or claimed one survives loads
//   Singleton<T>           yes                               no
//   SingletonPersistant<T> yes (and the created one          no (only a created one does)
//                          survives scene loads)
//   Instancer<T>           no                                no
//   InstancerPersistant<T> no                                yes: the first to wake claims the slot;
//                                                            a later copy destroys itself as it wakes
//
// Every base keeps one slot per closed type. The slot counts as empty when it holds nothing or a
// component that has been destroyed (by a scene unload, say); an empty slot is filled again from
// the first active T among the loaded scenes. Main thread only: lookups and creation use the engine.

#include <string>

#include "engine/core/Engine.h"

namespace Brackwyn::Common {
namespace detail {

template <class T>
class InstanceSlot {
public:
    // The live instance, else the first active T among the loaded scenes (null when none).
    static T* Find() {
        if (T* live = slot_.Get()) {
            return live;
        }
        slot_ = engine::FindFirstActive<T>();
        return slot_.Get();
    }

    // As Find, but makes a T on a new object named "[T]" when none is found.
    static T& FindOrCreate(bool keepCreatedAcrossLoads) {
        if (T* found = Find()) {
            return *found;
        }
        // The wake step runs once the object is named and the slot holds the new component.
        engine::ConstructionScope scope;
        engine::SceneObject& object = engine::SceneObject::Create();
        T& created = object.AddComponent<T>();
        slot_ = created;
        object.SetName("[" + created.TypeName() + "]");
        if (keepCreatedAcrossLoads) {
            object.KeepAcrossLoads();
        }
        return created;
    }

    static void Store(T* instance) { slot_ = instance; }

private:
    static inline engine::Ref<T> slot_;
};

}  // namespace detail

template <class T>
class Singleton : public engine::Component {
public:
    // Never null: made when none can be found.
    static T& Instance() { return detail::InstanceSlot<T>::FindOrCreate(false); }

protected:
    Singleton() = default;
};

template <class T>
class SingletonPersistant : public engine::Component {
public:
    // Never null: made when none can be found, and then kept across scene loads.
    static T& Instance() { return detail::InstanceSlot<T>::FindOrCreate(true); }

protected:
    SingletonPersistant() = default;
};

// `Base` is engine::Component, or the seam of T (interfaces/) when lower code reaches T too.
template <class T, class Base = engine::Component>
class Instancer : public Base {
public:
    // The live instance, or null when no active T is loaded.
    static T* Instance() { return detail::InstanceSlot<T>::Find(); }

protected:
    Instancer() = default;
};

template <class T, class Base = engine::Component>
class InstancerPersistant : public Instancer<T, Base> {
public:
    // Stores `instance` in the slot as it is.
    static void SetInstance(T* instance) { detail::InstanceSlot<T>::Store(instance); }

    // True when an instance exists and lives on another object than this one.
    bool IsDifferentFromInstanceObject() const {
        const T* instance = Instancer<T, Base>::Instance();
        return instance != nullptr && &instance->Owner() != &this->Owner();
    }

    // A derived class with wake code of its own calls ClaimInstance first and returns at once when
    // IsDifferentFromInstanceObject() then holds, so that a doomed copy runs none of its start-up.
    void WakeStep() override { ClaimInstance(); }

protected:
    InstancerPersistant() = default;

    // Keeps this object as the instance across scene loads, or destroys it when another object
    // already holds the instance.
    void ClaimInstance() {
        if (IsDifferentFromInstanceObject()) {
            engine::Destroy(this->Owner());
            return;
        }
        detail::InstanceSlot<T>::Store(this->template GetComponent<T>());
        this->Owner().KeepAcrossLoads();
    }
};

}  // namespace Brackwyn::Common
