/*
 * Signs the player in with the device's games service, then uses a server auth code from it to
 * sign in to the backend or link the backend player, through FirebaseAuthClient. The device
 * sign-in must have succeeded first, since both backend steps check it. Signing in reads the code
 * at once, while linking asks for one and continues in a callback. Before a device sign-in the
 * service is given the key from the backend manager's settings.
 */
#include "online/auth/PlayGamesAuth.h"

#include "common/MainThreadDispatcher.h"
#include "engine/core/Log.h"
#include "online/auth/Authentication.h"
#include "online/auth/FirebaseAuthClient.h"
#include "online/manager/FirebaseManager.h"
#include "platform/cloud/CloudAuth.h"
#include "platform/signin/GamesServices.h"

namespace Brackwyn::Authentication {
namespace {

using Common::MainThreadDispatcher;
using OnlineManager::FirebaseManager;

void Info(const std::string& line) {
    // Progress lines depend on the debug setting; errors below go to the engine log directly and
    // appear regardless.
    if (Authentication::UseDebugLogging()) {
        engine::Log::Info(line);
    }
}

void Post(const VoidCallback& callback) {
    if (callback) {
        MainThreadDispatcher::Invoke(callback);
    }
}

// The backend manager, initialised when it was not.
void EnsureBackend(const char* operation) {
    FirebaseManager* manager = FirebaseManager::Instance();
    // A missing manager is passed over here, as the request that follows checks for an
    // authentication instance itself.
    if (manager != nullptr && !manager->IsInitialized()) {
        Info(std::string("[PlayGamesAuth]::") + operation +
             " : FirebaseManager is not initialized, calling FirebaseManager.Init().");
        manager->Init();
    }
}

}  // namespace

bool PlayGamesAuth::IsAuthenticated() const {
    // This is the device session, not the backend player; the two can differ, and LinkToFirebase
    // needs both.
    return platform::GamesServices::Device().IsAuthenticated();
}

void PlayGamesAuth::Init() {
    Info("[PlayGamesAuth]: Initializing ...");
    ShareBackendKey();
    // Set even when no manager was there to supply the key, because SignIn shares it again.
    initialized_ = true;
}

// The backend in use may have changed since the last sign-in (a new backend manager).
void PlayGamesAuth::ShareBackendKey() {
    if (const FirebaseManager* manager = FirebaseManager::Instance()) {
        platform::GamesServices::Device().SetSecret(manager->SettingsInUse().signInStandInSecret);
    }
}

void PlayGamesAuth::SignIn() {
    if (!initialized_) {
        Info("[PlayGamesAuth]: SignIn called before initializing the aut provider.");
        Init();
    }
    ShareBackendKey();
    Info("[PlayGamesAuth]: Starting authentication process...");
    // Set before the outcome is known, so a failed attempt also decides which provider
    // Authentication::SignOut will address.
    Authentication::AuthProvider = AuthProvider::PlayGames;
    platform::GamesServices::Device().Authenticate([this](bool success, const std::string& error) {
        if (!success) {
            engine::Log::Error("[PlayGamesAuth]: Failed to authenticate user.\n" + error);
            // Posted, so the handlers run on the main thread whichever thread the service answers
            // on. The client must outlive both the answer and the drain.
            MainThreadDispatcher::Invoke([this] { UserSignInFailed.Raise(); });
            return;
        }
        Info("[PlayGamesAuth]: " + platform::GamesServices::Device().UserName() + " signed in successfully.");
        MainThreadDispatcher::Invoke([this] { UserSignInSucceeded.Raise(); });
    });
}

void PlayGamesAuth::SignOut() {
    // Before initialisation nothing is signed out and no event follows.
    if (!initialized_) {
        return;
    }
    Info("[PlayGamesAuth]::SignOut().");
    platform::GamesServices::Device().SignOut();
    MainThreadDispatcher::Invoke([this] { OnUserSignedOut.Raise(); });
}

void PlayGamesAuth::SignInToFirebase(VoidCallback onSuccess, VoidCallback onFailed) {
    Info("[PlayGamesAuth]: Calling SignInToFirebase() ...");
    if (!IsAuthenticated()) {
        engine::Log::Error("[PlayGamesAuth]::SignInToFirebase : User is not authenticated.");
        Post(onFailed);
        return;
    }
    EnsureBackend("SignInToFirebase");
    const std::string code = platform::GamesServices::Device().ServerAuthCode();
    // Without a code no credential can be made, so the request ends before the backend is asked.
    if (code.empty()) {
        engine::Log::Error("[PlayGamesAuth]::SignInToFirebase : Server auth code is null or empty => .");
        Post(onFailed);
        return;
    }
    Info("[PlayGamesAuth]::SignInToFirebase : Auth Credential generated");
    // The device user name becomes the backend display name, shortened to 15 UTF-16 units on the
    // way. The callbacks can be moved because the failure paths above have already returned.
    FirebaseAuthClient::Instance().SignInWithCredential(platform::AuthCredential::PlayGames(code),
                                                        platform::GamesServices::Device().UserName(),
                                                        std::move(onSuccess), std::move(onFailed));
}

void PlayGamesAuth::LinkToFirebase(VoidCallback onSuccess, LinkFailed onFailed) {
    Info("[PlayGamesAuth]: Calling LinkToFirebase() ...");
    // Takes a copy of onFailed, because the link's own failure handler further down needs it too.
    const auto fail = [onFailed] {
        if (onFailed) {
            MainThreadDispatcher::Invoke([onFailed] { onFailed(false, ""); });
        }
    };
    // The backend player who is to receive the credential is checked first, the device account
    // that supplies it second.
    if (!FirebaseManager::IsAuthenticated()) {
        engine::Log::Error("[PlayGamesAuth]::LinkToFirebase : User is not authenticated.");
        fail();
        return;
    }
    EnsureBackend("LinkToFirebase");
    if (!IsAuthenticated()) {
        engine::Log::Error("[PlayGamesAuth]::LinkToFirebase : Social user is not authenticated.");
        fail();
        return;
    }
    // The answer may come after this method has returned, so everything it needs is captured by
    // value.
    platform::GamesServices::Device().RequestServerSideAccess([onSuccess = std::move(onSuccess), onFailed,
                                                               fail](const std::string& code) {
        if (code.empty()) {
            engine::Log::Error("[PlayGamesAuth]::LinkToFirebase : Server auth code is null or empty => .");
            fail();
            return;
        }
        Info("[PlayGamesAuth]::LinkToFirebase : Auth Credential generated");
        FirebaseAuthClient::Instance().LinkWithCredential(platform::AuthCredential::PlayGames(code),
                                                          onSuccess, [onFailed](bool alreadyLinked) {
                                                              // LinkWithCredential posts this handler, so it
                                                              // already runs on the main thread and can call
                                                              // onFailed directly. No e-mail is passed along with
                                                              // the flag, hence the empty text.
                                                              if (onFailed) {
                                                                  onFailed(alreadyLinked, "");
                                                              }
                                                          });
    });
}

}  // namespace Brackwyn::Authentication
