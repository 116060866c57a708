/*
 * Tests the start-up dialog's prompts through overlapping calls: a show straight after a hide, a
 * prompt over the log-in form, the form opened twice, and presses during a shake. Show starts the
 * entry animation on a host component, frames of 0.01 s move it along, and buttons are pressed
 * directly. The tests then check what is on screen and which callbacks ran. The short frames let
 * them place a moment within a few hundredths of a second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Screen.h"
#include "menus/MenusContent.h"
#include "menus/startup/ScreenFeedback.h"
#include "menus/tests/startup/DialogWidgets.h"
#include "testkit/GameScene.h"
#include "testkit/TemporaryPreferences.h"

namespace {

using engine::SceneObject;

// Runs the dialog's entry routine, as the splash does on itself.
class Host : public engine::Component {};

// The dialog's widgets on objects of their own, wired as the splash scene wires them.
class ScreenFeedbackTest : public testkit::GameSceneTest {
protected:
    ScreenFeedbackTest() : GameSceneTest(RegisterMenusContent, {"assets/Audio", "templates/Audio"}, 0.01) {
        menus::testing::BuildDialog(feedback, nullptr);
        // The dialog is a plain member and not a component, so its entry routine needs a component
        // to run on.
        host = &SceneObject::Create("Splash").AddComponent<Host>();
        engine_->RunFrames(1);
    }

    void Show(const std::string& title, std::function<void()> action) {
        feedback.ShowPrompt(title, "body", "button", std::move(action),
                            [this] { host->StartSequence(feedback._AnimatePrompt()); });
    }
    bool FormShown() const {
        return feedback.ORText->ActiveSelf() && feedback.NameFieldHolder->ActiveSelf() &&
               feedback.GuestLoginButton->Owner().ActiveSelf();
    }
    // This is not the negation of FormShown: when just some of the three parts are active, both
    // return false, so a half-hidden form fails either check.
    bool FormHidden() const {
        return !feedback.ORText->ActiveSelf() && !feedback.NameFieldHolder->ActiveSelf() &&
               !feedback.GuestLoginButton->Owner().ActiveSelf();
    }

    testkit::TemporaryPreferences preferences_{"feedback"};
    ScreenFeedback feedback;
    Host* host = nullptr;
};

TEST_F(ScreenFeedbackTest, APromptShownRightAfterAHideEndsOnScreen) {
    Show("first", nullptr);
    EXPECT_FLOAT_EQ(feedback.FeedbackObject->anchoredPosition.y, 2.0f * engine::Screen::Size().y)
        << "shown off screen; the entry brings it in";
    RunFor(0.6);
    ASSERT_TRUE(feedback.IsOnScreen());
    EXPECT_FLOAT_EQ(feedback.Background->color.a, 0.75f);
    int hidden = 0;
    feedback.HidePrompt([&hidden] { ++hidden; });
    // The new prompt cancels the slide-out along with its follow-up, so hidden is still 0 a full
    // second later.
    Show("second", nullptr);
    RunFor(1.0);
    EXPECT_TRUE(feedback.IsOnScreen()) << "the earlier slide-out does not carry the new prompt away";
    EXPECT_EQ(feedback.TitleText->text, "second");
    EXPECT_EQ(hidden, 0);
    feedback.HidePrompt([&hidden] { ++hidden; });
    // The two waits bracket the slide-out: the follow-up must come later than 0.3 s after the hide
    // and no later than 0.4 s.
    RunFor(0.3);
    EXPECT_EQ(hidden, 0);
    RunFor(0.1);
    EXPECT_EQ(hidden, 1) << "the follow-up once out";
    EXPECT_FALSE(feedback.IsOnScreen());
}

TEST_F(ScreenFeedbackTest, APromptOverTheLogInFormHidesItAndBindsOnlyItsOwnAction) {
    std::vector<std::string> ran;
    Show("name", [&ran] { ran.push_back("link"); });
    feedback.LogInPrompt([&ran] { ran.push_back("guest"); });
    EXPECT_TRUE(FormShown());
    Show("connection", [&ran] { ran.push_back("retry"); });
    EXPECT_TRUE(FormHidden());
    RunFor(0.5);
    feedback.InteractButton->Press();
    // The new prompt replaces the earlier action, so "link" must not run beside "retry".
    EXPECT_EQ(ran, std::vector<std::string>{"retry"});
}

TEST_F(ScreenFeedbackTest, TheFormShownTwiceRunsOneGuestActionForOnePress) {
    int guests = 0;
    Show("name", nullptr);
    feedback.LogInPrompt([&guests] { ++guests; });
    feedback.LogInPrompt([&guests] { ++guests; });
    RunFor(0.5);
    feedback.GuestLoginButton->Press();
    // A second LogInPrompt replaces the guest action. If it added one, a single press would count
    // 2.
    EXPECT_EQ(guests, 1);
    EXPECT_TRUE(FormHidden()) << "the guest button hides the form at once";
    RunFor(0.5);
    EXPECT_FALSE(feedback.IsOnScreen());
}

TEST_F(ScreenFeedbackTest, ARefusedNameLocksTheButtonWhileItShakesAndRestoresItsColour) {
    int presses = 0;
    Show("name", [&presses] { ++presses; });
    RunFor(0.5);
    auto& image = *feedback.InteractButton->Owner().GetComponent<engine::Image>();
    // This has to be a copy, since image refers to the live component whose colour the flash
    // changes.
    const engine::Color colour = image.color;
    feedback.EmptyName();
    feedback.InteractButton->Press();
    RunFor(0.16);
    EXPECT_NE(image.color, colour) << "flashing red";
    RunFor(0.16);
    // This press comes 0.32 s into the shake and is still ignored; the one at 0.37 s must count.
    // The lock therefore has to end between those two moments.
    feedback.InteractButton->Press();
    EXPECT_EQ(presses, 0) << "not pressable until the shake has ended";
    RunFor(0.05);
    feedback.InteractButton->Press();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(image.color, colour);
    EXPECT_EQ(feedback.InteractButton->Owner().GetComponent<engine::RectTransform>()->anchoredPosition,
              engine::Vec2(0.0f))
        << "the shake settles where it began";
}

}  // namespace
