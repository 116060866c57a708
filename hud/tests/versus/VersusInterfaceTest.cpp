// The versus interface on a running match: the ranked cards of the score and respawn panels, the
// respawn countdown, the opponents' markers and the intro line.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/StringExtension.h"
#include "hud/EnemyMarkerScript.h"
#include "hud/InGameControlsUIScript.h"
#include "hud/tests/versus/VersusMatch.h"
#include "interfaces/menus/ILanguageSelector.h"

namespace hud::testing {
namespace {

// Drives the interface through a live match and reads back what the widgets show. Each test calls
// Play first, then causes a change through the rules, the kill counts, a car's position or the
// language, and runs frames where the interface needs them to catch up. Cards stay at their car's
// index in the panel lists; ranking shows in their rank text and sibling index.
class VersusInterfaceTest : public VersusInterfaceMatchTest {
protected:
    static std::string Rank(const engine::Ref<PvPPlayerCard>& card) { return card->PlayerRank->text; }
    static std::size_t Place(const engine::Ref<PvPPlayerCard>& card) { return card->Owner().SiblingIndex(); }
};

TEST_F(VersusInterfaceTest, TheScorePanelRanksTheCarsByKillsKeepingTheCarOrderOnTies) {
    Play();
    EXPECT_TRUE(ui->ScoreScreen.ScreenBase->ActiveSelf());
    const int kills[] = {3, 3, 1, 0};
    // Every call refreshes the interface, so the ranks read below reflect the last one. Cars 0 and
    // 1 tie on 3 kills and still get "1st" and "2nd", in car order.
    for (std::size_t i = 0; i < 4; ++i) {
        SetKills(i, kills[i]);
    }
    const std::vector<engine::Ref<PvPPlayerCard>>& cards = ui->ScoreScreen.PlayerScores;
    const char* ranks[] = {"1st", "2nd", "3rd", "4th"};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Rank(cards[i]), ranks[i]);
        EXPECT_EQ(Place(cards[i]), i + PvPUIManager::kScoreOffset);
        EXPECT_EQ(cards[i]->PlayerKills->text, std::to_string(kills[i]));
    }
    SetKills(3, 4);
    EXPECT_EQ(Rank(cards[3]), "1st");
    // The bare 0 is first place plus kScoreOffset, so it holds only while that offset is zero.
    EXPECT_EQ(Place(cards[3]), 0u);
    EXPECT_EQ(Rank(cards[0]), "2nd");
}

TEST_F(VersusInterfaceTest,
       AKillWhileTheUserWaitsUpdatesBothPanelsAndTheCountdownClosesHalfASecondAfterZero) {
    Play();
    NewPlayerCar& user = CarAt(0);
    rules->CheckDeath(user, &CarAt(1));
    EXPECT_TRUE(ui->RespawnScreen.ScreenBase->ActiveSelf());
    // The score panel is hidden by its alpha and not deactivated; its cards go on being updated,
    // as the kills below check.
    EXPECT_FLOAT_EQ(ui->ScoreScreen.ScoreHolderCanvas->Alpha(), 0.0f);
    const std::vector<engine::Ref<PvPPlayerCard>>& respawn = ui->RespawnScreen.Players;
    EXPECT_EQ(respawn[0]->PlayerName->text->text, "Ana");
    EXPECT_EQ(respawn[0]->PlayerDeaths->text, "1");
    EXPECT_EQ(Rank(respawn[1]), "1st");
    EXPECT_EQ(Place(respawn[1]), PvPUIManager::kRespawnOffset);

    // Car 3 now has two kills against car 1's one, so it must take first place in both panels.
    rules->CheckDeath(CarAt(2), &CarAt(3));
    rules->CheckDeath(CarAt(1), &CarAt(3));
    EXPECT_EQ(ui->ScoreScreen.PlayerScores[3]->PlayerKills->text, "2");
    EXPECT_EQ(respawn[3]->PlayerKills->text, "2");
    EXPECT_EQ(Rank(respawn[3]), "1st");
    EXPECT_EQ(Place(respawn[3]), PvPUIManager::kRespawnOffset);
    EXPECT_EQ(Rank(ui->ScoreScreen.PlayerScores[3]), "1st");

    // The wait stops just under 4.2 seconds, which the text shows as 05: part of a second counts
    // as a whole one. The extra frame after the language change still leaves more than 4 seconds,
    // so the number stays.
    ASSERT_TRUE(RunUntil([&] { return user.RespawnTimer <= 4.2f; }, 100));
    EXPECT_EQ(ui->RespawnScreen.TimerUntilRespawn->text, "Respawning in: 05");
    ILanguageSelector::ChangeLanguage(Language::Arabic);
    RunFor(kFrameSeconds);
    EXPECT_EQ(ui->RespawnScreen.TimerUntilRespawn->text,
              Brackwyn::Common::StringExtension::FixRtlLetters("سيتم احيائك بعد05..."));
    ILanguageSelector::ChangeLanguage(Language::English);

    ASSERT_TRUE(RunUntil([&] { return !ui->RespawnScreen.IsActive; }, 200));
    EXPECT_LE(user.RespawnTimer, 0.0f);
    // IsActive drops at zero while the panel stays open. Checking at 0.45 and again at 0.55
    // seconds brackets the half-second delay.
    RunFor(0.45);
    EXPECT_TRUE(ui->RespawnScreen.ScreenBase->ActiveSelf());
    EXPECT_FLOAT_EQ(ui->ScoreScreen.ScoreHolderCanvas->Alpha(), 0.0f);
    RunFor(0.1);
    EXPECT_FALSE(ui->RespawnScreen.ScreenBase->ActiveSelf());
    EXPECT_FLOAT_EQ(ui->ScoreScreen.ScoreHolderCanvas->Alpha(), 1.0f);
    EXPECT_TRUE(ui->ControlsPanel()->gameCanvas->Owner().ActiveSelf());
}

