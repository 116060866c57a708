#pragma once
// The games-services sign-in client: signs the player in on the device, then signs in to the backend
// with the account's server auth code or links it to the backend player already signed in. Every
// outcome reaches the caller once, on the main thread.

#include "common/Callbacks.h"
#include "engine/core/Event.h"

namespace Brackwyn::Authentication {

// The failure of a link: whether the account already belongs to another player, and its e-mail.
using LinkFailed = std::function<void(bool alreadyLinked, const std::string& email)>;

enum class AuthProvider {
    GoogleAccount = 0,
    PlayGames = 1,
    Facebook = 2,
    GameCenter = 3,
    Apple = 4,
    Firebase = 5
};

class PlayGamesAuth {
public:
    engine::Event<> UserSignInSucceeded;
    engine::Event<> UserSignInFailed;
    engine::Event<> OnUserSignedOut;

    bool IsInitialized() const { return initialized_; }
    bool IsAuthenticated() const;

    // Hands the games services the key the backend checks their codes with.
    void Init();
    // Ends in exactly one of the two sign-in events.
    void SignIn();
    void SignOut();
    void SignInToFirebase(VoidCallback onSuccess, VoidCallback onFailed);
    void LinkToFirebase(VoidCallback onSuccess, LinkFailed onFailed);
    void ClearEvents();

private:
    static void ShareBackendKey();

    bool initialized_ = false;
};

}  // namespace Brackwyn::Authentication
