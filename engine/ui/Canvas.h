#pragma once
// The root of a widget tree, and the group that fades a subtree of it.

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"

namespace engine {

// A screen-space canvas lies over the screen, which its root rectangle spans, and takes pointers; a
// world-space one hangs in the scene (a car's health bar) and takes none.
enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
constexpr auto NamesOf(RenderMode) {
    return EnumNames<RenderMode>(
        {{RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"}, {RenderMode::WorldSpace, "WorldSpace"}});
}

// Switching a canvas off hides its widgets, which keep their state, and they take no pointers. Of two
// canvases the one with the higher sorting order shows above the other (and takes a pointer first);
// of equal orders, the one switched on later. A canvas inside another is a layer of its own.
class Canvas : public Component {
public:
    static void Describe(TypeBuilder<Canvas>& type);

    int sortingOrder = 0;
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;

    bool IsScreenSpace() const { return renderMode == RenderMode::ScreenSpaceOverlay; }
    // A screen-space canvas that is no other widget's child spans the screen; this puts its rectangle
    // there.
    void FitToScreen();

    void EnableStep() override;
    void DisableStep() override;
};

// Every widget below the group shows at its own alpha times the group's. A group may also make the
// controls below it not interactable, or let pointers pass through its widgets.
class CanvasGroup : public Component {
public:
    static void Describe(TypeBuilder<CanvasGroup>& type);

    bool interactable = true;
    bool blocksRaycasts = true;

    // 0 (invisible) to 1; a value outside is taken to the nearer end.
    float Alpha() const;
    void SetAlpha(float alpha);

private:
    float alpha_ = 1.0f;
};

}  // namespace engine
