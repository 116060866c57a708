/*
 * Runs the tab slides and the header's counters. A tab change passes through ChangeTo, which locks
 * presses, slides the new screen in and has SetCurrentScreenIndex slide the old one out; the
 * completion of that outgoing slide unlocks everything. `CanPress` and `_currentIndex` are the
 * state these steps share. The counters read and change the local player's profile stats and leave
 * the counting on screen to FeedbackManager.
 */
#include "menus/shell/UI_Navigation.h"

#include "engine/anim/Tween.h"
#include "engine/content/TypeRegistry.h"
#include "engine/ui/Screen.h"
#include "engine/ui/WidgetTweens.h"
#include "hud/AnimationCurves.h"
#include "hud/ButtonHelper.h"
#include "menus/home/UI_HomeScreen.h"
#include "menus/popups/FeedbackManager.h"
#include "menus/shell/UI_Parent.h"
#include "profile/service/VXHProfile.h"

namespace {

// Points into the live profile, so writes through it change the player's stats; null without a
// local player.
VXH::ProfileStats* Stats() {
    VXH::CollectiveProfile* player = VXH::VXHProfile::LocalPlayer();
    return player != nullptr ? &player->ProfileStats : nullptr;
}

}  // namespace

void UI_Navigation::StartStep() {
    for (std::size_t i = 0; i < ScreenButtons.size(); ++i) {
        UI_ScreenButton* button = ScreenButtons[i].Get();
        if (button == nullptr) {
            continue;
        }
        // A button's index is its place in the list, and empty entries keep their place. The slide
        // directions and UpdateToggles compare these indices.
        button->ButtonIndex = static_cast<int>(i);
        // The screen that is already active decides the current tab; if several are, the last one
        // wins, and if none is, the index stays at 1. The current tab's button takes no press.
        if (button->RectScreen && button->RectScreen->Owner().ActiveSelf()) {
            _currentIndex = static_cast<int>(i);
            button->CanPress = false;
        }
    }
    if (GoldButton) {
        GoldButton->onClick.AddListener([this] { OpenTab(StoreTab); });
    }
    UI_HomeScreen* home = UI_Parent::instance ? UI_Parent::instance->HomeScreen.Get() : nullptr;
    if (home != nullptr && home->GiftButton) {
        home->GiftButton->onClick.AddListener([this] { OpenTab(StoreTab); });
        if (home->OffersButton) {
            // The offers button is the gift button's second face: one click event serves both.
            engine::Ref<ButtonHelper> gift = home->GiftButton;
            home->OffersButton->onClick.AddListener([gift] {
                if (gift) {
                    gift->onClick.Invoke();
                }
            });
        }
    }
    if (const VXH::ProfileStats* stats = Stats()) {
        // Passing the full balances makes both counters run up from 0: with 500 gold the count
        // starts at 500 - 500.
        UpdateCurrencies(stats->Gold, stats->Gems);
    }
    if (NameText && VXH::VXHProfile::LocalPlayer() != nullptr) {
        NameText->text = VXH::VXHProfile::LocalPlayer()->ProfileData.MiniProfile.DisplayName;
    }
    CanPress = true;
}

// Null for an index outside the list as well as for an empty entry, so callers need just one test.
UI_ScreenButton* UI_Navigation::Button(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < ScreenButtons.size()
               ? ScreenButtons[static_cast<std::size_t>(index)].Get()
               : nullptr;
}

void UI_Navigation::OpenTab(int index) {
    if (UI_ScreenButton* button = Button(index)) {
        button->Open();
    }
}

bool UI_Navigation::ChangeTo(UI_ScreenButton& button) {
    // Two separate locks: the navigation's own holds for all tabs during a slide, the button's for
    // that tab alone.
    if (!CanPress || !button.CanPress) {
        return false;
    }
    CanPress = false;
    const int oldIndex = _currentIndex;
    const int newIndex = button.ButtonIndex;
    if (engine::RectTransform* screen = button.RectScreen.Get()) {
        screen->Owner().SetActive(true);
        // Going from tab 1 to tab 3 starts the new screen one width to the right while the old one
        // leaves to the left; going back mirrors both.
        screen->anchoredPosition = {oldIndex < newIndex ? ScreenWidth() : -ScreenWidth(), 0.0f};
        engine::WidgetTweens::AnchorMove(*screen, {0.0f, 0.0f}, kSlideSeconds)
            .SetEase(AnimationCurves::STANDARD_EASE_IN());
    }
    // Slides the old screen out, so it needs `_currentIndex` still at the old tab; the index is
    // overwritten only at its end.
    SetCurrentScreenIndex(newIndex);
    LockToggles(true);
    return true;
}

void UI_Navigation::SetCurrentScreenIndex(int index) {
    if (_currentIndex < index) {
        if (ScreenBlocker) {
            ScreenBlocker->SetActive(true);
        }
        Left(_currentIndex);
    } else if (index < _currentIndex) {
        if (ScreenBlocker) {
            ScreenBlocker->SetActive(true);
        }
        Right(_currentIndex);
    }
    _currentIndex = index;
}

