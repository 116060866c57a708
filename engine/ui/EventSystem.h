#pragma once
// Routes the pointers of each frame's input sample to the widgets (PointerEvents.h says what each
// widget gets), and keeps the selected control, which typing goes to.
//
// A pointer lands on the topmost raycast target under it: the screen-space canvases are searched from
// the top (higher sorting order first; of equal orders, the one switched on later), and inside a
// canvas the widgets from the last drawn (later siblings and their children draw over earlier ones).
// A raycast target is an active graphic whose flag is set, with no canvas group above it that lets
// pointers through. Routing happens in the frame's input step, right after the device is sampled, so
// the frame steps see this frame's presses.

#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace engine {

class EventSystem final : public EngineSystem {
public:
    // The running engine's, made when first needed (after its input, so that it routes each frame's
    // sample).
    static EventSystem& Get();

    EventSystem();

    // The object of the topmost raycast target at the screen point, or null.
    SceneObject* Raycast(const Vec2& point) const;

    // The control that typing goes to; selecting another deselects the one before.
    Selectable* Selected() const { return selected_.Get(); }
    void SetSelected(Selectable* selectable);

    Vec2 ScreenSize() const { return screenSize_; }
    void SetScreenSize(const Vec2& size);

    void SampleInput() override;

private:
    friend class Canvas;

    struct Track {
        PointerEventData data;
        std::vector<Ref<SceneObject>> hovered;  // the hit widget and its parents
    };

    void Enlist(Canvas& canvas);
    void Dismiss(Canvas& canvas);
    std::vector<Canvas*> CanvasesFromTop() const;
    void Route(const Pointer& pointer);
    void Press(Track& track, SceneObject* hit);
    void Release(Track& track, SceneObject* hit);
    void Move(Track& track);
    void Hover(Track& track, SceneObject* hit);

    std::vector<Ref<Canvas>> canvases_;  // in the order they were switched on
    std::map<int, Track> tracks_;
    Ref<Selectable> selected_;
    Vec2 screenSize_;
};

// The first object, from `object` up through its parents, with a live component that takes `kind`.
SceneObject* PointerHandlerOf(SceneObject* object, PointerEventKind kind);
// Gives the event to each live component of `object` that takes it.
void SendPointerEvent(SceneObject* object, PointerEventKind kind, PointerEventData& data);

}  // namespace engine
