#pragma once
// What the revive and the extra-life screens share: their opening and closing around the modal
// bounce, the purse they show, a price in the colour of what the player can pay, and the refusal of
// a purchase the purse cannot pay.

#include <functional>
#include <string>

#include "combat/scene/AudioManager.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

class NewPlayerCar;

struct InRunOffer {
    // The user's car of the running match; null outside one.
    static NewPlayerCar* UserCar();
    static void PlaySound(AudioType sound);
    static void StopLoopedSound();
    // Shows or hides the widget's object; nothing without one.
    static void Show(engine::RectTransform* rect, bool shown);

    // Canvas shown with the panel hidden, the purse written and the panel put half a canvas below
    // the centre, where its bounce starts.
    static void Open(engine::RectTransform* canvas, engine::RectTransform* holder, engine::Text* gold,
                     engine::Text* gems);
    // The bounce up to the panel's own `size`; `settled` runs when it has come to rest.
    static void Bounce(engine::RectTransform* holder, engine::Vec2 size, std::function<void()> settled);
    // The panel back at its start, canvas and panel hidden.
    static void Close(engine::RectTransform* canvas, engine::RectTransform* holder);
    // `shown` as the price of `gems`, in `unable` when the purse has fewer gems, else in white.
    static void ShowPrice(engine::Text* price, int gems, std::string shown, const engine::Color& unable);
    // The refusal sound, the button's shake and the error log.
    static void RefuseGems(engine::RectTransform* button);
};