void UI_Navigation::Left(int index) {
    SlideOut(index, -ScreenWidth());
}

void UI_Navigation::Right(int index) {
    SlideOut(index, ScreenWidth());
}

void UI_Navigation::SlideOut(int index, float toX) {
    UI_ScreenButton* button = Button(index);
    engine::RectTransform* screen = button != nullptr ? button->RectScreen.Get() : nullptr;
    if (screen == nullptr) {
        return;
    }
    // The slide starts from the resting place, whatever position the screen was left in.
    screen->anchoredPosition = {0.0f, 0.0f};
    // Held as a reference that can be tested, since the button may be gone by the time the slide
    // completes.
    engine::Ref<UI_ScreenButton> leaving = *button;
    engine::WidgetTweens::AnchorMove(*screen, {toX, 0.0f}, kSlideSeconds)
        .SetEase(AnimationCurves::STANDARD_EASE_IN())
        .OnComplete([this, leaving] {
            if (leaving) {
                if (leaving->RectScreen) {
                    // Switched off only now, so the old screen stays visible all the way out.
                    leaving->RectScreen->Owner().SetActive(false);
                }
                leaving->CanPress = true;
            }
            // Done even if the leaving button is gone, so the menu does not stay locked.
            CanPress = true;
            LockToggles(false);
            if (ScreenBlocker) {
                ScreenBlocker->SetActive(false);
            }
        });
}

// While a slide runs a tapped toggle stays as it is; afterwards each takes presses again unless it is
// the current tab showing its pressed look.
void UI_Navigation::LockToggles(bool locked) {
    for (const engine::Ref<UI_ScreenButton>& button : ScreenButtons) {
        if (button && button->thisToggle) {
            button->thisToggle->SetInteractable(!locked && !(button->thisToggle->IsOn() && button->Pressed));
        }
    }
}

// Turns the screen's width into the canvas's own units by dividing by the root scale: 1080 at a
// scale of 0.5 is 2160. A missing canvas or a zero scale counts as 1.
float UI_Navigation::ScreenWidth() const {
    const UI_Parent* menu = UI_Parent::instance.Get();
    const float rootScale =
        menu != nullptr && menu->MainCanvasTrans ? menu->MainCanvasTrans->Owner().LocalScale().x : 1.0f;
    return engine::Screen::Size().x / (rootScale != 0.0f ? rootScale : 1.0f);
}

void UI_Navigation::UpdateCurrencies(int gold, int gems) {
    const VXH::ProfileStats* stats = Stats();
    if (GoldText) {
        // The amount is already in the profile, so the start is found by taking it off again: a
        // balance of 500 after a gain of 120 counts from 380 to 500. Without a profile the count
        // runs from 0 to the amount.
        FeedbackManager::CountCoins(stats != nullptr ? stats->Gold - gold : 0, gold, *GoldText, true);
    }
    if (GemText) {
        FeedbackManager::CountCoins(stats != nullptr ? stats->Gems - gems : 0, gems, *GemText, true);
    }
}

void UI_Navigation::UpdateGold(int amount) {
    TakeAndCount(&VXH::ProfileStats::Gold, amount, GoldText.Get());
}

void UI_Navigation::UpdateGems(int takenAmount) {
    TakeAndCount(&VXH::ProfileStats::Gems, takenAmount, GemText.Get());
}

// The member pointer picks gold or gems, so both share one body. Taking 120 from 500 counts from
// 500 to 380; an amount of -50 counts up to 550.
void UI_Navigation::TakeAndCount(std::int32_t VXH::ProfileStats::*purse, int amount, engine::Text* text) {
    VXH::ProfileStats* stats = Stats();
    if (stats == nullptr) {
        return;
    }
    // Read before the subtraction, as the count needs the old amount. The profile changes even
    // when there is no text to show it.
    const std::int64_t old = stats->*purse;
    stats->*purse -= amount;
    if (text != nullptr) {
        FeedbackManager::UpdateNumbers(old, stats->*purse, *text, false);
    }
}

void UI_Navigation::UpdateToggles() {
    for (const engine::Ref<UI_ScreenButton>& button : ScreenButtons) {
        if (!button) {
            continue;
        }
        // Compares the index given in StartStep, so this needs StartStep to have run.
        if (button->ButtonIndex == _currentIndex) {
            button->Select();
        } else {
            button->UnSelect();
        }
    }
}

void UI_Navigation::Describe(engine::TypeBuilder<UI_Navigation>& type) {
    // The order of this list in the layout sets the tab indices, which must match the Tab values.
    type.Field("ScreenButtons", &UI_Navigation::ScreenButtons)
        .Field("GoldButton", &UI_Navigation::GoldButton)
        .Field("XPButton", &UI_Navigation::XPButton)
        .Field("XPHolder", &UI_Navigation::XPHolder)
        .Field("BackButton", &UI_Navigation::BackButton)
        .Field("NameText", &UI_Navigation::NameText)
        .Field("GoldText", &UI_Navigation::GoldText)
        .Field("GemText", &UI_Navigation::GemText)
        .Field("ScreenBlocker", &UI_Navigation::ScreenBlocker);
}
