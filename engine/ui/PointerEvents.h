#pragma once
// What the event system tells the widgets a pointer does, and the base of the components that listen.
//
// A pointer that goes down over a widget is pressed on the first object, from the widget it hit up
// through its parents, with a component that takes presses; its release goes to that same object,
// and a click follows when the pointer is released over that object again (a press dragged off gets
// none). The object that takes drags, found the same way at the press, gets a begin-drag at the
// pointer's first move, a drag at every move and an end-drag at the release. Enter and exit go to
// each object the pointer comes onto or leaves, the hit widget and its parents, while it is down; a
// touch that lifts leaves everything.

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace engine {

enum class PointerEventKind { Enter, Exit, Down, Up, Click, BeginDrag, Drag, EndDrag };
constexpr auto NamesOf(PointerEventKind) {
    return EnumNames<PointerEventKind>({{PointerEventKind::Enter, "PointerEnter"},
                                        {PointerEventKind::Exit, "PointerExit"},
                                        {PointerEventKind::Down, "PointerDown"},
                                        {PointerEventKind::Up, "PointerUp"},
                                        {PointerEventKind::Click, "PointerClick"},
                                        {PointerEventKind::BeginDrag, "BeginDrag"},
                                        {PointerEventKind::Drag, "Drag"},
                                        {PointerEventKind::EndDrag, "EndDrag"}});
}

// One pointer's press, as the widgets see it.
struct PointerEventData {
    int pointerId = 0;
    Vec2 position{0.0f};            // screen units
    Vec2 delta{0.0f};               // since the last frame
    Vec2 pressPosition{0.0f};       // where it went down
    Ref<SceneObject> pointerPress;  // the object that took the press
    Ref<SceneObject> pointerDrag;   // the object that takes the drags
    bool dragging = false;
    bool eligibleForClick = false;  // cleared when a drag takes the pointer from its press
};

class PointerHandler : public Component {
public:
    // Which kinds of pointer event the component takes.
    virtual bool HandlesPointer(PointerEventKind kind) const = 0;

    virtual void OnPointerEnter(PointerEventData& /*data*/) {}
    virtual void OnPointerExit(PointerEventData& /*data*/) {}
    virtual void OnPointerDown(PointerEventData& /*data*/) {}
    virtual void OnPointerUp(PointerEventData& /*data*/) {}
    virtual void OnPointerClick(PointerEventData& /*data*/) {}
    virtual void OnBeginDrag(PointerEventData& /*data*/) {}
    virtual void OnDrag(PointerEventData& /*data*/) {}
    virtual void OnEndDrag(PointerEventData& /*data*/) {}

    // Calls the handler of that kind.
    void Receive(PointerEventKind kind, PointerEventData& data);
};

}  // namespace engine
