/*
 * Fills and ranks the versus player cards. Kills is the number the ranking reads, so FillInfo and
 * UpdateKill set it along with the label, even when the label is missing. RankedByKills only
 * returns an order; writing the ranks with ShowRank and moving the cards is left to the caller.
 */
#include "hud/versus/PvPPlayerCard.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"

namespace {

void Show(engine::Text* text, int number) {
    if (text != nullptr) {
        text->text = std::to_string(number);
    }
}

void Activate(engine::SceneObject* object) {
    if (object != nullptr) {
        object->SetActive(true);
    }
}

}  // namespace

void PvPPlayerCard::FillInfo(const std::string& name, int level, int kills, int deaths) {
    if (PlayerName) {
        PlayerName->SetTexts(name, name);
    }
    Show(PlayerLvl.Get(), level);
    Show(PlayerKills.Get(), kills);
    Show(PlayerDeaths.Get(), deaths);
    Kills = kills;
}

void PvPPlayerCard::UpdateKill(int number) {
    Kills = number;
    Show(PlayerKills.Get(), number);
}

// Only the label changes, as deaths play no part in the ranking.
void PvPPlayerCard::UpdateDeath(int number) {
    Show(PlayerDeaths.Get(), number);
}

// The position must not be negative, as it indexes kSuffixes: 0 gives "1st", 2 gives "3rd" and 3
// gives "4th".
void PvPPlayerCard::ShowRank(int position) {
    static constexpr const char* kSuffixes[] = {"st", "nd", "rd"};
    if (PlayerRank) {
        PlayerRank->text = std::to_string(position + 1) + (position < 3 ? kSuffixes[position] : "th");
    }
}

void PvPPlayerCard::ShowWinner() {
    Activate(ExtraVisual_1.Get());
    Activate(ExtraVisual_2.Get());
}

void PvPPlayerCard::FillFromRows(const std::vector<engine::Ref<PvPPlayerCard>>& cards,
                                 const std::vector<UIPlayers>& rows) {
    // With four cards and three rows, the fourth card is left as it was.
    const std::size_t count = std::min(cards.size(), rows.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (PvPPlayerCard* card = cards[i].Get()) {
            card->FillInfo(rows[i].PlayerName, rows[i].PlayerLvl, rows[i].PlayerKills, rows[i].PlayerDeaths);
        }
    }
}

// Sorts its own copy of the list, so the caller's order is untouched. Kills of 2, 5, 5, 0 give
// cards 1, 2, 0, 3.
std::vector<engine::Ref<PvPPlayerCard>> PvPPlayerCard::RankedByKills(
    std::vector<engine::Ref<PvPPlayerCard>> cards) {
    std::stable_sort(cards.begin(), cards.end(),
                     [](const engine::Ref<PvPPlayerCard>& a, const engine::Ref<PvPPlayerCard>& b) {
                         // A null card counts as zero kills. The comparison has to be strict for
                         // the sort to be valid.
                         return (a ? a->Kills : 0) > (b ? b->Kills : 0);
                     });
    return cards;
}

void PvPPlayerCard::Describe(engine::TypeBuilder<PvPPlayerCard>& type) {
    type.Field("PlayerName", &PvPPlayerCard::PlayerName, engine::Required)
        .Field("PlayerLvl", &PvPPlayerCard::PlayerLvl, engine::Required)
        .Field("PlayerKills", &PvPPlayerCard::PlayerKills, engine::Required)
        .Field("PlayerDeaths", &PvPPlayerCard::PlayerDeaths, engine::Required)
        .Field("PlayerRank", &PvPPlayerCard::PlayerRank, engine::Required)
        .Field("ExtraVisual_1", &PvPPlayerCard::ExtraVisual_1)
        .Field("ExtraVisual_2", &PvPPlayerCard::ExtraVisual_2);
}
