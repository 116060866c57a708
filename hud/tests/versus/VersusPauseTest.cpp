// The versus settings panel on a running match: it never stops the match, its buttons swap behind a
// lock, and its return button leaves early with a report of the time played.

#include <gtest/gtest.h>

#include <variant>

#include "engine/core/Time.h"
#include "engine/ui/Screen.h"
#include "hud/tests/versus/VersusMatch.h"

namespace hud::testing {
namespace {

class VersusPauseTest : public VersusInterfaceMatchTest {
protected:
    // The getter dereferences the panel without a check, so it needs a match interface that has
    // one.
    PVPPauseMenuScript& Settings() const { return *ui->VersusPauseMenu(); }
    engine::Vec2 HolderAt() const { return Settings().pauseMenuHolder->anchoredPosition; }
};

TEST_F(VersusPauseTest, TheSettingsPanelSlidesInWhileTheMatchRunsOn) {
    Play();
    // The hidden panel rests three screen widths left of its open place at x = 0; a screen 1000
    // wide gives -3000.
    const float hidden = -3.0f * engine::Screen::Size().x;
    EXPECT_FLOAT_EQ(HolderAt().x, hidden);
    EXPECT_FALSE(Settings().pauseMenuResumeButton->IsInterActable());

    // The timer and the opponent's position are read before the tap, so the later comparisons
    // cover the time the panel is open.
    const float timer = rules->Timer;
    NewPlayerCar& opponent = CarAt(1);
    const engine::Vec3 start = opponent.Owner().Position();
    Tap(kSettings);
    EXPECT_TRUE(match->isPaused);
    EXPECT_FALSE(Settings().SettingsBtn->IsInterActable()) << "a quick second press finds it locked";
    RunFor(0.35);
    EXPECT_FLOAT_EQ(HolderAt().x, 0.0f);
    EXPECT_TRUE(Settings().pauseMenuResumeButton->IsInterActable());
    RunFor(1.0);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    // The timer counts down, and 0.35 + 1.0 = 1.35 s have been run since the reading, so a drop of
    // more than 1 s leaves room for frame steps.
    EXPECT_LT(rules->Timer, timer - 1.0f);
    EXPECT_GT(glm::length(opponent.Owner().Position() - start), 0.1f) << "the opponents drive on";
    // A negative result shows that the player's car still loses health behind the open panel.
    EXPECT_LT(CarAt(0).ChangeHealth(-10.0f, DamageType::Bullet, &opponent, false), 0.0f);

    Tap(kResume);
    EXPECT_FALSE(match->isPaused);
    // No time is run between the tap and this check: the panel leaves at once, while the settings
    // button is checked 0.25 s later.
    EXPECT_FLOAT_EQ(HolderAt().x, hidden);
    EXPECT_FALSE(Settings().pauseMenuResumeButton->IsInterActable());
    RunFor(0.25);
    EXPECT_TRUE(Settings().SettingsBtn->IsInterActable());
}

TEST_F(VersusPauseTest, AnEarlyExitReportsTheTimePlayedAndGoesBackToTheMenu) {
    Play();
    // The death of car 2 is credited to car 0, which gives the kill count of 1 and the death count
    // of 0 expected below.
    rules->CheckDeath(CarAt(2), &CarAt(0));
    Tap(kSettings);
    RunFor(0.35);
    rules->Timer = 140.0f;  // 100 s of the 240 s played
    // Dropping the earlier events lets the test demand that the exit writes exactly one.
    records_.events.clear();
    Tap(kEarlyExit);
    ASSERT_EQ(records_.events.size(), 1u);
    const testkit::StandInStageRecords::Event& exit = records_.events[0];
    EXPECT_EQ(exit.name, "PVP_EarlyExit");
    EXPECT_EQ(exit.sinks, IStageRecords::Backend | IStageRecords::Social);
    ASSERT_EQ(exit.parameters.size(), 3u);
    EXPECT_EQ(exit.parameters[0].first, "PlayTime");
    EXPECT_NEAR(std::get<double>(exit.parameters[0].second), 100.0, 0.1);
    EXPECT_EQ(exit.parameters[1],
              (std::pair<std::string, std::variant<std::string, int, double>>{"Killcount", 1}));
    EXPECT_EQ(exit.parameters[2],
              (std::pair<std::string, std::variant<std::string, int, double>>{"Deathcount", 0}));
    ASSERT_TRUE(RunUntil([] { return SceneName() == "MainMenu"; }, 200));
    EXPECT_TRUE(records_.startedStages.empty());
}

}  // namespace
}  // namespace hud::testing
