/*
 * Turns each frame's pointer samples into events on scene objects. SampleInput hands every pointer
 * to Route, which finds the object under it with Raycast and then, by phase, updates hovering,
 * pressing, dragging or releasing. What must last between frames, such as the pressed object, the
 * drag object and the hovered chain, is kept in one Track per pointer id, so several pointers work
 * side by side. Handlers run in the middle of these steps and may change the scene, which is why
 * objects are held through Ref and tested again before use.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

// False when a canvas group on the object or above it lets pointers through.
bool BlocksPointers(const SceneObject& object) {
    // The search does not stop at the nearest group: one enabled group anywhere above is enough to
    // let pointers through, while a disabled one has no say.
    for (const SceneObject* level = &object; level != nullptr; level = level->Parent()) {
        for (const CanvasGroup* group : level->GetComponents<CanvasGroup>()) {
            if (group->IsActiveAndEnabled() && !group->blocksRaycasts) {
                return false;
            }
        }
    }
    return true;
}

// The raycast targets of a canvas in drawing order; a canvas inside it is a layer of its own.
void CollectTargets(const SceneObject& object, bool canvasRoot, std::vector<const Graphic*>& targets) {
    // The canvas that starts the walk must not be taken for a nested one, hence canvasRoot. A
    // nested canvas is left out here because it is searched through its own entry in the canvas
    // list.
    if (!object.ActiveInHierarchy() || (!canvasRoot && object.GetComponent<Canvas>() != nullptr)) {
        return;
    }
    // An object's own graphics are added before its children's, so a later entry lies above an
    // earlier one.
    for (const Graphic* graphic : object.GetComponents<Graphic>()) {
        if (graphic->IsActiveAndEnabled() && graphic->raycastTarget) {
            targets.push_back(graphic);
        }
    }
    for (const SceneObject* child : object.Children()) {
        CollectTargets(*child, false, targets);
    }
}

std::vector<Ref<SceneObject>> ChainUpFrom(SceneObject* object) {
    std::vector<Ref<SceneObject>> chain;
    for (SceneObject* level = object; level != nullptr; level = level->Parent()) {
        chain.emplace_back(level);
    }
    return chain;
}

bool Holds(const std::vector<Ref<SceneObject>>& chain, const SceneObject* object) {
    return std::any_of(chain.begin(), chain.end(),
                       [object](const Ref<SceneObject>& entry) { return entry.Get() == object; });
}

}  // namespace

SceneObject* PointerHandlerOf(SceneObject* object, PointerEventKind kind) {
    for (SceneObject* level = object; level != nullptr; level = level->Parent()) {
        for (const PointerHandler* handler : level->GetComponents<PointerHandler>()) {
            // The object is returned rather than the component, since SendPointerEvent then offers
            // the event to all the handlers on it.
            if (handler->IsActiveAndEnabled() && handler->HandlesPointer(kind)) {
                return level;
            }
        }
    }
    return nullptr;
}

void SendPointerEvent(SceneObject* object, PointerEventKind kind, PointerEventData& data) {
    if (object == nullptr) {
        return;
    }
    // A handler may add or remove components of the object; the ones there now get the event.
    std::vector<Ref<PointerHandler>> handlers;
    for (PointerHandler* handler : object->GetComponents<PointerHandler>()) {
        handlers.emplace_back(handler);
    }
    for (const Ref<PointerHandler>& handler : handlers) {
        // Tested again just before the call, because an earlier handler in this loop may have
        // destroyed this one or switched it off.
        if (handler && handler->IsActiveAndEnabled() && handler->HandlesPointer(kind)) {
            handler->Receive(kind, data);
        }
    }
}

void PointerHandler::Receive(PointerEventKind kind, PointerEventData& data) {
    switch (kind) {
        case PointerEventKind::Enter:
            OnPointerEnter(data);
            break;
        case PointerEventKind::Exit:
            OnPointerExit(data);
            break;
        case PointerEventKind::Down:
            OnPointerDown(data);
            break;
        case PointerEventKind::Up:
            OnPointerUp(data);
            break;
        case PointerEventKind::Click:
            OnPointerClick(data);
            break;
        case PointerEventKind::BeginDrag:
            OnBeginDrag(data);
            break;
        case PointerEventKind::Drag:
            OnDrag(data);
            break;
        case PointerEventKind::EndDrag:
            OnEndDrag(data);
            break;
    }
}

EventSystem& EventSystem::Get() {
    return Engine::Get().OwnedSystem<EventSystem>();
}

EventSystem::EventSystem() : screenSize_(Screen::kDefaultSize) {
    InputSystem::Get();  // joins the frame first, so that it has sampled when the pointers are routed
}

Vec2 Screen::Size() {
    return EventSystem::Get().ScreenSize();
}

void Screen::SetSize(const Vec2& size) {
    EventSystem::Get().SetScreenSize(size);
}

void EventSystem::SetScreenSize(const Vec2& size) {
    // Written as a negated "both above 0" so that a NaN side, for which every comparison is false,
    // is refused too. The old size then stays.
    if (!(size.x > 0.0f && size.y > 0.0f)) {
        Log::Error("The screen size must be above 0 on both sides, not " + std::to_string(size.x) + " x " +
                   std::to_string(size.y));
        return;
    }
    screenSize_ = size;
    // Canvases that are switched off are not in the list; they take the current size in their
    // EnableStep.
    for (const Ref<Canvas>& canvas : canvases_) {
        if (canvas) {
            canvas->FitToScreen();
        }
    }
}

void EventSystem::Enlist(Canvas& canvas) {
    canvases_.emplace_back(&canvas);
}

void EventSystem::Dismiss(Canvas& canvas) {
    // Entries whose canvas no longer exists are dropped along the way.
    std::erase_if(canvases_,
                  [&canvas](const Ref<Canvas>& entry) { return !entry || entry.Get() == &canvas; });
}

std::vector<Canvas*> EventSystem::CanvasesFromTop() const {
    std::vector<Canvas*> canvases;
    // Walking backwards puts the canvas switched on last first, and the stable sort keeps that
    // among equal orders. Canvases A, B and C, switched on in that order with sorting orders 0, 5
    // and 0, are read as C, B, A and end as B, C, A.
    for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
        if (Canvas* canvas = it->Get();
            canvas != nullptr && canvas->IsActiveAndEnabled() && canvas->IsScreenSpace()) {
            canvases.push_back(canvas);
        }
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder > b->sortingOrder; });
    return canvases;
}

SceneObject* EventSystem::Raycast(const Vec2& point) const {
    for (const Canvas* canvas : CanvasesFromTop()) {
        std::vector<const Graphic*> targets;
        CollectTargets(canvas->Owner(), true, targets);
        // From the last drawn to the first, so the first hit is the topmost. A target that lets
        // pointers through is passed over, and the search goes on to what lies beneath it.
        for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
            const RectTransform* rect = (*it)->GetComponent<RectTransform>();
            if (rect != nullptr && rect->ContainsScreenPoint(point) && BlocksPointers((*it)->Owner())) {
                return &(*it)->Owner();
            }
        }
    }
    return nullptr;
}

void EventSystem::SetSelected(Selectable* selectable) {
    Selectable* previous = selected_.Get();
    if (previous == selectable) {
        return;
    }
    // Stored before the callbacks run, so that OnDeselect and OnSelect already see the new
    // selection, and selecting the same control again from inside them returns early.
    selected_ = selectable;
    if (previous != nullptr) {
        previous->OnDeselect();
    }
    if (selectable != nullptr) {
        selectable->OnSelect();
    }
}

void EventSystem::SampleInput() {
    for (const Pointer& pointer : InputSystem::Get().Pointers()) {
        Route(pointer);
    }
}

void EventSystem::Route(const Pointer& pointer) {
    // Creates the track the first time an id is seen; Ended erases it again.
    Track& track = tracks_[pointer.id];
    track.data.pointerId = pointer.id;
    track.data.position = pointer.position;
    track.data.delta = pointer.delta;
    SceneObject* hit = Raycast(pointer.position);
    switch (pointer.phase) {
        case PointerPhase::Began:
            // Hovering comes first, so an object gets Enter before Down.
            Hover(track, hit);
            Press(track, hit);
            break;
        case PointerPhase::Moved:
            Hover(track, hit);
            // Does nothing for a pointer that merely hovers, as only a press sets the drag object.
            Move(track);
            break;
        case PointerPhase::Stationary:
            Hover(track, hit);
            break;
        case PointerPhase::Ended:
            // Released before hovering ends, so Up and Click arrive before Exit. The empty hit
            // then sends Exit to everything still hovered, which has to happen while the track
            // exists.
            Release(track, hit);
            Hover(track, nullptr);
            tracks_.erase(pointer.id);
            break;
    }
}

void EventSystem::Press(Track& track, SceneObject* hit) {
    PointerEventData& data = track.data;
    data.pressPosition = data.position;
    data.eligibleForClick = true;
    data.dragging = false;
    // Pressing anywhere but the selected control lets it go; a control pressed selects itself.
    Selectable* pressedControl = hit != nullptr ? hit->GetComponentInParent<Selectable>() : nullptr;
    // A press on nothing gives a null control, which also clears the selection; if nothing was
    // selected, both sides are null and nothing happens.
    if (pressedControl != Selected()) {
        SetSelected(nullptr);
    }
    SceneObject* press = PointerHandlerOf(hit, PointerEventKind::Down);
    SendPointerEvent(press, PointerEventKind::Down, data);
    // An object that takes clicks but not Down must still be remembered, or Release would have
    // nothing to click.
    data.pointerPress = press != nullptr ? press : PointerHandlerOf(hit, PointerEventKind::Click);
    // Looked up on its own, since the drag may belong to a parent of the pressed object, such as a
    // list around a button.
    data.pointerDrag = PointerHandlerOf(hit, PointerEventKind::Drag);
}

void EventSystem::Move(Track& track) {
    PointerEventData& data = track.data;
    SceneObject* drag = data.pointerDrag.Get();
    if (drag == nullptr) {
        return;
    }
    // The first Moved phase after the press begins the drag, however short the movement is.
    if (!data.dragging) {
        data.dragging = true;
        SendPointerEvent(drag, PointerEventKind::BeginDrag, data);
        // A drag taken by another object than the press (a list that scrolls under a button) ends the
        // press without a click.
        if (SceneObject* press = data.pointerPress.Get(); press != nullptr && press != drag) {
            SendPointerEvent(press, PointerEventKind::Up, data);
            data.eligibleForClick = false;
            data.pointerPress = nullptr;
        }
    }
    SendPointerEvent(drag, PointerEventKind::Drag, data);
}

void EventSystem::Release(Track& track, SceneObject* hit) {
    PointerEventData& data = track.data;
    SceneObject* press = data.pointerPress.Get();
    SendPointerEvent(press, PointerEventKind::Up, data);
    // The nearest click handler under the release must be the pressed object itself. Pressing a
    // button's label and releasing over its background still clicks, as both lead up to the
    // button; releasing elsewhere gives Up alone. A drag handled by the pressed object itself does
    // not cancel the click.
    if (press != nullptr && data.eligibleForClick &&
        PointerHandlerOf(hit, PointerEventKind::Click) == press) {
        SendPointerEvent(press, PointerEventKind::Click, data);
    }
    if (data.dragging) {
        SendPointerEvent(data.pointerDrag.Get(), PointerEventKind::EndDrag, data);
    }
    data.pointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
    data.eligibleForClick = false;
}

void EventSystem::Hover(Track& track, SceneObject* hit) {
    // The chain holds the hit object and all its parents, so moving between two labels in one
    // panel sends Exit to the first and Enter to the second, while the panel, being in both
    // chains, gets neither. A null hit gives an empty chain, and everything hovered before is
    // left.
    std::vector<Ref<SceneObject>> chain = ChainUpFrom(hit);
    // A copy, because track.hovered is replaced before any event goes out. Exits are sent before
    // Enters, both from the innermost object outwards.
    const std::vector<Ref<SceneObject>> left = track.hovered;
    track.hovered = chain;
    for (const Ref<SceneObject>& object : left) {
        if (object && !Holds(chain, object.Get())) {
            SendPointerEvent(object.Get(), PointerEventKind::Exit, track.data);
        }
    }
    for (const Ref<SceneObject>& object : chain) {
        if (object && !Holds(left, object.Get())) {
            SendPointerEvent(object.Get(), PointerEventKind::Enter, track.data);
        }
    }
}

}  // namespace engine
