/*
 * Turns the points of a trail renderer into pooled burning segments. Late in each frame the
 * component copies the trail's points, compares them with the previous frame's copy and asks the
 * pool for a segment per new stretch. The pool lends out switched-off segments and grows when it
 * has none. A segment refers back to its car for damage and to its component, whose list it leaves
 * when it turns off, so that list and the pool's are separate: one holds what burns, the other
 * everything made.
 */
#include "enemies/attachments/FireTrailComponent.h"

#include <algorithm>
#include <string>

#include "combat/cars/NewCarClass.h"
#include "common/GrowingPool.h"
#include "enemies/scene/Hazards.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

void FireTrailComponent::WakeStep() {
    // With UseCustomAwake set, nothing happens until someone calls CustomAwake with a duration;
    // until then there is no trail and the other steps do nothing.
    if (!UseCustomAwake) {
        CustomAwake(kOwnDuration);
    }
}

void FireTrailComponent::CustomAwake(float duration) {
    engine::SceneObject* holder = engine::Instantiate(trailPrefab, &Owner(), false);
    trail = holder != nullptr ? holder->GetComponentInChildren<engine::TrailRenderer>() : nullptr;
    if (engine::TrailRenderer* live = trail.Get()) {
        live->time = duration;
    }
    ownerScript = GetComponent<NewCarClass>();
    if (NewCarClass* owner = ownerScript.Get()) {
        owner->callOnReady.Add(this, &FireTrailComponent::TurnOnTrail);
        owner->CallOnDeath.Add(this, &FireTrailComponent::DisableAllFire);
    }
    FireDamageModifier = 1.0f;
    // One pool serves all trails in the scene, so it is made only when none is registered.
    if (FireTrailPooler::Instance() == nullptr) {
        Hazards::CreatePool(poolerPrefab);
    }
}

void FireTrailComponent::TurnOnTrail() {
    if (engine::TrailRenderer* live = trail.Get()) {
        // Cleared before emitting, so that points left from an earlier life are not joined to the
        // new place by one long stretch.
        live->Clear();
        live->emitting = true;
    }
}

void FireTrailComponent::DisableAllFire() {
    if (engine::TrailRenderer* live = trail.Get()) {
        // With emission off, LateFrameStep returns early and places no further segments.
        live->emitting = false;
        live->Clear();
    }
    // Turned off from a copy: a segment placed this frame has not joined its switch-off event yet,
    // so it would not leave the list by itself.
    const std::vector<engine::Ref<FireTrailScript>> burning = SpawnedFire;
    // DisableFire erases from SpawnedFire as a segment turns off, which would upset a loop over
    // that list itself.
    for (const engine::Ref<FireTrailScript>& segment : burning) {
        if (DelayDisable* off = segment ? segment->DisableScript.Get() : nullptr) {
            off->TurnOff();
        }
    }
    SpawnedFire.clear();
}

void FireTrailComponent::LateFrameStep() {
    const engine::TrailRenderer* live = trail.Get();
    if (live == nullptr || !live->emitting) {
        return;
    }
    trailPositions = live->Points();
    CheckListChanges();
    // Saved only after the comparison, which needs the older copy.
    lastTrailPositions = trailPositions;
}

// Finds where the previous frame's last point now stands and places segments for what follows. If
// the trail ended in B and is now A, B, C, D, B is at index 1, so first is 2 and the stretches B
// to C and C to D are laid. An unchanged last point means nothing was added. If the old last point
// is gone, the whole trail counts as new.
void FireTrailComponent::CheckListChanges() {
    const std::size_t count = trailPositions.size();
    if (count == 0 || count == 2) {
        return;
    }
    std::size_t first = 0;
    if (!lastTrailPositions.empty()) {
        const engine::Vec3& previousLast = lastTrailPositions.back();
        if (trailPositions.back() == previousLast) {
            return;
        }
        const auto found = std::find(trailPositions.begin(), trailPositions.end(), previousLast);
        first =
            found != trailPositions.end() ? static_cast<std::size_t>(found - trailPositions.begin()) + 1 : 0;
    }
    for (std::size_t i = first; i < count; ++i) {
        RequestAndPlaceBox(i);
    }
}

void FireTrailComponent::RequestAndPlaceBox(std::size_t index) {
    FireTrailPooler* pool = FireTrailPooler::Instance();
    const engine::TrailRenderer* live = trail.Get();
    if (index == 0 || index >= trailPositions.size() || pool == nullptr || live == nullptr) {
        return;
    }
    const engine::Vec3 from = trailPositions[index - 1];
    const engine::Vec3 to = trailPositions[index];
    const engine::Vec3 along = to - from;
    const float length = engine::Magnitude(along);
    // The segment gets the trail's own point lifetime, so fire and visible trail go out at about
    // the same time. It comes back already switched on, and is placed and sized afterwards.
    FireTrailScript* segment = pool->RequestObject(live->time);
    if (segment == nullptr) {
        return;
    }
    SpawnedFire.emplace_back(segment);
    segment->OwnerComponent = this;
    segment->ownerScript = ownerScript;
    engine::SceneObject& object = segment->Owner();
    // The segment is centred between the points and its right axis turned along the stretch, which
    // is why the length goes into the x size. From (0, 0, 0) to (4, 0, 0) the centre is (2, 0, 0)
    // and the box 4 long.
    object.SetPosition((from + to) * 0.5f);
    // Two equal points give no direction to turn to, so the rotation is left as it was.
    if (length > 0.0f) {
        object.SetRotation(engine::FromToRotation(engine::axis::Right, along));
    }
    if (engine::BoxCollider* box = segment->collider.Get()) {
        box->SetSize({length, FireTrailScript::kBoxHeight, FireTrailScript::kBoxDepth});
    }
    for (const engine::Ref<engine::ParticleSystem>& particles : segment->particleList) {
        if (particles) {
            particles->shapeScale = {length, FireTrailScript::kShapeHeight, FireTrailScript::kShapeDepth};
        }
    }
}

