#pragma once
// A text field: pressing it selects it, and while it is selected what the player types is appended, up
// to its character limit (characters, not bytes; 0 is no limit). Backspace takes the last character
// away; Return or Escape ends the edit and lets the field go.

#include <string>
#include <string_view>

#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class InputField : public Selectable {
public:
    static void Describe(TypeBuilder<InputField>& type);

    Ref<Text> textComponent;  // shows the text
    int characterLimit = 0;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& GetText() const { return text_; }
    // Cut to the character limit; raises onValueChanged on a change.
    void SetText(std::string_view text);
    bool IsFocused() const { return focused_; }

    void OnSelect() override;
    void OnDeselect() override;
    void EnableStep() override;
    void FrameStep() override;

private:
    void Show();

    std::string text_;
    bool focused_ = false;
};

}  // namespace engine
