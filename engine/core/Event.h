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
        entry.handler = [owner, method](Args... args) { (owner->*method)(std::forward<Args>(args)...); };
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
            entry.handler(args...);
        }
    }

    void Clear() { entries_.reset(); }
    bool Empty() const { return !entries_ || entries_->empty(); }
    std::size_t Count() const { return entries_ ? entries_->size() : 0; }

private:
    static constexpr std::size_t kIdentitySize = 4 * sizeof(void*);

    struct Entry {
        std::function<void(Args...)> handler;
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

    static Entry MakeEntry(void (*function)(Args...)) {
        Entry entry;
        std::memcpy(entry.method, &function, sizeof(function));
        entry.identified = true;
        return entry;
    }

    // Copy on write keeps every snapshot handed to a running Raise intact.
    void Append(Entry entry) {
        auto next = entries_ ? std::make_shared<std::vector<Entry>>(*entries_)
                             : std::make_shared<std::vector<Entry>>();
        next->push_back(std::move(entry));
        entries_ = std::move(next);
    }

    void RemoveLatest(const Entry& key) {
        if (!entries_) {
            return;
        }
        for (std::size_t i = entries_->size(); i-- > 0;) {
            if ((*entries_)[i].SameHandler(key)) {
                auto next = std::make_shared<std::vector<Entry>>(*entries_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                entries_ = std::move(next);
                return;
            }
        }
    }

    std::shared_ptr<const std::vector<Entry>> entries_;
};

}  // namespace engine
