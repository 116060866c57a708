#include <gtest/gtest.h>

#include <string>

#include "engine/audio/NullAudioDevice.h"
#include "hud/tests/InRunMatch.h"
#include "interfaces/menus/ILanguageSelector.h"

namespace hud::testing {
namespace {

// Switches the language as the menus' selector does, and back to English when the test ends.
class TestLanguage : public ILanguageSelector {
public:
    explicit TestLanguage(Language language) { ChangeLanguage(language); }
    ~TestLanguage() { ChangeLanguage(Language::English); }
    TestLanguage(const TestLanguage&) = delete;
    TestLanguage& operator=(const TestLanguage&) = delete;
};

class SpecialAttackButtonTest : public InRunMatchTest {
protected:
    void SetUp() override {
        InRunMatchTest::SetUp();
        StartMatch();
    }

    int ReadySounds() const {
        int count = 0;
        for (const auto& sound : Audio().History()) {
            count += sound.clip == "SpecialAttackReady" ? 1 : 0;
        }
        return count;
    }
};

TEST_F(SpecialAttackButtonTest,
       TheBarFollowsEveryChargeReportAndTheFirstReadyOneShowsAnimationSoundAndTextOnce) {
    struct Case {
        Language language;
        const char* text;
    };
    const Case cases[] = {{Language::English, "Special attack is ready!"},
                          {Language::Arabic, "الهجوم المميز جاهز!"},
                          {Language::Hindi, "Special attack is ready!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TestLanguage language(c.language);
        const int soundsBefore = ReadySounds();
        controls->ChangeSpecial(25, 100, false);
        EXPECT_FLOAT_EQ(controls->specialAttackBar->FillAmount(), 0.25f);
        EXPECT_FALSE(controls->InitializedSpecialAttack);
        for (int report = 0; report < 3; ++report) {
            controls->ChangeSpecial(100, 100, true);
            engine_->Tick();
        }
        EXPECT_FLOAT_EQ(controls->specialAttackBar->FillAmount(), 1.0f);
        EXPECT_TRUE(controls->InitializedSpecialAttack);
        EXPECT_TRUE(controls->specialAttackAnimation->GetBool("Initialized"));
        EXPECT_EQ(ReadySounds() - soundsBefore, 1) << "once, for the first ready report";
        EXPECT_EQ(root->ExtraOverlayedText->text, c.text);

        controls->TurnOffSpecialAttackUI();
        EXPECT_EQ(controls->specialAttackBar->FillAmount(), 0.0f);
        EXPECT_FALSE(controls->specialAttackAnimation->GetBool("Initialized"));
        RunFor(4.0);
    }
}

}  // namespace
}  // namespace hud::testing
