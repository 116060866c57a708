/*
 * Runs the start-up from the logo to the menu scene. LogoSequence plays the logo, waits for the
 * remote configuration and starts the polling loop, which requests the game data and the player
 * and watches for both. The menu is entered through LoadNextScene, called by the loop and by the
 * profile events, so either may arrive last. Failures and the log-in go through Show, which fills
 * the one Feedback dialog, and a retry starts a new loop. Callbacks handed to online services hold
 * a Ref to this screen and test it, since they may come back after it has gone.
 */
#include "menus/startup/SplashScreen.h"

#include <algorithm>

#include "common/Translation.h"
#include "engine/anim/Tween.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetTweens.h"
#include "interfaces/menus/ILanguageSelector.h"
#include "online/analytics/FirebaseAnalyticsClient.h"
#include "online/auth/Authentication.h"
#include "online/config/FirebaseRemoteConfigClient.h"
#include "online/database/FirebaseDatabaseClient.h"
#include "online/profanity/ProfanityFilter.h"
#include "platform/native/NativeDevice.h"
#include "profile/GameStatics.h"
#include "profile/service/VXHProfile.h"

namespace {

namespace auth = ::Brackwyn::Authentication;
using ::Brackwyn::OnlineManager::FirebaseRemoteConfigClient;
using VXH::VXHProfile;

constexpr float kLogoTween = 0.2f;
constexpr engine::Vec3 kLogoSquashed{1.0f, 0.95f, 1.0f};
constexpr float kLogoRise = 45.0f;

const std::string kTryAgain = "Try Again";
const std::string kTryAgainAfterFailure = " try again";
const std::string kTryAgainArabic = "حاول مرة اخرى";

engine::Tween Eased(engine::Tween tween) {
    return tween.SetEase(engine::Ease::InOutSine);
}

// The rectangle is the tween's target as well as what it moves, and the tween is already running
// when it is returned.
engine::Tween AnchorY(engine::RectTransform& rect, float y, float duration) {
    engine::RectTransform* moved = &rect;
    return Eased(engine::Tweens::To<float>([moved] { return moved->anchoredPosition.y; },
                                           [moved](float value) { moved->anchoredPosition.y = value; }, y,
                                           duration)
                     .SetTarget(rect));
}

}  // namespace

void SplashScreen::WakeStep() {
    // Subscribed on waking, before StartStep begins the sequence that requests the profile, so the
    // event cannot be missed. A loaded and a newly created profile are handled alike.
    VXHProfile::PlayerProfileLoaded.Add(this, &SplashScreen::OnProfileLoaded);
    VXHProfile::PlayerProfileNewlyCreated.Add(this, &SplashScreen::OnProfileLoaded);
    subscribed_ = true;
}

void SplashScreen::StartStep() {
    StartSequence(LogoSequence());
}

void SplashScreen::DestroyStep() {
    // The flag makes a second call harmless: OnProfileLoaded calls this early, and the engine
    // calls it again when the screen is destroyed.
    if (subscribed_) {
        VXHProfile::PlayerProfileLoaded.Remove(this, &SplashScreen::OnProfileLoaded);
        VXHProfile::PlayerProfileNewlyCreated.Remove(this, &SplashScreen::OnProfileLoaded);
        subscribed_ = false;
    }
}

