#pragma once
// One card of the power-up choice: it spins like a reel, settles on its power-up and, once every card
// of the roll has settled, takes the click that picks it.

#include "combat/scene/AudioManager.h"
#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "hud/LocalisedText.h"

class PowerUpBehaviour;
class PowerUpScreenUI;

class PowerUpUIObject : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PowerUpUIObject>& type);

    engine::Ref<engine::Button> powerUpButton;
    engine::Ref<engine::RectTransform> PowerupIconHolder;  // the picture's holder, which dips as it settles
    engine::Ref<engine::SceneObject> scrollingImage;       // the spinning reel
    engine::Ref<engine::Image> powerUpImage;
    engine::Ref<engine::Text> powerupName;
    engine::Ref<LocalisedText> PowerupNameLanguageSelector;
    engine::Ref<engine::SceneObject> AnimatedFrame;  // shown once the card has settled
    ::AudioType EndOfAnimationAudioClip = ::AudioType::None;

    PowerUpBehaviour* currentPowerUp = nullptr;  // an entry of the match's power-up list
    engine::SequenceHandle animationRoutine;     // the running spin
    engine::Vec2 defaultHolderPosition{0.0f, 0.0f};

    // Shows the power-up on the card and starts its spin; the pick becomes the button's listener.
    void Initialize(PowerUpBehaviour* newPowerUp, PowerUpScreenUI& screen);
    engine::Sequence RouletteAnimation();
    // Empties the card after a pick: no listener, the name transparent, everything hidden.
    void Clear();

    void WakeStep() override;

private:
    void Settle();
    void Pick();

    PowerUpScreenUI* screen_ = nullptr;
};
