/*
 * Holds the stateless steps of an in-run offer, working only on the widgets passed in and on the
 * match, audio and records singletons. A screen calls Open to place the panel, Bounce to bring it
 * up and Close to put it back for the next time. ShowPrice and RefuseGems only show and signal;
 * taking gems is left to the caller.
 */
#include "hud/InRunOffer.h"

#include <string>
#include <utility>

#include "combat/cars/NewPlayerCar.h"
#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "hud/ModalBounce.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/profile/IStageRecords.h"

namespace {

constexpr float kShakeSeconds = 0.4f;
constexpr float kShakeStrength = 50.0f;
constexpr int kShakeVibrato = 40;
constexpr float kShakeRandomness = 90.0f;

// A canvas 1080 high gives -540; without a canvas the panel starts at the centre.
float StartHeight(const engine::RectTransform* canvas) {
    return -0.5f * (canvas != nullptr ? canvas->Size().y : 0.0f);
}

}  // namespace

NewPlayerCar* InRunOffer::UserCar() {
    const IGameManager* match = IGameManager::Instance();
    return match != nullptr ? match->UserCar.Get() : nullptr;
}

void InRunOffer::PlaySound(AudioType sound) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySfx(sound);
    }
}

void InRunOffer::Show(engine::RectTransform* rect, bool shown) {
    if (rect != nullptr) {
        rect->Owner().SetActive(shown);
    }
}

void InRunOffer::StopLoopedSound() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->StopUISFXLoop();
    }
}

void InRunOffer::Open(engine::RectTransform* canvas, engine::RectTransform* holder, engine::Text* gold,
                      engine::Text* gems) {
    // The panel is hidden before the canvas appears, so it does not flash at its last position.
    Show(holder, false);
    Show(canvas, true);
    const IStageRecords* records = IStageRecords::Instance();
    if (gold != nullptr) {
        gold->text = std::to_string(records != nullptr ? records->Gold() : 0);
    }
    if (gems != nullptr) {
        gems->text = std::to_string(records != nullptr ? records->Gems() : 0);
    }
    if (holder != nullptr) {
        holder->anchoredPosition = {0.0f, StartHeight(canvas)};
    }
}

void InRunOffer::Bounce(engine::RectTransform* holder, engine::Vec2 size, std::function<void()> settled) {
    if (holder == nullptr) {
        // Without a panel nothing moves, but the caller still gets its signal. `settled` must hold
        // a function, as calling an empty one throws.
        settled();
        return;
    }
    ModalBounce::Play(*holder, size, ModalBounce::Resize::RealTime, std::move(settled));
}

void InRunOffer::Close(engine::RectTransform* canvas, engine::RectTransform* holder) {
    if (holder != nullptr) {
        // Stopped first, or a bounce still running would move the panel away from its start again.
        engine::Tweens::Kill(*holder);
        holder->anchoredPosition = {0.0f, StartHeight(canvas)};
    }
    Show(canvas, false);
    Show(holder, false);
}

void InRunOffer::ShowPrice(engine::Text* price, int gems, std::string shown, const engine::Color& unable) {
    if (price == nullptr) {
        return;
    }
    price->text = std::move(shown);
    const IStageRecords* records = IStageRecords::Instance();
    // A purse of exactly the price is enough: for 25 gems, 24 gives `unable` and 25 gives white.
    // Without records the purse counts as 0.
    price->color = (records != nullptr ? records->Gems() : 0) < gems ? unable : engine::colors::White;
}

void InRunOffer::RefuseGems(engine::RectTransform* button) {
    PlaySound(AudioType::RefusePurchase);
    if (button != nullptr) {
        engine::RectTransform* shaken = button;
        // The shake works on three axes and the position has two, so z goes in as 0 and is dropped
        // on the way back.
        engine::Tweens::Shake([shaken] { return engine::Vec3(shaken->anchoredPosition, 0.0f); },
                              [shaken](engine::Vec3 value) {
                                  shaken->anchoredPosition = {value.x, value.y};
                              },
                              kShakeSeconds, engine::Vec3(kShakeStrength), kShakeVibrato, kShakeRandomness,
                              true)
            .SetTarget(*button);
    }
    engine::Log::Error("Not enough gems");
}
