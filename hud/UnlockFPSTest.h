#pragma once
// A hidden tappable control: every sixth tap shows the interface's hidden extra layer (the first
// time the fifth), the tap after hides it.

#include "engine/content/Describe.h"
#include "engine/core/Component.h"

class UnlockFPSTest : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UnlockFPSTest>& type);

    int ClickCount = 0;

    // The control's tap.
    void Click();
};
