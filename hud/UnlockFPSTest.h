#pragma once
// A hidden tappable control: every sixth tap shows the interface's hidden extra layer (the first
// time the fifth), the tap after hides it.

#include "engine/core/Component.h"

class UnlockFPSTest : public engine::Component {
public:
    int ClickCount = 0;

    UnlockFPSTest();

    // The control's tap.
    void Click();
};
