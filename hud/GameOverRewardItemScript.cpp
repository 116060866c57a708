/*
 * Fills an entry from an amount, a pair of ready texts or an item; each of the three ways ends in
 * Fill, which sets the icon and texts and hides the visible part until PlayAnimation. The amount,
 * prefix and suffix are kept as members, so AddToAmount and SetAmount can build the text again
 * without the caller repeating them.
 */
#include "hud/GameOverRewardItemScript.h"

#include <utility>

#include "common/StringExtension.h"
#include "engine/content/TypeRegistry.h"
#include "interfaces/profile/IGameStatics.h"
#include "interfaces/profile/RarityColorsScriptable.h"
#include "modes/Drops.h"

namespace {

void Show(engine::SceneObject* object) {
    if (object != nullptr) {
        object->SetActive(true);
    }
}

// Null when any link from the statics to the colour table is missing; the caller then leaves the
// sparkle alone.
const RarityColorsScriptable* RarityColors() {
    const IGameStatics* statics = IGameStatics::Instance();
    const Drops* catalogue = statics != nullptr ? statics->DropsCatalogue() : nullptr;
    return catalogue != nullptr ? catalogue->RarityColors.Get() : nullptr;
}

}  // namespace

void GameOverRewardItemScript::FillRewardAndInitialize(const std::string& sprite, int amount,
                                                       std::string prefix, std::string suffix) {
    rewardedAmount = amount;
    Prefix = std::move(prefix);
    Suffix = std::move(suffix);
    // Built from the members just stored: prefix "+", amount 50 and suffix "XP" read "+ 50 XP" in
    // both languages.
    const std::string text = AmountText();
    Fill(sprite, text, text);
}

void GameOverRewardItemScript::FillRewardAndInitialize(const std::string& sprite,
                                                       const std::vector<std::string>& names) {
    // Missing names become empty texts, so an empty list is allowed, and names past the second are
    // ignored. The stored amount stays as it was.
    Fill(sprite, names.empty() ? std::string() : names[0], names.size() > 1 ? names[1] : std::string());
}

void GameOverRewardItemScript::FillRewardAndInitialize(const Item& item, int amount, std::string prefix,
                                                       std::string suffix) {
    if (item.Type == ItemType::Resource) {
        // A resource takes the amount overload and returns, so it sets no rewardName and lights no
        // sparkle.
        FillRewardAndInitialize(item.UIDisplay, amount, std::move(prefix), std::move(suffix));
        return;
    }
    rewardedAmount = amount;
    Prefix = std::move(prefix);
    Suffix = std::move(suffix);
    rewardName = item.itemName;
    // Reads the members, so they must be stored before it is called. Prefix "Got", name "Wheel",
    // amount 2 and suffix "now" give "Got Wheel x2 now"; the joining spaces stay even when the
    // prefix or suffix is empty.
    const auto named = [this](const std::string& name) {
        return Prefix + " " + name + " x" + std::to_string(rewardedAmount) + " " + Suffix;
    };
    Fill(item.UIDisplay, named(item.itemName),
         Brackwyn::Common::StringExtension::FixRtlLetters(named(item.itemNameArb)));
    const RarityColorsScriptable* colors = RarityColors();
    if (item.Quality > Rarity::Common && sparkleEffect && colors != nullptr) {
        sparkleEffect->color = colors->GetColor(item.Quality);
        sparkleEffect->Owner().SetActive(true);
    }
}

void GameOverRewardItemScript::AddToAmount(int addedAmount) {
    rewardedAmount += addedAmount;
    ShowAmount();
}

// Replaces the total in spite of the parameter's name: after 30, SetAmount(20) shows 20 where
// AddToAmount(20) would show 50.
void GameOverRewardItemScript::SetAmount(int addedAmount) {
    rewardedAmount = addedAmount;
    ShowAmount();
}

void GameOverRewardItemScript::PlayAnimation() {
    // A repeated call ends here, so it does not switch the effect on again.
    if (Animated) {
        return;
    }
    Animated = true;
    Show(itemTransform.Get());
    Show(SpawnEffectTransform.Get());
}

void GameOverRewardItemScript::Fill(const std::string& sprite, std::string english, std::string arabic) {
    if (rewardSprite) {
        rewardSprite->sprite = sprite;
    }
    if (rewardAmount) {
        rewardAmount->SetTexts(std::move(english), std::move(arabic));
    }
    if (itemTransform) {
        itemTransform->SetActive(false);
    }
}

std::string GameOverRewardItemScript::AmountText() const {
    // An amount of -1 marks an entry without a visible number; 0 is still written out.
    return rewardedAmount == -1 ? std::string()
                                : Prefix + " " + std::to_string(rewardedAmount) + " " + Suffix;
}

void GameOverRewardItemScript::ShowAmount() {
    if (rewardAmount) {
        rewardAmount->SetTexts(AmountText(), AmountText());
    }
    Show(SpawnEffectTransform.Get());
}

void GameOverRewardItemScript::Describe(engine::TypeBuilder<GameOverRewardItemScript>& type) {
    using Self = GameOverRewardItemScript;
    type.Field("GameOverItemtransform", &Self::GameOverItemtransform)
        .Field("itemTransform", &Self::itemTransform, engine::Required)
        .Field("SpawnEffectTransform", &Self::SpawnEffectTransform)
        .Field("rewardAmount", &Self::rewardAmount, engine::Required)
        .Field("rewardSprite", &Self::rewardSprite, engine::Required)
        .Field("sparkleEffect", &Self::sparkleEffect)
        .Field("Prefix", &Self::Prefix)
        .Field("Suffix", &Self::Suffix);
}
