#pragma once
// The options pop-up: the sub-screen's opening and closing around its menu, closed by its back
// button or a tap on the backdrop. Its settings come with the options screen's own work.

#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "hud/ButtonHelper.h"
#include "menus/shell/UI_SubScreen.h"

class UI_Options : public UI_SubScreen {
public:
    static void Describe(engine::TypeBuilder<UI_Options>& type);

    engine::Ref<engine::SceneObject> OptionsMenu;
    engine::Ref<ButtonHelper> BackButton;

    // Public for the home screen's options button, which the layout binds.
    void ShowScreen() override;
    void HideScreen() override;
};
