#pragma once
// The start of the game, on the splash scene: the studio logo, then, once remote configuration has
// started, the loading loop that loads the game data and signs the player in (a signed-in player's
// profile at once; else the name prompt with the account link and the guest start), and the gate
// that loads the menu exactly once, when the logo is over, the game data is loaded and the profile
// exists. An installed version older than the remote one, with the update forced, goes no further
// than the old-version prompt, whose button opens the store page and quits.
//
// The loop polls once a second of real time, 40 times in all for both stages; the logo's waits
// follow game time. The persistent services of the scene outlive it; this component ends with it.

#include <functional>
#include <string>

#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "interfaces/menus/ISplashScreen.h"
#include "menus/startup/ScreenFeedback.h"

class SplashScreen : public ISplashScreen {
public:
    static void Describe(engine::TypeBuilder<SplashScreen>& type);

    static constexpr int kPolls = 40;
    static constexpr int kMenuScene = 1;
    static constexpr const char* kPackageId = "com.Brackwyn.Vexhaul";

    engine::Ref<engine::Image> Brackwyn;                 // the studio logo
    engine::Ref<engine::CanvasGroup> SplashScreenImage;  // the backdrop, faded in once the logo is gone
    std::string StoreHost = "https://play.google.com";   // the store's web host
    ScreenFeedback Feedback;

    // Set for the process once the logo is over and the loop has begun.
    static inline bool FinishedSplashLoading = false;
    // Set for the process once the menu has been asked for.
    static inline bool _alreadyLoaded = false;

    engine::SequenceHandle loadingRoutine;
    std::function<void()> ConnectAccount;  // the link action, which the link-failed prompt runs again
    std::string newName;

    void WakeStep() override;
    void StartStep() override;
    void DestroyStep() override;

    void LoadNextScene() override;
    void OnProfileLoaded();
    engine::Sequence WaitTimeUntilStuffIsLoaded(int time);
    void LoadGameData();
    void LoadPlayer();
    void PromptToLink();
    void GuestLogin();
    void ConnectProfile();
    void FailedToLink(std::function<void()> button);

    // The text of the current language: English only for English, Arabic for every other.
    static const std::string& Inline(const std::string& english, const std::string& arabic);
    // The address of the game's store page.
    std::string StorePage() const;

private:
    engine::Sequence LogoSequence();
    void StartLoop();
    // Stops the loop and offers the retry with `buttonText`.
    void ShowConnectionPrompt(const std::string& buttonText);
    void FailedAndOfferRetry();
    void ShowOldVersionPrompt();
    void Show(const std::string& title, const std::string& body, const std::string& button,
              std::function<void()> action, bool logInForm = false);
    // Whether the game data forbids this version to go on.
    static bool UpdateIsForced();
    // The name field's text when it is acceptable as a name.
    bool NameAccepted(std::string& name) const;

    bool subscribed_ = false;
};