TEST_F(VersusInterfaceTest, EachOpponentOwnsTheMarkerBeforeItAndADeadOneLosesItAtOnce) {
    Play();
    ASSERT_EQ(ui->enemyMarkers.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // Car 0 is the user and has no marker here, so marker i belongs to car i + 1.
        EXPECT_EQ(ui->enemyMarkers[i].Get(), CarAt(i + 1).myMarker.Get()) << i;
    }
    NewPlayerCar& opponent = CarAt(2);
    SceneObject& body = *opponent.Owner().Parent();
    auto* marker = dynamic_cast<EnemyMarkerScript*>(opponent.myMarker.Get());
    const auto hidden = [marker] { return marker->animator->GetBool("Disable"); };
    // Far outside the view of the camera, which looks straight down from a height of 40 over the
    // origin.
    body.SetPosition({400.0f, 1.0f, 0.0f});
    RunFor(2 * kFrameSeconds);
    ASSERT_FALSE(opponent.insideScreen());
    EXPECT_FALSE(hidden());

    rules->CheckDeath(opponent, &CarAt(0));
    RunFor(2 * kFrameSeconds);
    // The test has not moved the car back; its death alone makes it count as on screen, which
    // hides the marker.
    EXPECT_TRUE(opponent.insideScreen());
    EXPECT_TRUE(hidden());

    ASSERT_TRUE(RunUntil([&] { return !opponent.Respawning; }, 200));
    // Moved out again so the check does not depend on where the respawn puts the car.
    body.SetPosition({400.0f, 1.0f, 0.0f});
    RunFor(2 * kFrameSeconds);
    EXPECT_FALSE(opponent.insideScreen());
    EXPECT_FALSE(hidden());
}

TEST_F(VersusInterfaceTest, TheIntroLineIsDrawnOverTheWholeListOfTheCurrentLanguage) {
    Play();
    EXPECT_TRUE(ui->PVPIntroUI->ActiveSelf());
    for (const Language language : {Language::English, Language::Arabic}) {
        SCOPED_TRACE(static_cast<int>(language));
        ILanguageSelector::ChangeLanguage(language);
        // A copy, so shaping the Arabic lines below leaves the interface's own list untouched.
        std::vector<std::string> expected =
            language == Language::Arabic ? ui->ArabicIntros : ui->EnglishIntros;
        if (language == Language::Arabic) {
            for (std::string& line : expected) {
                line = Brackwyn::Common::StringExtension::FixRtlLetters(line);
            }
        }
        std::set<std::string> drawn;
        // Enough draws to make missing a line very unlikely: with five equally likely lines, a
        // given one is missed with a chance of 0.8 to the 60th, about 1.5 in a million. Comparing
        // sets also catches a line from outside the list.
        for (int i = 0; i < 60; ++i) {
            ui->PlayPVPIntro();
            drawn.insert(ui->IntroText->text);
        }
        EXPECT_EQ(drawn, std::set<std::string>(expected.begin(), expected.end()));
    }
    ILanguageSelector::ChangeLanguage(Language::English);
}

}  // namespace
}  // namespace hud::testing
