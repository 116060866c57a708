#pragma once
// The games-services sign-in client: signs the player in on the device, then signs in to the backend
// with the account's server auth code or links it to the backend player already signed in. Every
// outcome reaches the caller once, on the main thread.

#include "online/auth/IAuthProvider.h"

namespace Brackwyn::Authentication {

class PlayGamesAuth : public IAuthProvider {
public:
    bool IsInitialized() const override { return initialized_; }
    bool IsAuthenticated() const override;

    // Hands the games services the key the backend checks their codes with.
    void Init() override;
    void SignIn() override;
    void SignOut() override;
    void SignInToFirebase(VoidCallback onSuccess, VoidCallback onFailed) override;
    void LinkToFirebase(VoidCallback onSuccess, LinkFailed onFailed) override;

private:
    static void ShareBackendKey();

    bool initialized_ = false;
};

}  // namespace Brackwyn::Authentication
