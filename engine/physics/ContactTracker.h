#pragma once
// Which collider pairs touch after a physics step, compared with the step before: the enter, stay and
// exit events of one step, each pair once, in the order the pairs' colliders registered.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

class btDispatcher;

namespace engine::detail {

class ContactTracker {
public:
    enum class Phase { Enter, Stay, Exit };  // the physics world's tables of callbacks follow this order

    struct Event {
        Phase phase;
        bool trigger;  // a trigger is one of the two
        Ref<Collider> a;
        Ref<Collider> b;
        std::size_t first;  // a's contact points; b's follow them
        std::size_t count;
    };

    // Reads the touching pairs out of Bullet's contact manifolds and works out this step's events.
    void Collect(btDispatcher& dispatcher);
    const std::vector<Event>& Events() const { return events_; }
    // The contact points of an event as one side sees them (normals toward that side).
    std::span<const ContactPoint> Points(const Event& event, bool forA) const;

private:
    struct Touch {
        Collider* a;  // the one that registered first
        Collider* b;
        ContactPoint contact;  // as a sees it
        std::size_t found;     // its place in the order Bullet's manifolds gave it
    };
    struct Pair {
        std::uint64_t idA;
        std::uint64_t idB;
        Ref<Collider> a;
        Ref<Collider> b;
        bool trigger;
        std::size_t first;
        std::size_t count;

        bool operator<(const Pair& other) const {
            return idA != other.idA ? idA < other.idA : idB < other.idB;
        }
    };

    void GatherTouches(btDispatcher& dispatcher);
    void GroupTouches();
    void CompareWithLastStep();
    static bool StillRegistered(const Ref<Collider>& collider, std::uint64_t id);

    std::vector<Touch> touches_;
    std::vector<Pair> previous_;
    std::vector<Pair> current_;
    std::vector<ContactPoint> points_;
    std::vector<Event> events_;
};

}  // namespace engine::detail
