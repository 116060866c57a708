/*
 * Rolls a set of power-ups onto the choice cards and ends the level-up when there is nothing to
 * choose. CalcualtePowerups resets the roll and starts a sequence that draws an acceptable
 * power-up for one card after another, and a settled card reports back through PowerupReady. The
 * ids in currentPowerIDs link the draws, since a new candidate is tested against the cards already
 * filled. FinishedPicking has to run between two rolls, because CalcualtePowerups leaves the
 * settled count as it is.
 */
#include "hud/PowerUpScreenUI.h"

#include <algorithm>

#include "combat/scene/AudioManager.h"
#include "engine/content/TypeRegistry.h"
#include "hud/PVEUIManager.h"
#include "interfaces/modes/IWaveManager.h"
#include "interfaces/modes/PowerUp.h"
#include "interfaces/modes/PowerUpBehaviour.h"
#include "modes/powerups/PowerUpManager.h"

namespace {

constexpr float kFirstCardWait = 0.1f;
constexpr float kBetweenCards = 0.2f;
// Draws before the roll takes the first fitting power-up of the list instead, so that a table whose
// fitting entries are rarely drawn still ends.
constexpr int kDrawsPerEntry = 64;

}  // namespace

void PowerUpScreenUI::CalcualtePowerups() {
    if (currentPowerIDs.empty()) {
        currentPowerIDs.resize(powerUpSlots.size());
    }
    std::fill(currentPowerIDs.begin(), currentPowerIDs.end(), -1);
    filledCards_ = 0;
    // While this is set, a settling card cannot make the screen ready. A card needs about 1.2 s to
    // settle and the cards start 0.2 s apart, so with eight cards the first settles while the last
    // is still to be filled.
    filling_ = true;
    StartSequence(PopulatePowerupObjects());
}

engine::Sequence PowerUpScreenUI::PopulatePowerupObjects() {
    co_await engine::WaitSeconds(kFirstCardWait);
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayLoopedUISFX(AudioType::RoulleteSpin, 0.0f);
    }
    for (std::size_t i = 0; i < powerUpSlots.size() && i < currentPowerIDs.size(); ++i) {
        PowerUpBehaviour* powerUp = FindAvailablePowerUp();
        if (powerUp == nullptr) {
            break;  // the match has no more to show: the roll offers what it has
        }
        PowerUpUIObject& card = *powerUpSlots[i];
        card.Owner().SetActive(true);
        card.Initialize(powerUp, *this);
        currentPowerIDs[i] = powerUp->PowerupData->powerUpID;
        ++filledCards_;
        co_await engine::WaitSeconds(kBetweenCards);
    }
    filling_ = false;
    // Cards that settled during the filling were only counted, so the test is made again here.
    // With no card filled it reads 0 >= 0 and the wait below ends at once.
    ready = readyCount >= filledCards_;
    co_await engine::WaitUntil([this] { return ready; });
    OnFinishedPopulatingPowerups.Raise();
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->StopUISFXLoop();
    }
    if (filledCards_ == 0) {
        // Nothing to pick: the level-up ends without one and the wave goes on.
        if (auto* root = dynamic_cast<PVEUIManager*>(IUIManager::OfMatch())) {
            root->FinishedPickingPowerup();
        }
        if (IWaveManager* waves = IWaveManager::OfMatch()) {
            waves->leveling = false;
        }
    }
}

bool PowerUpScreenUI::Acceptable(const PowerUpBehaviour& powerUp) const {
    return powerUp.PowerupData != nullptr && !powerUp.chosen && !CheckCurrentIndicesWithID(powerUp) &&
           !CheckConflictsWithID(powerUp);
}

PowerUpBehaviour* PowerUpScreenUI::FindAvailablePowerUp() const {
    PowerUpManager* powerUps = PowerUpManager::OfMatch();
    if (powerUps == nullptr) {
        return nullptr;
    }
    const auto fitting = std::find_if(powerUps->powerupList.begin(), powerUps->powerupList.end(),
                                      [this](const auto& entry) { return entry && Acceptable(*entry); });
    if (fitting == powerUps->powerupList.end()) {
        return nullptr;
    }
    // The search above proves that a fitting entry exists, so the draws only decide which one is
    // shown. A list of 10 gives up to 640 draws; after them, or after a null draw, the entry found
    // first is taken.
    const int draws = kDrawsPerEntry * static_cast<int>(powerUps->powerupList.size());
    for (int draw = 0; draw < draws; ++draw) {
        PowerUpBehaviour* drawn = powerUps->ChooseFromList();
        if (drawn == nullptr) {
            break;
        }
        if (Acceptable(*drawn)) {
            return drawn;
        }
    }
    return fitting->get();
}

bool PowerUpScreenUI::CheckCurrentIndicesWithID(const PowerUpBehaviour& powerUp) const {
    // Empty cards hold -1, so a power-up whose own id were -1 would count as shown while a card is
    // still empty.
    return powerUp.PowerupData != nullptr &&
           std::find(currentPowerIDs.begin(), currentPowerIDs.end(), powerUp.PowerupData->powerUpID) !=
               currentPowerIDs.end();
}

bool PowerUpScreenUI::CheckConflictsWithID(const PowerUpBehaviour& powerUp) const {
    if (powerUp.PowerupData == nullptr) {
        return false;
    }
    // Only the candidate's list is read. If 3 lists 5 but 5 does not list 3, a shown 5 keeps 3
    // away while a shown 3 still lets 5 in.
    const std::vector<int>& conflicts = powerUp.PowerupData->conflictList;
    return std::any_of(conflicts.begin(), conflicts.end(), [this](int id) {
        return std::find(currentPowerIDs.begin(), currentPowerIDs.end(), id) != currentPowerIDs.end();
    });
}

void PowerUpScreenUI::PowerupReady() {
    ++readyCount;
    // Of the filled cards, once the roll has filled all it can.
    ready = !filling_ && readyCount >= filledCards_;
}

void PowerUpScreenUI::FinishedPicking() {
    for (const engine::Ref<PowerUpUIObject>& card : powerUpSlots) {
        if (card) {
            card->Clear();
        }
    }
    OnFinishedChoosingPowerup.Raise();
    readyCount = 0;
    ready = false;
}

void PowerUpScreenUI::Describe(engine::TypeBuilder<PowerUpScreenUI>& type) {
    type.Field("powerUpSlots", &PowerUpScreenUI::powerUpSlots, engine::NonZero);
}
