#pragma once
// Widgets on a screen-space canvas, pressed and dragged through a scripted input device. Every widget
// is placed by its bottom left corner in its parent's rectangle (on the canvas: in screen units), so
// the tests read as screen layouts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "testkit/ScriptedPlayer.h"

namespace engine::testing {

// Writes down the pointer events its object gets, as "Down Name"; it takes no drags.
class EventRecorder : public PointerHandler {
public:
    std::vector<std::string>* events = nullptr;

    bool HandlesPointer(PointerEventKind kind) const override {
        return kind != PointerEventKind::BeginDrag && kind != PointerEventKind::Drag &&
               kind != PointerEventKind::EndDrag;
    }
    void OnPointerEnter(PointerEventData& /*data*/) override { Note("Enter"); }
    void OnPointerExit(PointerEventData& /*data*/) override { Note("Exit"); }
    void OnPointerDown(PointerEventData& /*data*/) override { Note("Down"); }
    void OnPointerUp(PointerEventData& /*data*/) override { Note("Up"); }
    void OnPointerClick(PointerEventData& /*data*/) override { Note("Click"); }

private:
    void Note(const char* kind) const { events->push_back(std::string(kind) + " " + Owner().Name()); }
};

class WidgetScene : public ::testing::Test {
protected:
    SceneObject& MakeCanvas(const std::string& name, int sortingOrder = 0) {
        SceneObject& object = SceneObject::Create(name);
        object.AddComponent<RectTransform>();
        object.AddComponent<Canvas>().sortingOrder = sortingOrder;
        return object;
    }

    // A widget covering (x, y, width, height) of its parent, with an image that takes pointers.
    SceneObject& MakeWidget(const std::string& name, SceneObject& parent, const Rect& place) {
        SceneObject& object = SceneObject::Create(name, &parent);
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = Vec2{0.0f};
        rect.anchoredPosition = {place.x, place.y};
        rect.sizeDelta = {place.width, place.height};
        object.AddComponent<Image>();
        return object;
    }

    EventRecorder& Record(SceneObject& object) {
        EventRecorder& recorder = object.AddComponent<EventRecorder>();
        recorder.events = &events;
        return recorder;
    }

    Engine engine{std::make_unique<FixedClock>(0.1)};
    testkit::ScriptedPlayer player;
    std::vector<std::string> events;
};

}  // namespace engine::testing
