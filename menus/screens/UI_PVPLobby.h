#pragma once
// The versus lobby, opened by the home screen's versus button. `isReady` says its opponents are
// gathered, which the home screen's scene move reads; the gathering comes with the lobby's own work.

#include "engine/content/Describe.h"
#include "engine/core/Component.h"

class UI_PVPLobby : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UI_PVPLobby>& type);

    bool isReady = false;

    void ShowScreen() { Owner().SetActive(true); }
};
