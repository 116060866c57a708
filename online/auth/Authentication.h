#pragma once
// The sign-in facade of the start-up and the options: a provider signs the player in on the device,
// then the backend is signed in with its credential, or the credential is linked to the backend player
// already signed in. Guest sign-ins pass straight to the authentication client. Callers' callbacks
// run on the main thread at a later drain of the dispatcher, never inside the call.

#include <memory>

#include "common/Callbacks.h"
#include "engine/core/Event.h"
#include "online/auth/AppleAuth.h"
#include "online/auth/PlayGamesAuth.h"

namespace Brackwyn::Authentication {

class Authentication {
public:
    // The provider whose device sign-in ran last in this process.
    static inline Brackwyn::Authentication::AuthProvider AuthProvider =
        Brackwyn::Authentication::AuthProvider::GoogleAccount;
    // Raised after a link succeeded, after the caller's own success.
    static inline engine::Event<> OnProviderLinked;

    static void ProviderAuthentication(Brackwyn::Authentication::AuthProvider provider,
                                       bool autoSignInToFirebase, VoidCallback onSuccess,
                                       VoidCallback onFailed);
    static void LinkProvider(Brackwyn::Authentication::AuthProvider provider, VoidCallback onSuccess,
                             LinkFailed onFailed);
    static void AnonymousAuthentication(VoidCallback onSuccess, VoidCallback onFailed);
    static bool IsAuthenticated();
    static bool IsAnonymous();
    // Signs out of the device provider of a linked player; a guest stays as they are.
    static void SignOut();

    // The provider's client, made and initialised on first use; null, with the error in the log,
    // for a provider that has none here.
    static IAuthProvider* GetAuthClient(Brackwyn::Authentication::AuthProvider provider);
    static PlayGamesAuth& PlayGamesAuthClient();
    static AppleAuth& AppleAuthClient();
    static bool UseDebugLogging();

private:
    static inline std::unique_ptr<PlayGamesAuth> playGamesAuth_;
    static inline std::unique_ptr<AppleAuth> appleAuth_;
};

}  // namespace Brackwyn::Authentication
