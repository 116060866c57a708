#pragma once
// The header's back button: a screen that opens over the tabs arms it with its own close step, and
// it stands in the experience bar's place until that one click.

#include "common/Callbacks.h"
#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "hud/ButtonHelper.h"

class UI_BackButton : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UI_BackButton>& type);

    engine::Ref<ButtonHelper> Button;

    // Each arming serves one click.
    void ActivateButton(Brackwyn::VoidCallback func);
};
