#pragma once
// A provider's sign-in client: signs the player in on the device, then signs in to the backend with
// the provider's credential or links it to the backend player already signed in. The sign-in facade
// picks one by provider and drives it; every outcome reaches the caller on the main thread.

#include <functional>
#include <string>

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

class IAuthProvider {
public:
    virtual ~IAuthProvider() = default;

    // The device sign-in's outcome, one of the two, and the end of a device sign-out.
    engine::Event<> UserSignInSucceeded;
    engine::Event<> UserSignInFailed;
    engine::Event<> OnUserSignedOut;

    virtual bool IsInitialized() const = 0;
    virtual bool IsAuthenticated() const = 0;

    virtual void Init() = 0;
    // Ends in exactly one of the two sign-in events.
    virtual void SignIn() = 0;
    virtual void SignOut() = 0;
    // Each calls exactly one of its callbacks.
    virtual void SignInToFirebase(VoidCallback onSuccess, VoidCallback onFailed) = 0;
    virtual void LinkToFirebase(VoidCallback onSuccess, LinkFailed onFailed) = 0;

    void ClearEvents() {
        UserSignInSucceeded.Clear();
        UserSignInFailed.Clear();
        OnUserSignedOut.Clear();
    }
};

}  // namespace Brackwyn::Authentication
