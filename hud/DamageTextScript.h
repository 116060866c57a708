#pragma once
// One pooled floating text: a number or word that rises above a car, turned toward the main camera,
// and switches itself off (back into its pool) when its rise animation ends.

#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "interfaces/hud/IDamageTextScript.h"

class DamageTextScript : public IDamageTextScript {
public:
    static void Describe(engine::TypeBuilder<DamageTextScript>& type);

    engine::Ref<engine::Text> damageText;            // the text itself; coloured by type
    engine::Ref<engine::Text> damageTextOutline;     // its outline copy, which keeps its own colour
    engine::Ref<engine::Animator> textAnimation;     // bool "Initialized": true while the text rises
    engine::Ref<engine::SceneObject> lookAtTarget;   // the main camera, taken on each use in a match
    engine::Ref<engine::SceneObject> lookingParent;  // turned toward lookAtTarget every frame
    engine::Color damageColor = engine::colors::White;
    engine::Color healColor = engine::colors::White;
    engine::Color genericColor = engine::colors::White;

    using IDamageTextScript::Initialize;
    void Initialize(const std::string& textValue, Type textType,
                    std::optional<engine::Color> textColor) override;
    // Ends the text: both texts and the object switch off. The rise animation's last event calls it.
    void SetEnded();
    // Shows "ZAG" as a healing number, to try the text out.
    void zag();

    // Setting it sets the animator's "Initialized" to the opposite.
    bool Ended() const { return ended_; }
    void SetEnded(bool ended);

    void FrameStep() override;

private:
    bool ended_ = false;
};
