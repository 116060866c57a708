/*
 * Turns the SDK's task-based requests into callbacks posted to the main thread. A request checks
 * for the instance that Init took, starts the SDK call and ends in Finish, which parts failed
 * tasks from completed ones. Sign-ins run the state handler themselves before posting success, so
 * the player is current whether the request's end or the SDK's state report comes first. The
 * instance, the subscription and the current player share one mutex, released before a request is
 * started. Init must come before the requests, since of the methods here only IsAuthenticated
 * calls it on demand.
 */
#include "online/auth/FirebaseAuthClient.h"

#include <utility>
#include <vector>

#include "common/MainThreadDispatcher.h"
#include "online/manager/FirebaseManager.h"
#include "online/manager/OnlineManagerSettings.h"
#include "platform/text/Utf8.h"

namespace Brackwyn::Authentication {
namespace {

using OnlineManager::FirebaseManager;
using OnlineManager::OnlineManagerSettings;
using platform::Task;
using platform::UserPointer;

void Post(VoidCallback callback) {
    Common::MainThreadDispatcher::Invoke(std::move(callback));
}

void PostFailure(const BooleanCallback& onFailed, bool alreadyLinked) {
    // The flag travels inside the closure, because the posted call takes no arguments. An empty
    // callback is dropped.
    if (onFailed) {
        Common::MainThreadDispatcher::Invoke([onFailed, alreadyLinked] { onFailed(alreadyLinked); });
    }
}

void PostSignedIn() {
    Common::MainThreadDispatcher::Invoke([] { FirebaseAuthClient::OnPlayerSignedIn.Raise(); });
}

std::string UserIdOf(const UserPointer& user) {
    // A null player gives an empty id, so the log lines can be built without a check of their own.
    return user ? user->UserId() : std::string();
}

std::string DisplayNameOf(const UserPointer& user) {
    return user ? user->DisplayName() : std::string();
}

// The common end of every request: a canceled or faulted task is logged and handed to `onFailure`,
// a completed one to `onCompleted`.
template <class T, class Failure, class Completed>
void Finish(const Task<T>& task, std::string_view operation, Failure&& onFailure, Completed&& onCompleted) {
    const std::string name(operation);
    // Completion is asked last, so a canceled or faulted task cannot reach onCompleted even if it
    // counts as completed too. A task still pending would call neither handler, so this belongs in
    // a continuation.
    if (task.IsCanceled()) {
        FirebaseAuthClient::DebugLogger.Log(":" + name + " : Request was canceled.");
        onFailure(task);
    } else if (task.IsFaulted()) {
        FirebaseAuthClient::DebugLogger.Log(":" + name +
                                            " : Encountered an error: " + task.Error().description + ".");
        onFailure(task);
    } else if (task.IsCompleted()) {
        onCompleted(task);
    }
}

auto Fails(VoidCallback onFailed) {
    // The generic parameter lets one handler serve player, string and void tasks. The error itself
    // goes no further than the log line in Finish.
    return [onFailed = std::move(onFailed)](const auto&) { Post(onFailed); };
}

// Length in UTF-16 units, the measure the display-name rule is written in.
std::size_t Units(const platform::Utf8::CodePoints& text) {
    std::size_t units = 0;
    for (const std::uint32_t codePoint : text) {
        // Code points above 0xFFFF need a surrogate pair in UTF-16: U+1F600 counts 2, while U+00E9
        // counts 1.
        units += codePoint > 0xFFFF ? 2 : 1;
    }
    return units;
}

// The longest start of `text` within `limit` units that ends between characters.
platform::Utf8::CodePoints Cut(const platform::Utf8::CodePoints& text, std::size_t limit) {
    platform::Utf8::CodePoints kept;
    std::size_t units = 0;
    for (const std::uint32_t codePoint : text) {
        units += codePoint > 0xFFFF ? 2 : 1;
        // Tested before the character is kept. With a limit of 15, fourteen one-unit letters
        // followed by a two-unit character reach 16, so the result stops at 14 units.
        if (units > limit) {
            break;
        }
        kept.push_back(codePoint);
    }
    return kept;
}

}  // namespace

FirebaseAuthClient& FirebaseAuthClient::Instance() {
    // The language makes this initialisation happen once, even when several threads arrive
    // together.
    static FirebaseAuthClient instance;
    return instance;
}

platform::UserPointer FirebaseAuthClient::CurrentUser() const {
    std::lock_guard lock(mutex_);
    // The returned copy is made before the lock is released, so a state change on another thread
    // cannot overlap it.
    return currentUser_;
}

platform::CloudAuth* FirebaseAuthClient::Auth() const {
    // The lock covers reading the pointer, not its later use. It must be free on return, because
    // callers go on to CurrentUser and other methods that take the same non-recursive mutex.
    std::lock_guard lock(mutex_);
    return auth_;
}

void FirebaseAuthClient::Init() {
    // A second subscription would overwrite the id of the first, and End could then remove only
    // the later one.
    if (Auth() != nullptr) {
        return;
    }
    DebugLogger.LoggingLevel =
        OnlineManagerSettings::LevelFor(OnlineManagerSettings::Instance().EnableAuthDebugLogging);
    FirebaseManager* manager = FirebaseManager::Instance();
    platform::CloudAuth* auth = manager != nullptr ? manager->FirebaseAuthDI() : nullptr;
    // The client stays uninitialised here, so a later Init can try again once a manager exists.
    if (auth == nullptr) {
        DebugLogger.LogError(":Init : There is no backend manager holding an authentication instance.");
        return;
    }
    // Held across the subscription and the first read of the player, so a state report from
    // another thread waits until both are stored.
    std::lock_guard lock(mutex_);
    auth_ = auth;
    subscription_ = auth->AddStateChanged([this] { OnAuthStateChanged(); });
    // A player already signed in is taken over without an event; a later report of the same player
    // compares equal and raises nothing.
    currentUser_ = auth->CurrentUser();
}

void FirebaseAuthClient::End() {
    // A state report waiting for this lock finds auth_ null afterwards and returns. Dropping the
    // player here raises no signed-out event.
    std::lock_guard lock(mutex_);
    if (auth_ != nullptr) {
        auth_->RemoveStateChanged(subscription_);
    }
    auth_ = nullptr;
    subscription_ = 0;
    currentUser_.reset();
}

bool FirebaseAuthClient::IsAuthenticated() {
    if (Auth() == nullptr) {
        DebugLogger.Log(":IsAuthenticated : AuthClient is not initialized... Calling Init().");
        Init();
    }
    // Read again, because Init may have found no instance. The SDK is asked for the player
    // directly, since currentUser_ changes only once the state handler has run.
    platform::CloudAuth* auth = Auth();
    return auth != nullptr && auth->CurrentUser() != nullptr;
}

void FirebaseAuthClient::OnAuthStateChanged() {
    // Under the lock, so that End cannot let go of the instance while it is read here.
    std::lock_guard lock(mutex_);
    if (auth_ == nullptr) {
        return;
    }
    const UserPointer now = auth_->CurrentUser();
    // The handler runs both for the SDK's report and from SignedIn. Whichever comes second finds
    // the player unchanged and stops, so one change posts one event from here.
    if (now == currentUser_) {
        return;
    }
    const bool signedIn = now != nullptr;
    // This must come before currentUser_ is replaced, as the line needs the old id. A switch
    // straight from one player to another has signedIn true and so raises only the signed-in
    // event.
    if (!signedIn && currentUser_) {
        DebugLogger.Log(" User signed out, userId=" + currentUser_->UserId() + ".");
        // Posted rather than raised, because the mutex is held: a subscriber calling CurrentUser
        // from here would lock it twice on one thread.
        Common::MainThreadDispatcher::Invoke([] { OnPlayerSignedOut.Raise(); });
    }
    currentUser_ = now;
    if (signedIn) {
        DebugLogger.Log(" User signed In, userId=" + now->UserId() + ".");
        PostSignedIn();
    }
}

platform::CloudAuth* FirebaseAuthClient::Guarded(std::string_view guardLine,
                                                 const VoidCallback& onFailed) const {
    platform::CloudAuth* auth = Auth();
    // A null result means the failure is already logged and posted, so callers only return;
    // reporting it again would run onFailed twice.
    if (auth == nullptr) {
        DebugLogger.LogError(guardLine);
        Post(onFailed);
    }
    return auth;
}

void FirebaseAuthClient::SignedIn(std::string_view operation, const UserPointer& user, bool withName) {
    // The player must be current before anyone hears of the success.
    OnAuthStateChanged();
    // The user argument feeds only this line; the player that is kept comes from the SDK through
    // the state handler.
    DebugLogger.Log(":" + std::string(operation) +
                    " : User signed in successfully, userId=" + UserIdOf(user) +
                    (withName ? ", Display Name=" + DisplayNameOf(user) : std::string()) + ".");
}

void FirebaseAuthClient::ContinueEmailSignIn(const Task<UserPointer>& request, std::string_view operation,
                                             bool onMainThread, VoidCallback onSuccess,
                                             VoidCallback onFailed) {
    // The operation is kept as a view and read when the task ends, so callers must pass text that
    // lives that long; both pass literals. The callbacks are captured by value for the same
    // reason.
    const auto signedIn = [this, operation, onSuccess, onFailed](const Task<UserPointer>& task) {
        // Capturing by reference is enough for this inner handler, because Finish calls it before
        // returning.
        Finish(task, operation, Fails(onFailed), [&](const Task<UserPointer>& done) {
            SignedIn(operation, done.Result(), true);
            // Queued ahead of onSuccess, so subscribers have heard of the player before the caller
            // continues.
            PostSignedIn();
            Post(onSuccess);
        });
    };
    // The callbacks are posted either way; the flag decides only where the log lines and the state
    // update run.
    if (onMainThread) {
        request.ContinueOnMainThread(signedIn);
    } else {
        request.ContinueWith(signedIn);
    }
}

void FirebaseAuthClient::SignInAnonymously(VoidCallback onSuccess, VoidCallback onFailed) {
    platform::CloudAuth* auth = Guarded(":SignInAnonymously : AuthClient is not initialized.", onFailed);
    if (auth == nullptr) {
        return;
    }
    auth->SignInAnonymously().ContinueWith([this, onSuccess, onFailed](const Task<UserPointer>& task) {
        Finish(task, "SignInAnonymously", Fails(onFailed), [&](const Task<UserPointer>& done) {
            SignedIn("SignInAnonymously", done.Result(), false);
            // The reverse of the e-mail order. When the player changed, the queue holds the state
            // change's event, then onSuccess, then the event once more.
            Post(onSuccess);
            PostSignedIn();
        });
    });
}

void FirebaseAuthClient::CreateAccountWithEmailAndPassword(std::string email, std::string password,
                                                           VoidCallback onSuccess, VoidCallback onFailed) {
    platform::CloudAuth* auth =
        Guarded(":CreateAccountWithEmailAndPassword : AuthClient is not initialized.", onFailed);
    if (auth != nullptr) {
        // Creating an account also signs the new player in, so it ends like any e-mail sign-in.
        ContinueEmailSignIn(auth->CreateUserWithEmailAndPassword(std::move(email), std::move(password)),
                            "CreateAccountWithEmailAndPassword", false, std::move(onSuccess),
                            std::move(onFailed));
    }
}

void FirebaseAuthClient::SignInWithEmailAndPassword(std::string email, std::string password,
                                                    VoidCallback onSuccess, VoidCallback onFailed) {
    platform::CloudAuth* auth =
        Guarded(":SignInWithEmailAndPassword : AuthClient is not initialized.", onFailed);
    if (auth != nullptr) {
        ContinueEmailSignIn(auth->SignInWithEmailAndPassword(std::move(email), std::move(password)),
                            "SignInWithEmailAndPassword", true, std::move(onSuccess), std::move(onFailed));
    }
}

void FirebaseAuthClient::SignInWithCredential(platform::AuthCredential credential, std::string playerName,
                                              VoidCallback onSuccess, VoidCallback onFailed) {
    platform::CloudAuth* auth = Guarded(":SignInWithCredential : AuthClient is not initialized.", onFailed);
    if (auth == nullptr) {
        return;
    }
    auth->SignInWithCredential(std::move(credential))
        .ContinueOnMainThread([this, playerName, onSuccess, onFailed](const Task<UserPointer>& task) {
            Finish(task, "SignInWithCredential", Fails(onFailed), [&](const Task<UserPointer>& done) {
                const UserPointer& user = done.Result();
                // The player becomes current before the name is updated, so the display names
                // logged here are those from before the update.
                SignedIn("SignInWithCredential", user, true);
                const std::string trimmed = TrimmedPlayerName(playerName);
                DebugLogger.Log(":SignInWithCredential : UpdateUserProfile | " + UserIdOf(user) + " | " +
                                DisplayNameOf(user) + " | " + trimmed);
                // Asked for again, because End may have let go of the instance while the sign-in
                // was running. Without one, a completed task stands in for the update and the
                // success is still delivered.
                platform::CloudAuth* current = Auth();
                const Task<void> update =
                    current != nullptr ? current->UpdateDisplayName(trimmed) : platform::CompletedTask();
                // A name the service refused leaves the sign-in a success all the same.
                update.ContinueOnMainThread([onSuccess](const Task<void>&) {
                    DebugLogger.Log(":SignInWithCredential : Successfully updated user profile");
                    // These wait for the name update to end, so onSuccess does not run while it is
                    // pending. The state change's own event was posted earlier and may be heard
                    // with the old name.
                    PostSignedIn();
                    Post(onSuccess);
                });
            });
        });
}

void FirebaseAuthClient::LinkWithCredential(platform::AuthCredential credential, VoidCallback onSuccess,
                                            BooleanCallback onFailed) {
    platform::CloudAuth* auth = Auth();
    // Linking adds a credential to an existing player, so an instance alone is not enough.
    if (auth == nullptr || !CurrentUser()) {
        DebugLogger.LogError(
            ":LinkWithCredential : Called without the user being authenticated or the client is not "
            "initialized.");
        PostFailure(onFailed, false);
        return;
    }
    auth->LinkWithCredential(std::move(credential))
        .ContinueWith([onSuccess, onFailed](const Task<UserPointer>& task) {
            Finish(
                task, "LinkWithCredential",
                [&](const Task<UserPointer>& failed) {
                    // Canceled tasks come here too, so the fault is checked before the error code
                    // is read. Cancellation and other errors give false.
                    const bool alreadyLinked =
                        failed.IsFaulted() &&
                        failed.Error().code == static_cast<int>(platform::AuthError::CredentialAlreadyInUse);
                    PostFailure(onFailed, alreadyLinked);
                },
                [&](const Task<UserPointer>&) {
                    // The player stays the same one, so the state handler is not run and no
                    // signed-in event is posted.
                    DebugLogger.Log(":LinkWithCredential : Completed successfully.");
                    Post(onSuccess);
                });
        });
}

void FirebaseAuthClient::LinkEmailAndPassword(std::string email, std::string password, VoidCallback onSuccess,
                                              BooleanCallback onFailed) {
    // Checked here as well so that the log names this operation. A missing player is left to
    // LinkWithCredential, which reports it.
    if (Auth() == nullptr) {
        DebugLogger.LogError(":LinkEmailAndPassword : AuthClient is not initialized.");
        PostFailure(onFailed, false);
        return;
    }
    LinkWithCredential(platform::AuthCredential::EmailPassword(std::move(email), std::move(password)),
                       std::move(onSuccess), std::move(onFailed));
}

void FirebaseAuthClient::ResetEmailPassword(std::string email, VoidCallback onSuccess,
                                            VoidCallback onFailed) {
    // A reset needs no signed-in player, so only the instance is checked.
    platform::CloudAuth* auth = Guarded(":ResetEmailPassword : AuthClient is not initialized.", onFailed);
    if (auth == nullptr) {
        return;
    }
    auth->SendPasswordResetEmail(std::move(email))
        .ContinueWith([onSuccess, onFailed](const Task<void>& task) {
            Finish(task, "ResetEmailPassword", Fails(onFailed), [&](const Task<void>&) {
                DebugLogger.Log(":ResetEmailPassword : Reset password email was sent successfully.");
                Post(onSuccess);
            });
        });
}

void FirebaseAuthClient::GetPlayerToken(StringCallback onSuccess, VoidCallback onFailed) {
    platform::CloudAuth* auth = Auth();
    if (auth == nullptr || !CurrentUser()) {
        DebugLogger.LogError(
            ":GetPlayerToken : Called without the user being authenticated or the client is not "
            "initialized.");
        Post(onFailed);
        return;
    }
    auth->GetIdToken(false).ContinueWith([onSuccess, onFailed](const Task<std::string>& task) {
        Finish(task, "GetPlayerToken", Fails(onFailed), [&](const Task<std::string>& done) {
            DebugLogger.Log(":GetPlayerToken : Token fetched successfully");
            if (onSuccess) {
                // The token is copied into the closure, which may run after the task is gone.
                Common::MainThreadDispatcher::Invoke(
                    [onSuccess, token = done.Result()] { onSuccess(token); });
            }
        });
    });
}

void FirebaseAuthClient::SignOut() {
    if (platform::CloudAuth* auth = Auth()) {
        // The kept player is deliberately left in place: with it cleared here, the state handler
        // would see no change and OnPlayerSignedOut would not be raised.
        auth->SignOut();
        return;
    }
    DebugLogger.LogError(":SignOut : AuthClient is not initialized.");
}

std::string FirebaseAuthClient::TrimmedPlayerName(std::string_view playerName) {
    const std::optional<platform::Utf8::CodePoints> name = platform::Utf8::Decode(playerName);
    if (!name) {
        return {};
    }
    // A name within the limit comes back byte for byte, spaces included; only longer ones are
    // split into words.
    if (Units(*name) <= kMaxPlayerNameUnits) {
        return std::string(playerName);
    }
    // Starting with one empty word keeps front and back valid even for a name that begins with a
    // space. Two spaces in a row give an empty word between them.
    std::vector<platform::Utf8::CodePoints> words(1);
    for (const std::uint32_t codePoint : *name) {
        if (codePoint == ' ') {
            words.emplace_back();
        } else {
            words.back().push_back(codePoint);
        }
    }
    // The space a word brings is left out of the test, so a result may reach one unit over the limit
    // before the last cut.
    platform::Utf8::CodePoints trimmed = Cut(words.front(), kMaxPlayerNameUnits);
    // A word that does not fit is skipped and the search goes on. "Alexander Montgomery Lee"
    // starts with 9 units; 9 + 10 is over 15, but 9 + 3 fits, which gives "Alexander Lee".
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (Units(trimmed) + Units(words[i]) <= kMaxPlayerNameUnits) {
            trimmed.push_back(' ');
            trimmed.insert(trimmed.end(), words[i].begin(), words[i].end());
        }
    }
    std::string text;
    // "Captain Marigold" passes the word test with 7 + 8 = 15 but is 16 units with its space, so
    // this cut leaves "Captain Marigol".
    for (const std::uint32_t codePoint : Cut(trimmed, kMaxPlayerNameUnits)) {
        platform::Utf8::Append(codePoint, text);
    }
    return text;
}

}  // namespace Brackwyn::Authentication
