/*
 * Edits a line of text from the keyboard while the field is selected. Selecting it sets focused_,
 * FrameStep then applies the frame's keys to a copy of the text, and SetText cuts the result to
 * the limit, shows it and reports a change.
 */
#include "engine/ui/InputField.h"

#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

// In UTF-8 the bytes after a character's first have the form 10xxxxxx. A two-byte character such
// as C3 A9 therefore counts once, at C3.
bool StartsCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char byte : text) {
        count += StartsCharacter(byte) ? 1 : 0;
    }
    return count;
}

// The text's first `limit` characters (all of it for a limit of 0).
std::string_view FirstCharacters(std::string_view text, int limit) {
    if (limit <= 0) {
        return text;
    }
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Cuts at the start of the character after the limit, so no character is split: "abc" with
        // a limit of 2 stops at index 2 and gives "ab".
        if (StartsCharacter(text[i]) && seen++ == static_cast<std::size_t>(limit)) {
            return text.substr(0, i);
        }
    }
    return text;
}

}  // namespace

void InputField::SetText(std::string_view text) {
    const std::string_view kept = FirstCharacters(text, characterLimit);
    // FrameStep calls this every focused frame, so without this check the event would fire with no
    // change.
    if (kept == text_) {
        return;
    }
    text_ = std::string(kept);
    Show();
    onValueChanged.Invoke(text_);
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    focused_ = IsInteractable();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    if (focused_) {
        // Cleared before the event, so that a handler which deselects again does not end the edit
        // twice.
        focused_ = false;
        onEndEdit.Invoke(text_);
    }
}

void InputField::EnableStep() {
    Selectable::EnableStep();
    // The described text bypasses SetText, so it is cut here, without a change event.
    text_ = std::string(FirstCharacters(text_, characterLimit));
    Show();
}

void InputField::FrameStep() {
    if (!focused_) {
        return;
    }
    InputSystem& input = InputSystem::Get();
    if (input.GetKeyDown(Key::Return) || input.GetKeyDown(Key::Escape)) {
        // Leads to OnDeselect, which fires onEndEdit; Escape keeps the edited text just as Return
        // does.
        EventSystem::Get().SetSelected(nullptr);
        return;
    }
    std::string edited = text_;
    if (input.GetKeyDown(Key::Backspace) && !edited.empty()) {
        std::size_t last = edited.size() - 1;
        // Steps back over continuation bytes to remove a whole character.
        while (last > 0 && !StartsCharacter(edited[last])) {
            --last;
        }
        edited.erase(last);
    }
    const std::string& typed = input.TypedText();
    // Backspace has already been applied, so it makes room for this frame's typing. A full field
    // must skip the append, since FirstCharacters reads a remainder of 0 as no limit.
    if (characterLimit <= 0) {
        edited += typed;
    } else if (const int count = static_cast<int>(CharacterCount(edited)); count < characterLimit) {
        edited += FirstCharacters(typed, characterLimit - count);
    }
    SetText(edited);
}

void InputField::Show() {
    if (Text* shown = textComponent.Get()) {
        shown->text = text_;
    }
}

void InputField::Describe(TypeBuilder<InputField>& type) {
    type.Base<Selectable>()
        .Field("textComponent", &InputField::textComponent)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("text", &InputField::text_)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit);
}

}  // namespace engine
