#pragma once
// What lower code reaches of the in-run interface's floating text (hud/DamageTextScript.h): a number or a
// word that rises above a car and hides itself when its animation ends.

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

class IDamageTextScript : public engine::Component {
public:
    // Picks the text's colour; Custom takes the colour given with it.
    enum class Type { Heal = 0, Damage = 1, Generic = 2, Custom = 3 };

    // Shows the text, turned toward the main camera; a Custom text without a colour is white.
    virtual void Initialize(const std::string& textValue, Type textType,
                            std::optional<engine::Color> textColor) = 0;
    void Initialize(const std::string& textValue, Type textType) {
        Initialize(textValue, textType, std::nullopt);
    }
};
