#pragma once
// The Apple sign-in client. Apple accounts cannot sign in on this platform: every request says so in
// the log and fails, so that a caller that asks anyway gets its failure rather than waiting.

#include "online/auth/IAuthProvider.h"

namespace Brackwyn::Authentication {

class AppleAuth : public IAuthProvider {
public:
    bool IsInitialized() const override { return false; }
    bool IsAuthenticated() const override { return false; }

    void Init() override;
    // Ends in the failed sign-in event.
    void SignIn() override;
    void SignOut() override;
    void SignInToFirebase(VoidCallback onSuccess, VoidCallback onFailed) override;
    // Fails as not linked elsewhere, with no e-mail.
    void LinkToFirebase(VoidCallback onSuccess, LinkFailed onFailed) override;
};

}  // namespace Brackwyn::Authentication
