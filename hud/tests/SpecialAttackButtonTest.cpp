/*
 * Checks the special attack from the charge to the shot, through the controls' button, the space
 * key and direct calls. The car and the controls each hold a ready state of their own, and most of
 * the checks here compare the two after a charge, a shot or a spell with the controls hidden.
 * Shots are judged by what they leave behind: the overlay's text, the sounds in the audio history
 * and the hits counted on an enemy. The history grows through the whole test, so sounds are
 * compared with a count taken beforehand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "combat/specials/SpecialAttack.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/input/Key.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tests/core/CaseName.h"
#include "hud/tests/InRunMatch.h"
#include "interfaces/menus/ILanguageSelector.h"

namespace hud::testing {
namespace {

// Switches the language as the menus' selector does, and back to English when the test ends.
class TestLanguage : public ILanguageSelector {
public:
    explicit TestLanguage(Language language) { ChangeLanguage(language); }
    ~TestLanguage() { ChangeLanguage(Language::English); }
    // A copy's destructor would switch the language back to English while the first object is
    // still in use.
    TestLanguage(const TestLanguage&) = delete;
    TestLanguage& operator=(const TestLanguage&) = delete;
};

constexpr const char* kSpecialButton = "ControlsCanvas/GameControls/ShootAndDrive/SpecialAttack";
constexpr const char* kReadyText = "Special attack is ready!";

class SpecialAttackButtonTest : public InRunMatchTest {
protected:
    void SetUp() override {
        InRunMatchTest::SetUp();
        StartMatch();
    }

    // Counts over everything played since the history began, so a caller needs an earlier count to
    // subtract.
    int Heard(const std::string& clip) const {
        int count = 0;
        for (const auto& sound : Audio().History()) {
            count += sound.clip == clip ? 1 : 0;
        }
        return count;
    }

    // The sounds a shot may make, each with how often it has played so far.
    std::map<std::string, int> ShotSounds() const {
        // A clip that has not played gets an entry of 0, so comparing two of these maps also
        // catches a sound that should have stayed silent.
        std::map<std::string, int> heard;
        for (const char* clip : {"HighDing", "RefusePurchase", "AcidSpecial"}) {
            heard[clip] = Heard(clip);
        }
        return heard;
    }

    // A filler fills the bar in one step, as the special-filler power-ups do.
    void ChargeFully() const { car->SpecialAttackCharge(1.0e6f); }

    // An enemy car on the enemy layer, 6 units ahead of the user's car (inside the special's 10), whose
    // hits are counted.
    void EnemyInRange() {
        NewCarClass& enemy = SpawnEnemy({0.0f, 1.0f, 6.0f});
        // The layer and the collider let physics queries find the car; SpawnEnemy is given a
        // position and nothing more.
        enemy.Owner().SetLayer(engine::Engine::Get().Layers().NameToLayer("Enemy"));
        enemy.Owner().AddComponent<engine::BoxCollider>().SetSize({1.5f, 0.8f, 3.0f});
        enemy.callOnHit.Add(std::function<void(float, DamageType, NewCarClass*)>(
            [this](float /*value*/, DamageType type, NewCarClass* /*hitter*/) {
                // Damage of another type, such as from ordinary fire, leaves the count alone.
                enemyHits += type == DamageType::Special ? 1 : 0;
            }));
        // The layer, the collider and its size were set without a frame running, so the physics
        // world is brought up to date by hand.
        engine::PhysicsWorld::Get().SyncTransforms();
    }

    // Dereferences the car's special without a check, so it can be used once StartMatch has set
    // the special up.
    engine::SceneObject& Radius() const { return *car->specialAttackScript->radiusVFX; }
    bool ReadyAnimation() const { return controls->specialAttackAnimation->GetBool("Initialized"); }

    int enemyHits = 0;
};

