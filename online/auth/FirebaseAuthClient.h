#pragma once
// The game's one road to the authentication service: it keeps the signed-in player, raises the
// signed-in and signed-out events, and wraps each asynchronous request of the backend manager's
// authentication instance into a call with a success and a failure callback.
//
// Every callback and event runs on the main thread at the dispatcher's next drain, in posting order,
// never inside the call. The SDK reports state changes and most request results on its own threads;
// CurrentUser is written there under a lock, and always before the success callback of the request
// that changed it is posted. A successful sign-in raises OnPlayerSignedIn twice (once for the state
// change, once for the request); subscribers tolerate the repeat.

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "common/BwDebugLogger.h"
#include "common/Callbacks.h"
#include "engine/core/Event.h"
#include "platform/cloud/CloudAuth.h"

namespace Brackwyn::Authentication {

class FirebaseAuthClient {
public:
    // Made on first use, kept for the process.
    static FirebaseAuthClient& Instance();

    static inline Common::BwDebugLogger DebugLogger{DebugLoggingLevel::ErrorsOnly, "[FirebaseAuthClient]:"};
    static inline engine::Event<> OnPlayerSignedIn;
    static inline engine::Event<> OnPlayerSignedOut;

    // The display names a credential sign-in sets are at most this many UTF-16 units.
    static constexpr std::size_t kMaxPlayerNameUnits = 15;

    FirebaseAuthClient(const FirebaseAuthClient&) = delete;
    FirebaseAuthClient& operator=(const FirebaseAuthClient&) = delete;

    // The player this client last saw signed in, or null. Safe from any thread.
    platform::UserPointer CurrentUser() const;

    // Once: takes the backend manager's authentication instance, follows its state and its player.
    void Init();
    // Whether the SDK has a signed-in player; initialises first when needed.
    bool IsAuthenticated();

    void SignInAnonymously(VoidCallback onSuccess, VoidCallback onFailed);
    void CreateAccountWithEmailAndPassword(std::string email, std::string password, VoidCallback onSuccess,
                                           VoidCallback onFailed);
    void SignInWithEmailAndPassword(std::string email, std::string password, VoidCallback onSuccess,
                                    VoidCallback onFailed);
    // Also sets the player's display name to TrimmedPlayerName(playerName).
    void SignInWithCredential(platform::AuthCredential credential, std::string playerName,
                              VoidCallback onSuccess, VoidCallback onFailed);
    // onFailed(true) when the provider account already belongs to another player.
    void LinkWithCredential(platform::AuthCredential credential, VoidCallback onSuccess,
                            BooleanCallback onFailed);
    void LinkEmailAndPassword(std::string email, std::string password, VoidCallback onSuccess,
                              BooleanCallback onFailed);
    void ResetEmailPassword(std::string email, VoidCallback onSuccess, VoidCallback onFailed);
    // The signed-in player's ID token (cached unless it is about to expire); never logged.
    void GetPlayerToken(StringCallback onSuccess, VoidCallback onFailed);
    // The sign-out reaches the game through the state change.
    void SignOut();

    // At most kMaxPlayerNameUnits: whole words while they fit, a longer name cut, and never a cut
    // inside a character. Text that is not UTF-8 gives the empty name.
    static std::string TrimmedPlayerName(std::string_view playerName);

    // Lets go of the authentication instance before the backend manager ends it; a later Init
    // follows the next one.
    void End();

private:
    FirebaseAuthClient() = default;

    // The SDK's state-changed handler; any thread.
    void OnAuthStateChanged();
    // A sign-in's success as far as it is the same for all: the player made current, then the line.
    void SignedIn(std::string_view operation, const platform::UserPointer& user, bool withName);
    // The e-mail sign-ins' end: the line, the event, then onSuccess; on the main thread when asked.
    void ContinueEmailSignIn(const platform::Task<platform::UserPointer>& request, std::string_view operation,
                             bool onMainThread, VoidCallback onSuccess, VoidCallback onFailed);
    // The instance while initialised, else null (with the guard's line and onFailed posted).
    platform::CloudAuth* Guarded(std::string_view guardLine, const VoidCallback& onFailed) const;
    platform::CloudAuth* Auth() const;

    mutable std::mutex mutex_;
    platform::CloudAuth* auth_ = nullptr;  // set while initialised
    std::uint64_t subscription_ = 0;
    platform::UserPointer currentUser_;
};

}  // namespace Brackwyn::Authentication
