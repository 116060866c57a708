#pragma once
// The games-services sign-in, as a stand-in of the phone's SDK: it signs the device's games account
// in and hands out server auth codes, which the backend verifies with the key both share. Which
// account signs in, and whether the sign-in fails or is cancelled instead, is what a test or the
// developer sets. An account that already belongs to another player is simply one that was linked
// before: the backend refuses to link it again. Safe from any thread; completions run inside the call.

#include <functional>
#include <mutex>
#include <string>

namespace platform {

class GamesServices {
public:
    enum class Outcome { SignedIn, Failed, Cancelled };

    static GamesServices& Device();

    // The key the codes are signed with; the backend holds it too.
    void SetSecret(std::string secret);
    // The account the next sign-ins give; "local-player", shown as "Player", until set.
    void SetAccount(std::string playerId, std::string displayName);
    void SetOutcome(Outcome outcome);

    // Signs the account in; `completion` gets whether it did and, when not, why.
    void Authenticate(const std::function<void(bool success, const std::string& error)>& completion);
    bool IsAuthenticated() const;
    std::string UserName() const;
    // The code of the sign-in; empty while signed out or without a key.
    std::string ServerAuthCode() const;
    // A fresh code, asking the player again; empty while signed out.
    void RequestServerSideAccess(const std::function<void(const std::string& code)>& completion);
    void SignOut();

    void Reset();

private:
    std::string CodeLocked() const;

    mutable std::mutex mutex_;
    std::string secret_;
    std::string playerId_ = "local-player";
    std::string displayName_ = "Player";
    Outcome outcome_ = Outcome::SignedIn;
    bool signedIn_ = false;
};

}  // namespace platform