TEST_F(SpecialAttackButtonTest,
       TheBarFollowsEveryChargeReportAndTheFirstReadyOneShowsAnimationSoundAndTextOnce) {
    struct Case {
        Language language;
        const char* text;
    };
    // Hindi expects the English text here; of these three languages, Arabic alone has its own.
    const Case cases[] = {{Language::English, kReadyText},
                          {Language::Arabic, "الهجوم المميز جاهز!"},
                          {Language::Hindi, kReadyText}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TestLanguage language(c.language);
        // The cases share one match and one history, so each measures from its own starting count.
        const int soundsBefore = Heard("SpecialAttackReady");
        controls->ChangeSpecial(25, 100, false);
        EXPECT_FLOAT_EQ(controls->specialAttackBar->FillAmount(), 0.25f);
        EXPECT_FALSE(controls->InitializedSpecialAttack);
        // Three reports with a frame after each: a controls class that reacted to every one would
        // play the sound three times.
        for (int report = 0; report < 3; ++report) {
            controls->ChangeSpecial(100, 100, true);
            engine_->Tick();
        }
        EXPECT_FLOAT_EQ(controls->specialAttackBar->FillAmount(), 1.0f);
        EXPECT_TRUE(controls->InitializedSpecialAttack);
        EXPECT_TRUE(ReadyAnimation());
        EXPECT_EQ(Heard("SpecialAttackReady") - soundsBefore, 1) << "once, for the first ready report";
        EXPECT_EQ(root->ExtraOverlayedText->text, c.text);

        // Clears the ready state, without which the next case's first full report would count as a
        // repeat and show nothing.
        controls->TurnOffSpecialAttackUI();
        EXPECT_EQ(controls->specialAttackBar->FillAmount(), 0.0f);
        EXPECT_FALSE(ReadyAnimation());
        // Long enough for the message to fade in, stay and fade out, so the next case's text does
        // not have to wait for it.
        RunFor(4.0);
    }
}

// `charged` and `enemyInRange` are the situation before the shot; the last three members are what
// must come of it.
struct ShotCase {
    std::string name;
    Language language;
    bool charged;
    bool enemyInRange;
    const char* text;   // the overlay's text after the shot
    const char* sound;  // the interface's sound of the shot; empty for none
    bool fired;
};

class SpecialShotTable : public SpecialAttackButtonTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(SpecialShotTable, NotReadyAndRefusedTellTheirReasonAndKeepTheChargeFiredSpendsIt) {
    const ShotCase& c = GetParam();
    const TestLanguage language(c.language);
    if (c.charged) {
        ChargeFully();
    }
    if (c.enemyInRange) {
        EnemyInRange();
    }
    RunFor(0.1);
    // Taken after the setup, so sounds of charging are not counted as the shot's. A refused shot,
    // for example, must add one RefusePurchase and one AcidSpecial and leave HighDing as it was.
    std::map<std::string, int> expected = ShotSounds();
    if (*c.sound != '\0') {
        ++expected[c.sound];
    }
    if (c.charged) {
        ++expected["AcidSpecial"];  // the special's own, on every attempt of a charged car
    }

    controls->ShootSpecial();
    RunFor(0.5);  // a message that comes while one is shown waits for that one to fade out

    EXPECT_EQ(root->ExtraOverlayedText->text, c.text);
    EXPECT_EQ(ShotSounds(), expected);
    EXPECT_EQ(enemyHits, c.fired ? 1 : 0);
    // True for the refused rows alone: an uncharged car has nothing to keep, and a fired shot
    // spends it. The car, the controls, the animation and the bar must all agree with it.
    const bool kept = c.charged && !c.fired;
    EXPECT_EQ(car->SpecialAttackReady, kept);
    EXPECT_EQ(controls->InitializedSpecialAttack, kept);
    EXPECT_EQ(ReadyAnimation(), kept);
    EXPECT_FLOAT_EQ(controls->specialAttackBar->FillAmount(), kept ? 1.0f : 0.0f);
}

