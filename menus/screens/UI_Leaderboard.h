#pragma once
// The leaderboard pop-up. It takes the current tab's place while open: the tab's screen hides and
// its button shows unselected, and closing brings both back. Its rows come with the leaderboard's
// own screen.

#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "hud/ButtonHelper.h"
#include "menus/shell/UI_SubScreen.h"

class UI_Leaderboard : public UI_SubScreen {
public:
    static void Describe(engine::TypeBuilder<UI_Leaderboard>& type);

    engine::Ref<ButtonHelper> BackButton;

    void StartStep() override;

    void Show() { ShowScreen(); }
    // Closes without selecting the tab again: the caller is selecting another one.
    void Hide();
    void ShowScreen() override;
    void HideScreen() override;

private:
    // The current tab's screen shown or hidden.
    static void ShowCurrentTab(bool shown);
};