engine::Sequence SplashScreen::LogoSequence() {
    co_await engine::WaitSeconds(0.5);
    if (Brackwyn) {
        engine::SceneObject& logo = Brackwyn->Owner();
        // The logo starts clear, squashed to 95% of its height and 45 units low. It rises to 0 as
        // it appears and goes on to +45 as it fades, so the movement keeps one direction.
        Brackwyn->color = {1.0f, 1.0f, 1.0f, 0.0f};
        logo.SetLocalScale(kLogoSquashed);
        auto* rect = logo.GetComponent<engine::RectTransform>();
        if (rect != nullptr) {
            rect->anchoredPosition = {0.0f, -kLogoRise};
            AnchorY(*rect, 0.0f, kLogoTween);
        }
        Eased(engine::Tweens::Scale(logo, engine::Vec3(1.0f), kLogoTween));
        Eased(engine::WidgetTweens::Fade(*Brackwyn, 1.0f, kLogoTween));
        // Counted from the start of the 0.2 s entry, so the logo rests at full size for about 0.8
        // s.
        co_await engine::WaitSeconds(1.0);
        Eased(engine::Tweens::Scale(logo, kLogoSquashed, kLogoTween));
        if (rect != nullptr) {
            AnchorY(*rect, kLogoRise, kLogoTween);
        }
        Eased(engine::WidgetTweens::Fade(*Brackwyn, 0.0f, kLogoTween));
        co_await engine::WaitSeconds(kLogoTween);
    } else {
        // The same 1.2 s as with a logo, so the background comes in about 1.7 s after the start
        // either way.
        co_await engine::WaitSeconds(1.0 + kLogoTween);
    }
    if (SplashScreenImage) {
        Eased(engine::WidgetTweens::Fade(*SplashScreenImage, 1.0f, kLogoTween));
    }
    // This wait has no limit of its own; the poll count begins only after it.
    co_await engine::WaitUntil([] { return FirebaseRemoteConfigClient::Initialized; });
    StartLoop();
    // Opens the gate in LoadNextScene, which until now turns back any profile event that arrives
    // while the logo is playing.
    FinishedSplashLoading = true;
}

void SplashScreen::StartLoop() {
    // The handle is kept so that FailedAndOfferRetry can stop this loop.
    loadingRoutine = StartSequence(WaitTimeUntilStuffIsLoaded(kPolls));
}

// After a poll the count is tested first: the 40th ends the loop even when what it waits for came
// during that last second.
engine::Sequence SplashScreen::WaitTimeUntilStuffIsLoaded(int time) {
    // Both requests go out together and report through their own callbacks; the loops below only
    // look for the results.
    LoadGameData();
    LoadPlayer();
    // One count serves both waits. If the game data takes 30 polls, the player has 10 left before
    // the 40th shows the connection prompt.
    int counter = 0;
    const auto dataLoaded = [] {
        // Looked up on each poll, so a GameStatics that appears late is still found; until then
        // the data counts as not loaded.
        const GameStatics* statics = GameStatics::Instance();
        return statics != nullptr && statics->IsGameDataLoaded();
    };
    while (!dataLoaded()) {
        co_await engine::WaitRealSeconds(1.0);
        if (++counter >= time) {
            ShowConnectionPrompt(kTryAgain);
            co_return;
        }
    }
    // Tested as soon as the game data is in, so an outdated client is stopped without waiting for
    // its player.
    if (UpdateIsForced()) {
        ShowOldVersionPrompt();
        co_return;
    }
    while (VXHProfile::LocalPlayer() == nullptr) {
        co_await engine::WaitRealSeconds(1.0);
        if (++counter >= time) {
            ShowConnectionPrompt(kTryAgain);
            co_return;
        }
    }
    // The profile event may already have started the menu; LoadNextScene lets only one of the two
    // calls through.
    LoadNextScene();
}

bool SplashScreen::UpdateIsForced() {
    const GameStatics* statics = GameStatics::Instance();
    // Without game data there is no rule to apply, so nothing is forced. Once there is, an older
    // version alone is not enough: ForceUpdate must be set too.
    if (statics == nullptr || !statics->GameData) {
        return false;
    }
    const RemoteConfigValues& rule = statics->GameData->RemoteConfig.Android;
    return rule.ForceUpdate && GameStatics::IsVersionLessThanRemote(rule.CurrentVersion);
}

void SplashScreen::LoadGameData() {
    GameStatics* statics = GameStatics::Instance();
    // Nothing is reported to the player here; the loop keeps finding no data and ends in the
    // connection prompt.
    if (statics == nullptr) {
        engine::Log::Error(
            "[SplashScreen]: the splash scene has no GameStatics, so the game data cannot load.");
        return;
    }
    // The loader keeps both actions for the stamp's later changes: the completion works in any scene,
    // and the failure offers the retry only while this start-up still exists.
    engine::Ref<SplashScreen> self(*this);
    statics->GetGameData(
        [] {
            // Looked up again when the data arrives, rather than captured, as the object found at
            // the request may be gone by then.
            if (GameStatics* live = GameStatics::Instance()) {
                live->UpdateBaseVariables();
            }
        },
        [self] {
            if (self) {
                self->FailedAndOfferRetry();
            } else {
                engine::Log::Error("[SplashScreen]: the game data failed to load again after the start-up.");
            }
        });
}

