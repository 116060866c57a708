#pragma once
// The main menu's registry: one per menu scene, holding every screen and menu service, published
// through `instance` for the screens, the levelling and the catalogues to reach the menu by. A
// second registry in the same scene removes itself as it wakes; each load of the menu registers anew.

#include <string>
#include <vector>

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "profile/LevelingSystem.h"

class UI_HomeScreen;
class UI_GarageScreen;
class UI_StoreScreen;
class UI_Navigation;
class UI_Leaderboard;
class UI_MapsScreen;
class UI_DailyMissionsScreen;
class UI_PVPLobby;

class UI_Parent : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UI_Parent>& type);

    // The background patterns of the screens.
    enum Pattern {
        HomePattern = 0,
        GaragePattern = 1,
        StorePattern = 2,
        MissionsPattern = 3,
        LeaderboardPattern = 5
    };

    engine::Ref<UI_HomeScreen> HomeScreen;
    engine::Ref<UI_GarageScreen> GarageScreen;
    engine::Ref<UI_StoreScreen> StoreScreen;
    engine::Ref<UI_Navigation> Navigation;
    engine::Ref<UI_Leaderboard> Leaderboard;
    engine::Ref<UI_MapsScreen> MapsScreen;
    engine::Ref<UI_DailyMissionsScreen> DailyMissionScreen;
    engine::Ref<LevelingSystem> LevelSystem;
    engine::Ref<engine::RectTransform> MainCanvasTrans;  // its object's scale is the canvas's
    engine::Ref<UI_PVPLobby> PvpLobby;
    engine::Ref<engine::Image> ScreenPattern;  // the full-screen background
    std::vector<std::string> Patterns;         // the pattern pictures, by Pattern

    // The registry of the loaded menu scene; empty while none is loaded.
    static inline engine::Ref<UI_Parent> instance;

    void WakeStep() override;

    // An index the list lacks leaves the pattern as it is, logged.
    void ChangePattern(int index);
};
