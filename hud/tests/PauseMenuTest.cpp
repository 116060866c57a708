#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "combat/scene/AudioManager.h"
#include "common/StringExtension.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "hud/PVEPauseMenuScript.h"
#include "hud/tests/InRunMatch.h"
#include "interfaces/menus/ILanguageSelector.h"
#include "modes/WaveManager.h"
#include "platform/prefs/Preferences.h"

namespace hud::testing {
namespace {

constexpr const char* kPanel = "ScreensCanvas/PauseMenu/Canvas/Holder";

class PauseMenuTest : public InRunMatchTest {
protected:
    void SetUp() override {
        InRunMatchTest::SetUp();
        // The wave line is compared with English text, so the language is fixed before the
        // interface is initialised.
        ILanguageSelector::ChangeLanguage(Language::English);
        waves = &match->Owner().AddComponent<WaveManager>();
        waves->totalWaveCount = 3;
        // The wave manager has to be in place before StartMatch, which initialises the interface
        // against the match's current mode.
        match->GameModeManager = waves;
        StartMatch();
        waves->gameStarted = true;
        menu = dynamic_cast<PVEPauseMenuScript*>(root->PauseMenuScript.Get());
        ASSERT_NE(menu, nullptr);
    }
    void TearDown() override {
        // A test may end while paused or in another language, and both settings are static, so
        // they are put back for whatever runs next.
        engine::Time::SetTimeScale(1.0f);
        ILanguageSelector::ChangeLanguage(Language::English);
    }

    void Tap(const std::string& path) { player.Tap(CentreOf(path)); }
    void TapPause() { Tap("ControlsCanvas/GameControls/PauseButton"); }
    bool Open() const { return menu->pauseCanvas->Owner().ActiveSelf(); }
    engine::RectTransform& Panel() const { return *Widget(kPanel).GetComponent<engine::RectTransform>(); }
    bool EngineSounding() const { return Audio().IsSounding("CarEngine2"); }

    testkit::ScriptedPlayer player;
    PVEPauseMenuScript* menu = nullptr;
    WaveManager* waves = nullptr;
};

TEST_F(PauseMenuTest, APauseIsRefusedWhilePausedUnderAModalScreenOrBeforeTheStart) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
    };
    // Each reason is combined with each of the three ways to ask for a pause, nine rounds in all,
    // and its flag is put back at the end of the round so that only one reason applies at a time.
    const Case refusals[] = {
        {"already paused", [this] { match->isPaused = true; }},
        {"a modal screen open", [this] { root->ShowingAScreen = true; }},
        {"the game not started", [this] { waves->gameStarted = false; }},
    };
    const std::pair<const char*, std::function<void()>> requests[] = {
        {"by the button", [this] { TapPause(); }},
        {"on losing focus", [this] { engine_->SendApplicationFocus(false); }},
        {"on going to the background", [this] { engine_->SendApplicationPause(true); }},
    };
    for (const Case& refusal : refusals) {
        for (const auto& [how, request] : requests) {
            SCOPED_TRACE(std::string(refusal.name) + ", " + how);
            refusal.prepare();
            request();
            // The wait gives a pause that starts late the time to show itself.
            RunFor(0.3);
            EXPECT_FALSE(Open());
            EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
            match->isPaused = false;
            root->ShowingAScreen = false;
            waves->gameStarted = true;
        }
    }
    // Focus is given back first, so that the loss below is a real change from having it, now with
    // no reason left to refuse.
    engine_->SendApplicationFocus(true);
    engine_->SendApplicationPause(false);
    RunFor(0.1);
    EXPECT_FALSE(Open()) << "coming back leaves the game as it is";
    engine_->SendApplicationFocus(false);
    RunFor(0.1);
    EXPECT_TRUE(Open()) << "and a loss of focus in play pauses";
}

