#pragma once
// An outline highlight drawn round a list of renderers. Nothing is drawn headless: what it keeps is
// which renderers it outlines, so that what a car carries (a flame thrower, say) is outlined with it.

#include <vector>

#include "engine/anim/Renderer.h"
#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Outline : public Component {
public:
    static void Describe(TypeBuilder<Outline>& type);

    std::vector<Ref<Renderer>> targets;  // outlined while the component is on

    // Outlines the renderer too; one already in the list is not added twice.
    void AddTarget(Renderer& renderer);
};

}  // namespace engine
