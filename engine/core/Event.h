#pragma once
// Multicast events.
//
//     engine::Event<float, DamageType> callOnHit;
//     callOnHit.Add(this, &HealthBar::OnHit);
//     callOnHit.Raise(-10.0f, DamageType::Bullet);
//     callOnHit.Remove(this, &HealthBar::OnHit);
//
// Raising works on a snapshot of the handlers: handlers added or removed during a raise take effect
// from the next raise. The same handler may be added twice and is then called twice; Remove takes
// away one occurrence, the latest, found by its owner and member function. Raising an empty event
// does nothing. A handler whose owner is an engine object is skipped once the owner is destroyed.

#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

template <class... Args>
class Event {
public:
    template <class Owner, class Method>
    requires std::is_member_function_pointer_v<Method>
    void Add(Owner* owner, Method method) {
        Entry entry = MakeEntry(owner, method);
        entry.call = &CallMember<Owner, Method>;
        Append(std::move(entry));
    }

    template <class Owner, class Method>
    requires std::is_member_function_pointer_v<Method>
    void Remove(Owner* owner, Method method) { RemoveLatest(MakeEntry(owner, method)); }

    void Add(void (*function)(Args...)) {
        Entry entry = MakeEntry(function);
        entry.handler = function;
        Append(std::move(entry));
    }
    void Remove(void (*function)(Args...)) { RemoveLatest(MakeEntry(function)); }

    // An anonymous handler (a lambda). It has no identity, so only Clear takes it away.
    void Add(std::function<void(Args...)> handler) {
        Entry entry;
        entry.handler = std::move(handler);
        Append(std::move(entry));
    }

    void Raise(Args... args) const {
        const std::shared_ptr<const std::vector<Entry>> snapshot = entries_;
        if (!snapshot) {
            return;
        }
        for (const Entry& entry : *snapshot) {
            if (entry.hasLifetime && !entry.lifetime) {
                continue;
            }
            if (entry.call != nullptr) {
                entry.call(entry, args...);
            } else {
                entry.handler(args...);
            }
        }
    }

    void Clear() { entries_.reset(); }
    bool Empty() const { return !entries_ || entries_->empty(); }
    std::size_t Count() const { return entries_ ? entries_->size() : 0; }

private:
    static constexpr std::size_t kIdentitySize = 4 * sizeof(void*);

    struct Entry;
    // A member function handler is called through its owner and method as kept for Remove: a
    // std::function of the two would take heap memory at each Add.
    using MemberCall = void (*)(const Entry& entry, Args... args);

    struct Entry {
        std::function<void(Args...)> handler;  // when there is no member call
        MemberCall call = nullptr;
        const void* owner = nullptr;
        unsigned char method[kIdentitySize] = {};
        bool identified = false;
        bool hasLifetime = false;
        Ref<Object> lifetime;

        bool SameHandler(const Entry& other) const {
            return identified && other.identified && owner == other.owner &&
                   std::memcmp(method, other.method, kIdentitySize) == 0;
        }
    };

    template <class Owner, class Method>
    static Entry MakeEntry(Owner* owner, Method method) {
        static_assert(sizeof(Method) <= kIdentitySize, "member function pointer too large to compare");
        Entry entry;
        entry.owner = static_cast<const void*>(owner);
        std::memcpy(entry.method, &method, sizeof(Method));
        entry.identified = true;
        if constexpr (std::is_base_of_v<Object, Owner>) {
            entry.hasLifetime = true;
            entry.lifetime =
                Ref<Object>(static_cast<Object*>(const_cast<std::remove_const_t<Owner>*>(owner)));
        }
        return entry;
    }

    template <class Owner, class Method>
    static void CallMember(const Entry& entry, Args... args) {
        Method method;
        std::memcpy(&method, entry.method, sizeof(Method));
        Owner* owner = static_cast<Owner*>(const_cast<void*>(entry.owner));
        (owner->*method)(std::forward<Args>(args)...);
    }

    static Entry MakeEntry(void (*function)(Args...)) {
        Entry entry;
        std::memcpy(entry.method, &function, sizeof(function));
        entry.identified = true;
        return entry;
    }

    // The handlers to change. Copy on write keeps every snapshot handed to a running Raise intact;
    // while no Raise holds one, the list is changed in place, which costs no memory once it has grown.
    std::vector<Entry>& Writable() {
        if (!entries_) {
            entries_ = std::make_shared<std::vector<Entry>>();
        } else if (entries_.use_count() > 1) {
            entries_ = std::make_shared<std::vector<Entry>>(*entries_);
        }
        return *entries_;
    }

    void Append(Entry entry) { Writable().push_back(std::move(entry)); }

    void RemoveLatest(const Entry& key) {
        if (!entries_) {
            return;
        }
        for (std::size_t i = entries_->size(); i-- > 0;) {
            if ((*entries_)[i].SameHandler(key)) {
                std::vector<Entry>& entries = Writable();
                entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    std::shared_ptr<std::vector<Entry>> entries_;
};

}  // namespace engine
