#pragma once
// One entry of the wave-mode game over's reward list: an icon and a text in both languages, hidden
// when filled and shown once when revealed. Its icon tells the gem and the level entries apart, whose
// amounts the level tally raises.

#include <string>
#include <vector>

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "hud/LocalisedText.h"
#include "interfaces/profile/Item.h"

class GameOverRewardItemScript : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<GameOverRewardItemScript>& type);

    engine::Ref<engine::RectTransform> GameOverItemtransform;
    engine::Ref<engine::SceneObject> itemTransform;         // the visible part
    engine::Ref<engine::SceneObject> SpawnEffectTransform;  // shown on the reveal and every amount change
    engine::Ref<LocalisedText> rewardAmount;
    engine::Ref<engine::Image> rewardSprite;
    engine::Ref<engine::Image> sparkleEffect;  // an item's rarity glow, from Uncommon up
    bool Animated = false;                     // revealed already
    int rewardedAmount = 0;
    std::string rewardName;  // an item's English name; empty for other entries
    std::string Prefix;
    std::string Suffix;

    // Amount entries read "<prefix> <amount> <suffix>" in both languages; an amount of -1 reads empty.
    void FillRewardAndInitialize(const std::string& sprite, int amount, std::string prefix,
                                 std::string suffix);
    // The texts as given, English first.
    void FillRewardAndInitialize(const std::string& sprite, const std::vector<std::string>& names);
    // A resource reads as an amount; any other item "<prefix> <name> x<amount> <suffix>" in its
    // language's name.
    void FillRewardAndInitialize(const Item& item, int amount, std::string prefix, std::string suffix);
    void AddToAmount(int addedAmount);
    void SetAmount(int addedAmount);
    // Once: the entry and its effect show.
    void PlayAnimation();

    bool HasIcon(const std::string& sprite) const { return rewardSprite && rewardSprite->sprite == sprite; }

private:
    void Fill(const std::string& sprite, std::string english, std::string arabic);
    std::string AmountText() const;
    void ShowAmount();
};
