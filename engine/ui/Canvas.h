#pragma once
// The root of a widget tree, and the group that fades a subtree of it.

#include "engine/content/Describe.h"
#include "engine/core/Component.h"

namespace engine {

// Switching a canvas off hides its widgets, which keep their state. Of two canvases the one with the
// higher sorting order shows above the other.
class Canvas : public Component {
public:
    static void Describe(TypeBuilder<Canvas>& type);

    int sortingOrder = 0;
};

// Every widget below the group shows at its own alpha times the group's.
class CanvasGroup : public Component {
public:
    static void Describe(TypeBuilder<CanvasGroup>& type);

    // 0 (invisible) to 1; a value outside is taken to the nearer end.
    float Alpha() const;
    void SetAlpha(float alpha);

private:
    float alpha_ = 1.0f;
};

}  // namespace engine
