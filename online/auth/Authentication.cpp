/*
 * Routes a sign-in or link request to the client of the chosen provider and continues it through
 * that client's events. Each request clears the events, adds its own success and failure handlers
 * and only then starts the device sign-in; the success handler goes on to the backend. The clients
 * are static and shared, so a second request to the same provider replaces the handlers of one
 * still under way. Guest sign-in and the player queries bypass the providers and ask
 * FirebaseAuthClient.
 */
#include "online/auth/Authentication.h"

#include <string>

#include "common/MainThreadDispatcher.h"
#include "engine/core/Log.h"
#include "online/auth/FirebaseAuthClient.h"
#include "online/manager/OnlineManagerSettings.h"

namespace Brackwyn::Authentication {
namespace {

using Common::MainThreadDispatcher;

void Post(const VoidCallback& callback) {
    if (callback) {
        MainThreadDispatcher::Invoke(callback);
    }
}

// The client, made and initialised on its first use.
template <class Client>
Client& Initialised(std::unique_ptr<Client>& client) {
    // The test and the creation take no lock, so the first use of a client belongs on one thread.
    if (!client) {
        client = std::make_unique<Client>();
        client->Init();
    }
    return *client;
}

}  // namespace

PlayGamesAuth& Authentication::PlayGamesAuthClient() {
    return Initialised(playGamesAuth_);
}

AppleAuth& Authentication::AppleAuthClient() {
    return Initialised(appleAuth_);
}

IAuthProvider* Authentication::GetAuthClient(Brackwyn::Authentication::AuthProvider provider) {
    if (provider == Brackwyn::Authentication::AuthProvider::PlayGames) {
        return &PlayGamesAuthClient();
    }
    if (provider == Brackwyn::Authentication::AuthProvider::Apple) {
        return &AppleAuthClient();
    }
    // Providers without a client end here; Facebook, for one, is logged as 2.
    engine::Log::Error("No client found for the auth provider provider (" +
                       std::to_string(static_cast<int>(provider)) + ")");
    return nullptr;
}

bool Authentication::UseDebugLogging() {
    return OnlineManager::OnlineManagerSettings::Instance().EnableAuthDebugLogging;
}

void Authentication::ProviderAuthentication(Brackwyn::Authentication::AuthProvider provider,
                                            bool autoSignInToFirebase, VoidCallback onSuccess,
                                            VoidCallback onFailed) {
    IAuthProvider* client = GetAuthClient(provider);
    if (client == nullptr) {
        return;
    }
    // Handlers left from an earlier request would run again with that request's callbacks, so they
    // go before new ones are added.
    client->ClearEvents();
    client->UserSignInSucceeded.Add([client, autoSignInToFirebase, onSuccess, onFailed] {
        if (autoSignInToFirebase) {
            // The callbacks are handed on as they are, because the client does its own posting.
            client->SignInToFirebase(onSuccess, onFailed);
        } else {
            Post(onSuccess);
        }
    });
    client->UserSignInFailed.Add([onFailed] { Post(onFailed); });
    client->SignIn();
}

void Authentication::LinkProvider(Brackwyn::Authentication::AuthProvider provider, VoidCallback onSuccess,
                                  LinkFailed onFailed) {
    IAuthProvider* client = GetAuthClient(provider);
    if (client == nullptr) {
        return;
    }
    client->ClearEvents();
    client->UserSignInSucceeded.Add([client, onSuccess, onFailed] {
        client->LinkToFirebase(
            [onSuccess] {
                // Both steps share one posted call, which fixes their order. The event is raised
                // even when the caller gave no success callback.
                MainThreadDispatcher::Invoke([onSuccess] {
                    if (onSuccess) {
                        onSuccess();
                    }
                    OnProviderLinked.Raise();
                });
            },
            [onFailed](bool alreadyLinked, const std::string& email) {
                // The e-mail arrives by reference, so the posted closure keeps its own copy.
                if (onFailed) {
                    MainThreadDispatcher::Invoke(
                        [onFailed, alreadyLinked, email] { onFailed(alreadyLinked, email); });
                }
            });
    });
    client->UserSignInFailed.Add([onFailed] {
        if (onFailed) {
            MainThreadDispatcher::Invoke([onFailed] { onFailed(false, ""); });
        }
    });
    client->SignIn();
}

void Authentication::AnonymousAuthentication(VoidCallback onSuccess, VoidCallback onFailed) {
    FirebaseAuthClient::Instance().SignInAnonymously(std::move(onSuccess), std::move(onFailed));
}

bool Authentication::IsAuthenticated() {
    return FirebaseAuthClient::Instance().IsAuthenticated();
}

bool Authentication::IsAnonymous() {
    const platform::UserPointer user = FirebaseAuthClient::Instance().CurrentUser();
    // False also when nobody is signed in, so it does not by itself mean a linked player.
    return user != nullptr && user->IsAnonymous();
}

void Authentication::SignOut() {
    const platform::UserPointer user = FirebaseAuthClient::Instance().CurrentUser();
    if (user == nullptr || user->IsAnonymous()) {
        return;
    }
    // Inside this class AuthProvider names the static member, not the enum, which is why the enum
    // is written out in full elsewhere. The backend player is not signed out here.
    if (IAuthProvider* client = GetAuthClient(AuthProvider)) {
        client->SignOut();
    }
}

}  // namespace Brackwyn::Authentication
