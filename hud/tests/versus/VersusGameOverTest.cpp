// The versus result on a running match: the pending respawns end where the cars stand, the title and
// sound follow the result, the cards are ranked with the winner decorated, and the return button goes
// to the menu, recording the first finished versus match once.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hud/tests/versus/VersusMatch.h"
#include "hud/versus/PVPGameOverUIScript.h"

namespace hud::testing {
namespace {

constexpr const char* kReturn = "ScreensCanvas/GameOver/Canvas/Return";

class VersusGameOverTest : public VersusInterfaceMatchTest {
protected:
    PVPGameOverUIScript& Result() const {
        return *dynamic_cast<PVPGameOverUIScript*>(ui->GameOverScript.Get());
    }
    bool Shown() const { return Result().gameOverCanvas->Owner().ActiveInHierarchy(); }
    bool Sounded(const std::string& clip) const {
        for (const engine::SoundRecord& sound : Audio().History()) {
            if (sound.clip == clip) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(VersusGameOverTest, TheResultRanksTheCardsCrownsTheWinnerAndLeavesWaitingCarsWhereTheyAre) {
    struct Case {
        const char* name;
        int kills[4];  // besides the one kill that opponent 1 makes on the user
        const char* title;
        const char* sound;
        std::size_t winner;
    };
    const Case cases[] = {
        {"a tie at the top crowns the user", {1, 0, 0, 0}, "Victory!", "WinInGame", 0},
        {"an opponent ahead", {0, 0, 3, 1}, "Defeat...", "LoseInGame", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play();
        NewPlayerCar& user = CarAt(0);
        SceneObject& body = *user.Owner().Parent();
        rules->CheckDeath(user, &CarAt(1));
        for (std::size_t i = 0; i < 4; ++i) {
            SetKills(i, rules->Players[i].PlayerKills + c.kills[i]);
        }
        const engine::Vec3 where = body.Position();
        rules->Timer = 0.01f;
        ASSERT_TRUE(RunUntil([this] { return Shown(); }, 30));

        EXPECT_TRUE(rules->RespawningPlayers.empty());
        EXPECT_FALSE(user.Respawning);
        EXPECT_FALSE(body.ActiveSelf()) << "the car stays hidden";
        EXPECT_EQ(body.Position(), where) << "and is not moved";
        EXPECT_FALSE(ui->RespawnScreen.ScreenBase->ActiveSelf());
        EXPECT_EQ(Result().Title->text, c.title);
        EXPECT_TRUE(Sounded(c.sound));
        EXPECT_FALSE(Result().skipGameOverScreenButton->Owner().ActiveSelf());
        const std::vector<engine::Ref<PvPPlayerCard>> ranked = PvPPlayerCard::RankedByKills(Result().Players);
        for (std::size_t place = 0; place < ranked.size(); ++place) {
            EXPECT_EQ(ranked[place]->Owner().SiblingIndex(), place + PvPUIManager::kResultOffset);
        }
        EXPECT_EQ(ranked.front().Get(), Result().Players[c.winner].Get());
        EXPECT_EQ(Result().Players[c.winner]->PlayerRank->text, "1st");
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(Result().Players[i]->ExtraVisual_1->ActiveSelf(), i == c.winner) << i;
            EXPECT_EQ(Result().Players[i]->PlayerKills->text, std::to_string(rules->Players[i].PlayerKills));
        }
        EXPECT_EQ(Result().Players[0]->PlayerDeaths->text, "1");
        engine::Destroy(match->Owner());
        RunFor(kFrameSeconds);
    }
}

// A whole short match with the real screens, then the result's return button; each match ends in
// the menu's scene, so each profile plays its own.
class VersusFinishTest : public VersusGameOverTest, public ::testing::WithParamInterface<bool> {};

TEST_P(VersusFinishTest, AMatchPlaysToItsResultAndOnlyTheFirstFinishedOneIsRecorded) {
    const bool finishedBefore = GetParam();
    if (finishedBefore) {
        records_.flags.emplace_back(PVPGameOverUIScript::kFinishedFlag);
    }
    Play(5.0f);
    ASSERT_TRUE(RunUntil([this] { return Shown(); }, 300)) << "the match never ended";
    EXPECT_TRUE(ui->ShowingAScreen);
    records_.events.clear();
    Tap(kReturn);
    ASSERT_TRUE(RunUntil([] { return SceneName() == "MainMenu"; }, 200));
    EXPECT_EQ(std::count(records_.flags.begin(), records_.flags.end(), PVPGameOverUIScript::kFinishedFlag),
              1);
    if (finishedBefore) {
        EXPECT_TRUE(records_.events.empty());
    } else {
        ASSERT_EQ(records_.events.size(), 1u);
        EXPECT_EQ(records_.events[0].name, "FinishedPVPMatch");
        EXPECT_TRUE(records_.events[0].parameters.empty());
        EXPECT_EQ(records_.events[0].sinks,
                  IStageRecords::Backend | IStageRecords::Social | IStageRecords::Attribution);
    }
}

INSTANTIATE_TEST_SUITE_P(FirstAndLater, VersusFinishTest, ::testing::Bool());

}  // namespace
}  // namespace hud::testing
