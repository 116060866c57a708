/*
 * Offers the tutorial's free revive and picks the death tip shown with it. ShowReviveMenu hides
 * the other offers, hands the tip overlay its texts and starts the opening animation. The free
 * price and its handler come from InitializeReviveMenu, which ReviveBounceAnimation calls before
 * it bounces the panel. deathCount carries over from one opening to the next and selects the text.
 */
#include "hud/tutorial/TutorialReviveMenuUIScript.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "hud/InRunOffer.h"
#include "hud/LocalisedText.h"
#include "hud/tutorial/PVEUITutorialManager.h"

// Each list clamps on its own length: on the third death deathCount is 2, so a list of four gives
// entry 2 and a list of two gives entry 1.
const std::string& TutorialReviveMenuUIScript::DeathText(const std::vector<std::string>& texts) const {
    static const std::string none;
    if (texts.empty()) {
        return none;
    }
    return texts[static_cast<std::size_t>(std::min<int>(deathCount, static_cast<int>(texts.size()) - 1))];
}

void TutorialReviveMenuUIScript::ShowReviveMenu() {
    TakeOverFromTheCar();
    InRunOffer::Show(reviveOrText.Get(), false);
    InRunOffer::Show(reviveWithAdButtonRect.Get(), false);
    const auto* ui = dynamic_cast<const PVEUITutorialManager*>(UIManager::OfMatch());
    if (ui != nullptr && ui->tutorial) {
        ui->tutorial->ShowDeathTutorial(DeathText(DeathTextEng), DeathText(DeathTextAr));
    }
    InitialReviveMenuAnimation();
    // Raised after the texts are picked, so the first death reads entry 0.
    ++deathCount;
}

void TutorialReviveMenuUIScript::ReviveBounceAnimation() {
    InitializeReviveMenu();
    InRunOffer::Bounce(reviveMenuHolder.Get(), panelSize_, nullptr);
}

void TutorialReviveMenuUIScript::InitializeReviveMenu() {
    ResetCountdown();
    price_ = kTutorialPrice;
    InRunOffer::ShowPrice(reviveWithGemsPrice.Get(), price_, InCurrentLanguage("Free", "مجاناً"),
                          ReviveMenuUnableToPurchaseColor);
    if (reviveWithGemsButton) {
        reviveWithGemsButton->onClick.AddListener(this, &TutorialReviveMenuUIScript::ReviveWithGems);
    }
}

void TutorialReviveMenuUIScript::Describe(engine::TypeBuilder<TutorialReviveMenuUIScript>& type) {
    type.Base<InGameReviveMenuUIScript>()
        .Field("DeathTextEng", &TutorialReviveMenuUIScript::DeathTextEng, engine::NonZero)
        .Field("DeathTextAr", &TutorialReviveMenuUIScript::DeathTextAr, engine::NonZero);
}