TEST_F(PauseMenuTest, APauseStopsTheClockAndBouncesThePanelOnRealTimeAndResumeRestartsTheEngine) {
    // The resting size, taken before the bounce starts; the panel must come back to exactly this.
    const engine::Vec2 size = Panel().sizeDelta;
    car->PlayEngineAudio(0.0f);
    RunFor(0.2);
    ASSERT_TRUE(EngineSounding());
    TapPause();
    // Read once the pause is in force, so any later advance of the game's clock would be seen.
    const double gameTime = engine::Time::GameTimeExact();
    EXPECT_TRUE(match->isPaused);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(Open());
    EXPECT_FALSE(EngineSounding());
    EXPECT_GT(Panel().sizeDelta.x, size.x) << "overshooting on its way up";
    RunFor(0.2);
    EXPECT_EQ(Panel().anchoredPosition, (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(Panel().sizeDelta, size);
    EXPECT_EQ(engine::Time::GameTimeExact(), gameTime) << "the game's clock stood still";

    Tap(std::string(kPanel) + "/Resume");
    EXPECT_FALSE(match->isPaused);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Open());
    EXPECT_FALSE(EngineSounding()) << "the engine waits 0.1 s";
    // Three frames of 0.05 s, one more than the 0.1 s wait needs.
    RunFor(0.15);
    EXPECT_TRUE(EngineSounding());

    Tap(std::string(kPanel) + "/Return");  // hidden: nothing happens
    EXPECT_EQ(match->restarts, 0);
    TapPause();
    RunFor(0.2);
    Tap(std::string(kPanel) + "/Return");
    EXPECT_EQ(match->restarts, 1);
}

TEST_F(PauseMenuTest, EachSwitchFlipsItsStoredValueOnceATapAndMovesItsKnob) {
    AudioManager& audio = *AudioManager::Instance();
    struct Case {
        const char* name;
        const char* path;
        const char* plusSprite;
        std::function<bool()> stored;  // the + position's value
    };
    const Case cases[] = {
        {"control scheme", "ControlSwitch", "DPad",
         [] { return IGameStatics::CurrentControls() == Controls::Dpad; }},
        {"sound", "SoundSwitch", "On", [&audio] { return audio.SoundEnabled(); }},
        {"music", "MusicSwitch", "On", [&audio] { return audio.MusicEnabled(); }},
    };
    TapPause();
    RunFor(0.2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string(kPanel) + "/" + c.path;
        auto& knob = *Widget(path + "/Knob").GetComponent<engine::RectTransform>();
        const bool before = c.stored();
        // The knob rests at x = 25 in the + position and at -25 in the other.
        EXPECT_EQ(knob.anchoredPosition.x, before ? 25.0f : -25.0f);
        Tap(path);
        Tap(path);  // within the 0.25 s: refused
        EXPECT_NE(c.stored(), before);
        // Long enough for the knob to finish its way, so its exact end position can be compared.
        RunFor(0.25);
        EXPECT_NE(c.stored(), before) << "one flip for the two taps";
        EXPECT_EQ(knob.anchoredPosition.x, before ? -25.0f : 25.0f);
        EXPECT_EQ(Widget(path + "/" + c.plusSprite).ActiveSelf(), !before);
        // This tap comes after the refusal time and undoes the flip, which leaves the setting as
        // the next case found it.
        Tap(path);
        RunFor(0.3);
        EXPECT_EQ(c.stored(), before) << "and back with a later tap";
    }
    Tap(std::string(kPanel) + "/SoundSwitch");
    RunFor(0.3);
    // The fallback is 1, so reading 0 proves that the switch really wrote the value.
    EXPECT_EQ(platform::Preferences::Device().GetInt("Sound-Enabled", 1), 0);
    float decibels = 0.0f;
    ASSERT_TRUE(audio.AudioMixer->GetFloat("SFX", decibels));
    EXPECT_EQ(decibels, engine::kMixerSilentDb);
}

TEST_F(PauseMenuTest, TheLanguageSwitchGoesFromHindiToArabicToEnglishRaisingTheChangeOnceEach) {
    ILanguageSelector::ChangeLanguage(Language::Hindi);
    // The language was changed behind the switch's back, so its sprites and knob are set again
    // from the current one.
    root->PauseMenuScript->InitializeLanguageSettings();
    const std::string path = std::string(kPanel) + "/LanguageSwitch";
    EXPECT_TRUE(Widget(path + "/Arabic").ActiveSelf()) << "any language but English shows Arabic";
    EXPECT_FALSE(Widget(path + "/English").ActiveSelf());
    std::vector<Language> changes;
    const auto record = [&changes](Language language) { changes.push_back(language); };
    // Added after the change to Hindi, so only the two taps are recorded.
    ILanguageSelector::OnLanguageChanged().Add(std::function<void(Language)>(record));
    TapPause();
    RunFor(0.2);
    Tap(path);
    RunFor(0.3);
    Tap(path);
    RunFor(0.3);
    EXPECT_EQ(changes, (std::vector<Language>{Language::Arabic, Language::English}));
    EXPECT_TRUE(Widget(path + "/English").ActiveSelf());
    EXPECT_EQ(Widget(path + "/Knob").GetComponent<engine::RectTransform>()->anchoredPosition.x, -25.0f);
    // The listener refers to the local vector and the event is static, so it must not outlive the
    // test.
    ILanguageSelector::OnLanguageChanged().Clear();
}
TEST_F(PauseMenuTest, TheWaveLineNamesTheNextWaveUpToTheTotalInTheCurrentLanguage) {
    engine::Text& line = *menu->pauseMenuWaveText->text;
    EXPECT_EQ(line.text, "Wave 1");
    struct Case {
        int ended;
        const char* english;
    };
    // The line shows the ended wave plus one, capped at the total of 3: 2 gives 3, and 5 gives 3
    // instead of 6.
    for (const Case& c : {Case{0, "Wave 1"}, Case{1, "Wave 2"}, Case{2, "Wave 3"}, Case{5, "Wave 3"}}) {
        SCOPED_TRACE(c.ended);
        waves->callOnWaveEnd.Raise(c.ended);
        EXPECT_EQ(line.text, c.english);
    }
    // In Arabic the number comes first in the string, and the letters go through the same
    // right-to-left fix before the comparison.
    const std::string arabic = "3" + Brackwyn::Common::StringExtension::FixRtlLetters(" موجة");
    ILanguageSelector::ChangeLanguage(Language::Arabic);
    TapPause();
    EXPECT_EQ(line.text, arabic) << "shown, the line takes the language it missed while hidden";
    ILanguageSelector::ChangeLanguage(Language::English);
    EXPECT_EQ(line.text, "Wave 3");
    ILanguageSelector::ChangeLanguage(Language::Arabic);
    EXPECT_EQ(line.text, arabic) << "and follows its changes while shown";
}

}  // namespace
}  // namespace hud::testing
