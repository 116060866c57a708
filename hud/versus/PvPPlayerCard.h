#pragma once
// One car's card in the versus panels (score, respawn, result): its name in both languages, level,
// kills, deaths and rank, and the winner's two decorations, hidden until the result shows them.

#include <string>
#include <vector>

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "hud/LocalisedText.h"
#include "modes/versus/UIPlayers.h"

class PvPPlayerCard : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PvPPlayerCard>& type);

    engine::Ref<LocalisedText> PlayerName;
    engine::Ref<engine::Text> PlayerLvl;
    engine::Ref<engine::Text> PlayerKills;
    engine::Ref<engine::Text> PlayerDeaths;
    engine::Ref<engine::Text> PlayerRank;
    engine::Ref<engine::SceneObject> ExtraVisual_1;
    engine::Ref<engine::SceneObject> ExtraVisual_2;
    int Kills = 0;  // what the ranking sorts by

    // The name is the same in both languages.
    void FillInfo(const std::string& name, int level, int kills, int deaths);
    void UpdateKill(int number);
    void UpdateDeath(int number);
    // "1st", "2nd", "3rd", then "4th" and on, for the 0-based position.
    void ShowRank(int position);
    void ShowWinner();

    // Card i takes row i's name, level, kills and deaths, for as many as both lists hold.
    static void FillFromRows(const std::vector<engine::Ref<PvPPlayerCard>>& cards,
                             const std::vector<UIPlayers>& rows);
    // The cards by kills, highest first; equal kills keep the order given.
    static std::vector<engine::Ref<PvPPlayerCard>> RankedByKills(
        std::vector<engine::Ref<PvPPlayerCard>> cards);
};
