#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/physics/PhysicsActor.h"

namespace engine::detail {
namespace {

// Surfaces closer than this count as touching (Bullet keeps manifold points a little beyond contact).
constexpr float kTouchDistance = 0.01f;

}  // namespace

void ContactTracker::Collect(btDispatcher& dispatcher) {
    GatherTouches(dispatcher);
    GroupTouches();
    CompareWithLastStep();
}

std::span<const ContactPoint> ContactTracker::Points(const Event& event, bool forA) const {
    return {points_.data() + event.first + (forA ? 0 : event.count), event.count};
}

void ContactTracker::GatherTouches(btDispatcher& dispatcher) {
    touches_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const auto* actor0 = static_cast<const PhysicsActor*>(manifold->getBody0()->getUserPointer());
        const auto* actor1 = static_cast<const PhysicsActor*>(manifold->getBody1()->getUserPointer());
        if (actor0 == nullptr || actor1 == nullptr) {
            continue;
        }
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() > kTouchDistance) {
                continue;
            }
            Collider* first = actor0->PartAt(point.m_index0);
            Collider* second = actor1->PartAt(point.m_index1);
            if (first == nullptr || second == nullptr || first == second) {
                continue;
            }
            // Bullet's normal points from the second body toward the first.
            Vec3 normal = FromBullet(point.m_normalWorldOnB);
            if (second->registration_ < first->registration_) {
                std::swap(first, second);
                normal = -normal;
            }
            const Vec3 middle =
                (FromBullet(point.getPositionWorldOnA()) + FromBullet(point.getPositionWorldOnB())) * 0.5f;
            touches_.push_back(
                Touch{first, second, ContactPoint{middle, normal, point.getDistance()}, touches_.size()});
        }
        // Bullet keeps a manifold's points while they stay inside, refreshing them only as far as the
        // solver pushes the bodies apart; where nothing pushes (a trigger, two bodies that do not move
        // each other) old points would linger, so the next step starts from what it finds itself.
        const btCollisionObject* body0 = manifold->getBody0();
        const btCollisionObject* body1 = manifold->getBody1();
        if (!body0->hasContactResponse() || !body1->hasContactResponse() ||
            (body0->isStaticOrKinematicObject() && body1->isStaticOrKinematicObject())) {
            manifold->clearManifold();
        }
    }
    // Where they were found breaks ties, as a stable sort would, without its temporary buffer.
    std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) {
        if (x.a->registration_ != y.a->registration_) {
            return x.a->registration_ < y.a->registration_;
        }
        return x.b->registration_ != y.b->registration_ ? x.b->registration_ < y.b->registration_
                                                        : x.found < y.found;
    });
}

void ContactTracker::GroupTouches() {
    current_.clear();
    points_.clear();
    for (std::size_t i = 0; i < touches_.size();) {
        std::size_t end = i;
        while (end < touches_.size() && touches_[end].a == touches_[i].a &&
               touches_[end].b == touches_[i].b) {
            ++end;
        }
        Collider& a = *touches_[i].a;
        Collider& b = *touches_[i].b;
        const std::size_t first = points_.size();
        for (std::size_t k = i; k < end; ++k) {
            points_.push_back(touches_[k].contact);
        }
        for (std::size_t k = i; k < end; ++k) {
            ContactPoint seenByB = touches_[k].contact;
            seenByB.normal = -seenByB.normal;
            points_.push_back(seenByB);
        }
        current_.push_back(Pair{a.registration_, b.registration_, Ref<Collider>(a), Ref<Collider>(b),
                                a.IsTrigger() || b.IsTrigger(), first, end - i});
        i = end;
    }
}

void ContactTracker::CompareWithLastStep() {
    events_.clear();
    auto before = previous_.begin();
    auto now = current_.begin();
    while (before != previous_.end() || now != current_.end()) {
        if (now == current_.end() || (before != previous_.end() && *before < *now)) {
            // A pair that lost a collider to switching off or destruction leaves without a word.
            if (StillRegistered(before->a, before->idA) && StillRegistered(before->b, before->idB)) {
                events_.push_back(Event{Phase::Exit, before->trigger, before->a, before->b, 0, 0});
            }
            ++before;
        } else if (before == previous_.end() || *now < *before) {
            events_.push_back(Event{Phase::Enter, now->trigger, now->a, now->b, now->first, now->count});
            ++now;
        } else {
            events_.push_back(Event{Phase::Stay, now->trigger, now->a, now->b, now->first, now->count});
            ++before;
            ++now;
        }
    }
    previous_.swap(current_);
}

bool ContactTracker::StillRegistered(const Ref<Collider>& collider, std::uint64_t id) {
    const Collider* alive = collider.Get();
    return alive != nullptr && alive->registration_ == id;
}

}  // namespace engine::detail
