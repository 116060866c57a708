/*
 * Keeps the outlined list free of repeats by comparing the addresses its references resolve to,
 * and describes that list as a content field.
 */
#include "engine/anim/Outline.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"

namespace engine {

void Outline::AddTarget(Renderer& renderer) {
    const bool listed = std::any_of(targets.begin(), targets.end(), [&renderer](const Ref<Renderer>& target) {
        return target.Get() == &renderer;
    });
    if (!listed) {
        targets.emplace_back(&renderer);
    }
}

void Outline::Describe(TypeBuilder<Outline>& type) {
    type.Field("targets", &Outline::targets);
}

}  // namespace engine