void FireTrailComponent::Describe(engine::TypeBuilder<FireTrailComponent>& type) {
    type.Field("poolerPrefab", &FireTrailComponent::poolerPrefab)
        .Field("trailPrefab", &FireTrailComponent::trailPrefab)
        .Field("UseCustomAwake", &FireTrailComponent::UseCustomAwake);
}

void FireTrailScript::StartStep() {
    if (DelayDisable* off = DisableScript.Get()) {
        off->callOnDisable.Add(this, &FireTrailScript::DisableFire);
    }
}

void FireTrailScript::DisableFire() {
    if (FireTrailComponent* owner = OwnerComponent.Get()) {
        std::erase_if(owner->SpawnedFire,
                      [this](const engine::Ref<FireTrailScript>& segment) { return segment.Get() == this; });
    }
}

// Applies the burn again on each trigger step while a car stays inside. The layer test shifts a
// single bit: a car on layer 3 needs bit value 8 in the owner's TargetLayer.
void FireTrailScript::TriggerStayStep(engine::Collider& other) {
    NewCarClass* owner = ownerScript.Get();
    engine::SceneObject& object = other.Owner();
    NewCarClass* car = object.GetComponent<NewCarClass>();
    if (owner == nullptr || car == nullptr ||
        (owner->TargetLayer & (engine::LayerMask{1} << object.Layer())) == 0) {
        return;
    }
    const FireTrailComponent* trail = OwnerComponent.Get();
    // The component can be gone while its car is still there; the segment then burns on with a
    // neutral modifier.
    const float modifier = trail != nullptr ? trail->FireDamageModifier : 1.0f;
    // The floor is applied after the modifier: a result of 180 is raised to 250, while 400 stays
    // 400.
    car->ApplyStatusEffect(StatusNames::Burning, 0.035f,
                           std::max(kLeastBurnDamage, owner->GetDamage(modifier)), owner);
}

void FireTrailScript::Describe(engine::TypeBuilder<FireTrailScript>& type) {
    type.Field("collider", &FireTrailScript::collider, engine::Required)
        .Field("particleList", &FireTrailScript::particleList)
        .Field("DisableScript", &FireTrailScript::DisableScript, engine::Required);
}

FireTrailPooler* FireTrailPooler::Instance() {
    return Hazards::Registration<FireTrailPooler>::Find();
}

// Takes the first switched-off segment in creation order. When all are in use it grows the pool
// and tries once more, so a caller must still be ready for null.
FireTrailScript* FireTrailPooler::RequestObject(float duration) {
    const auto take = [this, duration]() -> FireTrailScript* {
        for (const engine::Ref<FireTrailScript>& segment : pooledList) {
            if (segment && !segment->Owner().ActiveSelf()) {
                if (DelayDisable* off = segment->DisableScript.Get()) {
                    // Written before the object is switched on, so that whatever starts on
                    // activation finds the new duration and not that of the last use.
                    off->duration = duration;
                }
                segment->Owner().SetActive(true);
                return segment.Get();
            }
        }
        return nullptr;
    };
    if (FireTrailScript* segment = take()) {
        return segment;
    }
    engine::Log::Info("Pooler request wasnt met so creating new objects", this);
    CreateObjects(kGrowth);
    return take();
}

void FireTrailPooler::CreateObjects(int amount) {
    GrowingPool::Grow<FireTrailScript>(
        pooledList, segmentPrefab, &Owner(), amount, [this](FireTrailScript& segment) {
            // The list's size at that moment becomes the suffix, which tells the copies apart by
            // name.
            segment.Owner().SetName(segment.Owner().Name() + std::to_string(pooledList.size()));
        });
}

void FireTrailPooler::WakeStep() {
    // Instance finds the pool through this claim, so it is made at wake, ahead of the first fill.
    Hazards::Registration<FireTrailPooler>::Claim(*this, "Your temp pooler is fuckin up");
}

void FireTrailPooler::StartStep() {
    // A request that arrives before this finds an empty list and grows the pool by itself.
    CreateObjects(kFirstCount);
}

void FireTrailPooler::Describe(engine::TypeBuilder<FireTrailPooler>& type) {
    type.Field("segmentPrefab", &FireTrailPooler::segmentPrefab, engine::Required);
}
