/*
 * Hands out ice creams from a growing list in which being switched off is the sole sign that a
 * copy is free. The pool never marks a copy as taken, so a caller must switch it on before asking
 * again, or it gets the same one.
 */
#include "combat/specials/IceCreamSpecialPooler.h"

#include "engine/content/TypeRegistry.h"

void IceCreamSpecialPooler::WakeStep() {
    MakeCopies(kBatch);
}

engine::SceneObject* IceCreamSpecialPooler::RequestIceCream() {
    if (engine::SceneObject* free = FirstFree()) {
        return free;
    }
    // If the template yields no copy, the second search finds nothing and the caller gets null.
    MakeCopies(kBatch);
    return FirstFree();
}

void IceCreamSpecialPooler::MakeCopies(int count) {
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* copy = engine::Instantiate(IceCreamPrefab, &Owner());
        if (copy == nullptr) {
            return;
        }
        copy->SetActive(false);
        IceCreamList.emplace_back(*copy);
    }
}

engine::SceneObject* IceCreamSpecialPooler::FirstFree() const {
    for (const engine::Ref<engine::SceneObject>& copy : IceCreamList) {
        if (engine::SceneObject* live = copy.Get(); live != nullptr && !live->ActiveSelf()) {
            return live;
        }
    }
    return nullptr;
}

void IceCreamSpecialPooler::Describe(engine::TypeBuilder<IceCreamSpecialPooler>& type) {
    type.Field("IceCreamPrefab", &IceCreamSpecialPooler::IceCreamPrefab, engine::Required);
}
