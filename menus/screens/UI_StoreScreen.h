#pragma once
// The store tab (tab 0). The home screen fills its offers as the menu starts; the packages
// themselves come with the store's own screen.

#include "engine/content/Describe.h"
#include "engine/core/Component.h"

class UI_StoreScreen : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UI_StoreScreen>& type);

    void EnableStep() override;

    void FillLootBoxes() {}
    void FillGemPacks() {}
    void FillGoldPacks() {}
};