void SplashScreen::LoadPlayer() {
    if (auth::Authentication::IsAuthenticated()) {
        VXHProfile::LoadUserProfile();
    } else {
        PromptToLink();
    }
}

bool SplashScreen::NameAccepted(std::string& name) const {
    // `name` is written even when the answer is false, so a caller must test the result before
    // using it. A missing field counts as an empty name and is refused.
    name = Feedback.InputField ? Feedback.InputField->GetText() : std::string();
    return !name.empty() && !ProfanityFilter::ContainsProfanity(name);
}

void SplashScreen::PromptToLink() {
    // Kept as a member because FailedToLink gives the same action to its retry button. The name is
    // read and checked anew on each press.
    ConnectAccount = [this] {
        std::string name;
        if (!NameAccepted(name)) {
            Feedback.EmptyName();
            return;
        }
        // Stored before the sign-in starts, since OnProfileLoaded applies it when the profile
        // arrives.
        newName = name;
        Feedback.HidePrompt(nullptr);
        ConnectProfile();
    };
    Show(Inline("No Linked account", "وين اكاونتك"),
         Inline("For a better experience, please enter your name and link your account",
                "لتجربة أفضل يرجى ادخال اسمك وربط حسابك"),
         Inline("Link Account", "ربط الحساب"), ConnectAccount, true);
}

void SplashScreen::GuestLogin() {
    engine::Ref<SplashScreen> self(*this);
    // Success needs nothing from this screen: the loaded profile comes back through the events
    // subscribed in WakeStep. Only the failure, which shows a prompt, needs the screen alive.
    auth::Authentication::AnonymousAuthentication([] { VXHProfile::LoadUserProfile(); },
                                                  [self] {
                                                      if (self) {
                                                          self->FailedAndOfferRetry();
                                                      }
                                                  });
}

void SplashScreen::ConnectProfile() {
    engine::Ref<SplashScreen> self(*this);
    // Shared by the linking and the sign-in, so both end in the same retry prompt, whose button
    // runs ConnectAccount again.
    const auto failed = [self] {
        if (self) {
            self->FailedToLink(self->ConnectAccount);
        }
    };
    const auto signInInstead = [failed] {
        auth::Authentication::ProviderAuthentication(
            auth::AuthProvider::PlayGames, true, [] { VXHProfile::LoadUserProfile(); }, failed);
    };
    // With no session there is no account to link to, so the provider signs in directly.
    if (!auth::Authentication::IsAuthenticated()) {
        signInInstead();
        return;
    }
    auth::Authentication::LinkProvider(
        auth::AuthProvider::PlayGames, [] { VXHProfile::LoadUserProfile(); },
        [failed, signInInstead](bool alreadyLinked, const std::string& /*email*/) {
            // An account that belongs to another player signs in to that player instead.
            alreadyLinked ? signInInstead() : failed();
        });
}

void SplashScreen::FailedToLink(std::function<void()> button) {
    // The slide-out this queues is dropped by the ShowPrompt that follows, and the panel is
    // refilled and slides in afresh.
    Feedback.HidePrompt(nullptr);
    Show(Inline("Something went wrong", "حدث خطأ"),
         Inline("Please try to link your account once more", "حاول مرة اخرى"),
         Inline(kTryAgainAfterFailure, kTryAgainArabic), std::move(button));
}

void SplashScreen::OnProfileLoaded() {
    // Unsubscribes at once, so later profile events no longer reach this screen.
    DestroyStep();
    // Empty when no name was accepted during this start-up; the profile then keeps the name it
    // has.
    if (!newName.empty()) {
        VXHProfile::SetNewName(newName);
    }
    if (GameStatics* statics = GameStatics::Instance()) {
        statics->RefreshScriptables();
    }
    LoadNextScene();
}

