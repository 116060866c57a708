#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/StringExtension.h"
#include "hud/InGameWaveMenuUIScript.h"
#include "hud/tests/InRunMatch.h"
#include "interfaces/menus/ILanguageSelector.h"
#include "interfaces/modes/StageScriptable.h"
#include "modes/WaveManager.h"

namespace hud::testing {
namespace {

class WaveMenuTest : public InRunMatchTest {
protected:
    // A stage of rounds with these many waves each, its HUD built as the wave mode's start does.
    void Play(const std::vector<int>& wavesPerRound) {
        for (const int count : wavesPerRound) {
            RoundFormations round;
            round.waves.resize(static_cast<std::size_t>(count));
            round.roundColor = engine::colors::Red;
            stage.StageRounds.push_back(round);
        }
        match->stage = &stage;
        waves = &match->Owner().AddComponent<WaveManager>();
        match->GameModeManager = waves;
        display = dynamic_cast<InGameWaveMenuUIScript*>(root->WaveMenu());
        ASSERT_NE(display, nullptr);
        StartMatch();
        display->InitializeWaveUI();
    }
    void TearDown() override { ILanguageSelector::ChangeLanguage(Language::English); }

    std::vector<float> DividerXs(int round) const {
        std::vector<float> xs;
        for (engine::SceneObject* divider :
             display->roundUIBars[static_cast<std::size_t>(round)]->DividerHolder->Children()) {
            xs.push_back(divider->GetComponent<engine::RectTransform>()->anchoredPosition.x);
        }
        return xs;
    }

    StageScriptable stage;
    WaveManager* waves = nullptr;
    InGameWaveMenuUIScript* display = nullptr;
};

TEST_F(WaveMenuTest, EachRoundHasAHiddenBarSplitIntoItsWavesByDividers) {
    Play({1, 4});
    const float width = display->mainHolder->Size().x;
    ASSERT_EQ(display->roundUIBars.size(), 2u);
    EXPECT_TRUE(DividerXs(0).empty()) << "a round of one wave";
    EXPECT_EQ(DividerXs(1), (std::vector<float>{width / 4, 0.0f, -width / 4}));
    for (const auto& bar : display->roundUIBars) {
        EXPECT_FALSE(bar->Owner().ActiveSelf());
        EXPECT_EQ(bar->FillImage->FillAmount(), 0.0f);
        EXPECT_EQ(bar->FillImage->color, engine::colors::Red);
    }
    EXPECT_FALSE(display->mainHolder->Owner().ActiveSelf());

    display->ShowRoundBar(0);
    EXPECT_TRUE(display->roundUIBars[0]->Owner().ActiveSelf());
    display->ShowRoundBar(1);
    EXPECT_TRUE(display->roundUIBars[1]->Owner().ActiveSelf());
    EXPECT_FALSE(display->roundUIBars[0]->DividerHolder->ActiveSelf()) << "the previous round's dividers go";
}

TEST_F(WaveMenuTest, TheRoundLabelCountsFromOneAndPutsTheTotalFirstInArabic) {
    Play({2, 2, 2});
    LocalisedText& label = *display->RoundText;
    EXPECT_EQ(label.text->text, "Round: 1/3") << "written at the match's start";
    display->UpdateRoundText(1, 3);
    EXPECT_EQ(label.text->text, "Round: 2/3");
    EXPECT_EQ(label.texts[1], Brackwyn::Common::StringExtension::FixRtlLetters(" جولة: 3\\2"));
    ILanguageSelector::ChangeLanguage(Language::Arabic);
    EXPECT_EQ(label.text->text, label.texts[1]);
}

}  // namespace
}  // namespace hud::testing
