/*
 * Builds the start-up dialog out of bare scene objects and stores them in a ScreenFeedback, so
 * that the dialog can be run without the splash scene. BuildDialog creates the tree and fills in
 * the fields, using DialogButton for the two buttons. The objects belong to the scene, so the
 * feedback's references are good only while that scene lives.
 */
#pragma once
// The start-up dialog's widgets on objects of their own under `parent`, wired as the splash scene
// wires them: off screen, without the log-in form, until a prompt is shown.

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "hud/ButtonHelper.h"
#include "menus/startup/ScreenFeedback.h"

namespace menus::testing {

inline ButtonHelper& DialogButton(const char* name, engine::SceneObject& parent) {
    engine::SceneObject& object = engine::SceneObject::Create(name, &parent);
    object.AddComponent<engine::RectTransform>();
    // The colour is deliberately not plain white, so a test can tell whether a flash gave it back.
    object.AddComponent<engine::Image>().color = {0.2f, 0.4f, 0.6f, 1.0f};
    return object.AddComponent<ButtonHelper>();
}

inline void BuildDialog(ScreenFeedback& feedback, engine::SceneObject* parent) {
    using engine::SceneObject;
    SceneObject& panel = SceneObject::Create("Feedback", parent);
    feedback.FeedbackObject = panel.AddComponent<engine::RectTransform>();
    // The background is a sibling of the panel, not a child, so it stays put when the panel
    // slides.
    feedback.Background = SceneObject::Create("Background", parent).AddComponent<engine::Image>();
    feedback.TitleText = SceneObject::Create("Title", &panel).AddComponent<engine::Text>();
    feedback.ArguementText = SceneObject::Create("Body", &panel).AddComponent<engine::Text>();
    SceneObject& holder = SceneObject::Create("NameFieldHolder", &panel);
    feedback.NameFieldHolder = holder;
    SceneObject& input = SceneObject::Create("Input", &holder);
    input.AddComponent<engine::RectTransform>();
    feedback.InputField = input.AddComponent<engine::InputField>();
    feedback.InteractButton = DialogButton("Interact", panel);
    feedback.GuestLoginButton = DialogButton("Guest", panel);
    feedback.ORText = SceneObject::Create("Or", &panel);
    feedback.ButtonText = SceneObject::Create("Label", &panel).AddComponent<engine::Text>();
    feedback.FeedbackObject->anchoredPosition = {0.0f, 5000.0f};
    // The log-in form is these three objects together; the input field is a child of the holder
    // and is hidden with it.
    holder.SetActive(false);
    feedback.ORText->SetActive(false);
    feedback.GuestLoginButton->Owner().SetActive(false);
}

}  // namespace menus::testing