void SplashScreen::LoadNextScene() {
    const GameStatics* statics = GameStatics::Instance();
    VXH::CollectiveProfile* player = VXHProfile::LocalPlayer();
    // A call that comes too early simply returns. If the profile arrives before the game data, the
    // event's call stops here and the loop makes another once the data is in.
    if (!FinishedSplashLoading || statics == nullptr || !statics->IsGameDataLoaded() || player == nullptr) {
        return;
    }
    // An outdated client waits on the loop's old-version prompt, whichever arrived last.
    if (UpdateIsForced() || _alreadyLoaded) {
        return;
    }
    // Set before the asynchronous load begins, or a second call during it would load the menu
    // twice.
    _alreadyLoaded = true;
    const std::vector<std::string>& flags = player->ProfileStats.ProfileFlags;
    const std::string flag(engine::EnumName(VXH::ProfileStats::Flags::AssignedControlScheme));
    // The control scheme is logged only while the profile lacks the flag. Recording the flag in
    // the same step keeps later start-ups from logging it again.
    if (std::find(flags.begin(), flags.end(), flag) == flags.end()) {
        VXHProfile::RecordFlag(VXH::ProfileStats::Flags::AssignedControlScheme);
        ::Brackwyn::OnlineManager::FirebaseAnalyticsClient::LogEvent(
            flag, "ControlSchemeType", std::string(engine::EnumName(player->PlayerInfo.CurrentScheme)), true);
    }
    engine::SceneLoader::Get().LoadSceneAsync(kMenuScene);
}

void SplashScreen::ShowConnectionPrompt(const std::string& buttonText) {
    // StartLoop waits for the slide-out to finish, 0.35 s after the tap. It requests both loads
    // again and counts from zero.
    Show(Translation::GetRaw("Connection-Issue-Title"), Translation::GetRaw("Connection-Issue-Message"),
         Inline(buttonText, kTryAgainArabic), [this] { Feedback.HidePrompt([this] { StartLoop(); }); });
}

void SplashScreen::FailedAndOfferRetry() {
    // Stopped first, or the old loop would count on behind this prompt and then run beside the one
    // the retry starts.
    StopSequence(loadingRoutine);
    ShowConnectionPrompt(kTryAgainAfterFailure);
}

void SplashScreen::ShowOldVersionPrompt() {
    // The loop has ended by now and the button offers no retry: it opens the store page and quits.
    Show(Inline("Old version", "نسخة قديمة"),
         Inline("The version on this device is outdated, please update the game from the store",
                "نسخة قديمة يرجى تحديث اللعبة من المتجر"),
         Inline("Close", "تم"), [this] {
             platform::NativeDevice::Device().OpenUrl(StorePage());
             engine::Engine::Get().Quit();
         });
}

void SplashScreen::Show(const std::string& title, const std::string& body, const std::string& button,
                        std::function<void()> action, bool logInForm) {
    // ShowPrompt runs this last, when the panel is filled and parked. The form is added before the
    // entry starts, so it slides in with the rest.
    Feedback.ShowPrompt(title, body, button, std::move(action), [this, logInForm] {
        if (logInForm) {
            Feedback.LogInPrompt([this] {
                std::string name;
                // A refused name is not kept; the guest starts without one.
                newName = NameAccepted(name) ? name : std::string();
                GuestLogin();
            });
        }
        // Run on this screen, because the dialog is a plain object and not a component that can
        // run sequences.
        StartSequence(Feedback._AnimatePrompt());
    });
}

const std::string& SplashScreen::Inline(const std::string& english, const std::string& arabic) {
    // Returns a reference to one of its arguments. Callers that pass literals create temporaries,
    // so the result must be used within the same full expression, as the Show calls do, and not be
    // kept as a reference. Any language but English gets the Arabic text.
    return ILanguageSelector::CurrentLanguage() == Language::English ? english : arabic;
}

std::string SplashScreen::StorePage() const {
    // The path brings its own leading slash, so StoreHost is expected to end without one.
    return StoreHost + "/store/apps/details?id=" + kPackageId;
}

void SplashScreen::Describe(engine::TypeBuilder<SplashScreen>& type) {
    type.Base<ISplashScreen>()
        .Field("Brackwyn", &SplashScreen::Brackwyn)
        .Field("SplashScreenImage", &SplashScreen::SplashScreenImage)
        .Field("StoreHost", &SplashScreen::StoreHost, engine::NonZero)
        .Field("Feedback", &SplashScreen::Feedback);
}
