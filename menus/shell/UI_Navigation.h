#pragma once
// The menu's tab bar and header. Tabs change by sliding: the new screen comes in from the side of
// its tab, the old one leaves by the other in 0.3 s, and the input blocker covers the menu until the
// old screen has left. While a slide runs no tab takes a press, and the tab toggles stay as they
// were. The header's counters count from the profile's old amounts, never from what they show.

#include <cstdint>
#include <vector>

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "menus/screens/UI_BackButton.h"
#include "menus/shell/UI_ScreenButton.h"
#include "profile/records/ProfileStats.h"

class UI_Navigation : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UI_Navigation>& type);

    static constexpr float kSlideSeconds = 0.3f;
    enum Tab { StoreTab = 0, HomeTab = 1, GarageTab = 2, MissionsTab = 3 };

    std::vector<engine::Ref<UI_ScreenButton>> ScreenButtons;  // in tab order
    bool CanPress = true;                                     // false while a slide runs
    engine::Ref<engine::Button> GoldButton;
    engine::Ref<engine::Button> XPButton;  // nothing binds it
    engine::Ref<engine::SceneObject> XPHolder;
    engine::Ref<UI_BackButton> BackButton;
    engine::Ref<engine::Text> NameText;
    engine::Ref<engine::Text> GoldText;
    engine::Ref<engine::Text> GemText;
    engine::Ref<engine::SceneObject> ScreenBlocker;

    int CurrentScreenIndex() const { return _currentIndex; }
    // Slides the current tab's screen out toward the side away from `index`, which becomes current.
    void SetCurrentScreenIndex(int index);

    void StartStep() override;

    // Counts the header up by these amounts, which the profile already holds.
    void UpdateCurrencies(int gold, int gems);
    // Takes the amounts from the profile (a negative one adds) and counts the header to the new value.
    void UpdateGold(int amount);
    void UpdateGems(int takenAmount);
    void UpdateToggles();
    void Left(int index);
    void Right(int index);

    // The tab change a button asks for; false, and nothing changed, while it may not start.
    bool ChangeTo(UI_ScreenButton& button);
    void OpenTab(int index);
    UI_ScreenButton* Button(int index) const;

private:
    float ScreenWidth() const;
    // Takes `amount` from the profile's purse and counts `text` from the old to the new value.
    static void TakeAndCount(std::int32_t VXH::ProfileStats::*purse, int amount, engine::Text* text);
    void SlideOut(int index, float toX);
    // The tab toggles take presses again, each as its state says.
    void LockToggles(bool locked);

    int _currentIndex = 1;
};