// Each failing row lacks one thing: the uncharged ones have an enemy in range and the refused ones
// have a full charge. The fired row expects the ready text because the shot writes no message and
// the one from charging stays.
INSTANTIATE_TEST_SUITE_P(
    Shots, SpecialShotTable,
    ::testing::Values(
        ShotCase{"not ready", Language::English, false, true, "Special attack is still charging", "", false},
        ShotCase{"not ready in Arabic", Language::Arabic, false, true, "الهجوم المميز غير جاهز", "", false},
        ShotCase{"refused", Language::English, true, false, "no enemies in range", "RefusePurchase", false},
        ShotCase{"refused in Arabic", Language::Arabic, true, false, "لا يوجد أعداء بالمدى", "RefusePurchase",
                 false},
        ShotCase{"fired", Language::English, true, true, kReadyText, "HighDing", true}),
    engine::testing::CaseName{});

TEST_F(SpecialAttackButtonTest, PressingTheButtonShowsTheRadiusAndReleasingItFiresAndHidesIt) {
    ChargeFully();
    EnemyInRange();
    testkit::ScriptedPlayer player;
    EXPECT_FALSE(Radius().ActiveSelf()) << "hidden when the special is set up";

    // Press and release are sent apart, so the state while the button is held can be checked
    // between them.
    player.Press(CentreOf(kSpecialButton));
    EXPECT_TRUE(Radius().ActiveSelf());
    EXPECT_EQ(enemyHits, 0) << "a press does not fire";

    player.Release();
    EXPECT_FALSE(Radius().ActiveSelf());
    EXPECT_EQ(enemyHits, 1);
    EXPECT_FALSE(car->SpecialAttackReady);
    EXPECT_FALSE(ReadyAnimation());
}

TEST_F(SpecialAttackButtonTest, SpaceFiresOnceAsItGoesDownNotWhileItIsHeld) {
    ChargeFully();
    EnemyInRange();
    testkit::ScriptedPlayer player;
    // The hit is already counted when HoldKey returns, so the shot belongs to the key going down.
    player.HoldKey(engine::Key::Space);
    EXPECT_EQ(enemyHits, 1);
    EXPECT_FALSE(car->SpecialAttackReady);

    RunFor(1.0);
    EXPECT_EQ(root->ExtraOverlayedText->text, kReadyText)
        << "held down, it does not try again (which would say the special is charging)";
    // The key has to come up first, or holding it again would not be a new press.
    player.ReleaseKey(engine::Key::Space);
    player.HoldKey(engine::Key::Space);
    // The ready message may still be showing, and the new one waits for its fade-out.
    RunFor(0.5);
    EXPECT_EQ(root->ExtraOverlayedText->text, "Special attack is still charging") << "pressed again";
}

TEST_F(SpecialAttackButtonTest, ShowingTheControlsPutsTheReadyAnimationBackInStepWithTheCar) {
    struct Case {
        const char* name;
        bool chargedBefore;               // before the controls are hidden
        std::function<void()> meanwhile;  // while they are hidden
        bool ready;
    };
    const Case cases[] = {
        {"charged before they were hidden", true, [] {}, true},
        {"charged while they were hidden", false, [this] { ChargeFully(); }, true},
        {"the charge spent outside the controls", true, [this] { car->TurnOffSpecial(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Car and controls are reset separately, because turning off the car's special does not
        // tell the controls; the last case depends on exactly that.
        car->TurnOffSpecial();
        controls->TurnOffSpecialAttackUI();
        if (c.chargedBefore) {
            ChargeFully();
        }
        root->ControlGameCanvas(false);
        c.meanwhile();
        // Showing the controls again has to read the car's state anew: in the second case it turns
        // the animation on, in the third it drops a ready flag left from before.
        root->ControlGameCanvas(true);
        EXPECT_TRUE(controls->gameCanvas->Owner().ActiveSelf());
        EXPECT_EQ(controls->InitializedSpecialAttack, c.ready);
        EXPECT_EQ(ReadyAnimation(), c.ready);
    }
}

}  // namespace
}  // namespace hud::testing
