#pragma once
// The daily-missions tab (tab 3); its missions come with the missions screen's own work.

#include "engine/content/Describe.h"
#include "engine/core/Component.h"

class UI_DailyMissionsScreen : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UI_DailyMissionsScreen>& type);

    void EnableStep() override;
};
