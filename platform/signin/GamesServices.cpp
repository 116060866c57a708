/*
 * Plays a sign-in whose outcome is set beforehand and issues signed, short-lived codes for the
 * account. Authenticate turns the outcome into signedIn_, on which UserName and the codes depend.
 * The mutex guards all the state, and completions run after it is released, so they may call back
 * into this object.
 */
#include "platform/signin/GamesServices.h"

#include <chrono>

#include "platform/crypto/Crypto.h"
#include "platform/crypto/SignedToken.h"

namespace platform {
namespace {

// Ten minutes, added to the current time for a code's expiry.
constexpr std::int64_t kCodeLifetimeSeconds = 600;

}  // namespace

GamesServices& GamesServices::Device() {
    static GamesServices device;
    return device;
}

void GamesServices::SetSecret(std::string secret) {
    std::lock_guard lock(mutex_);
    secret_ = std::move(secret);
}

void GamesServices::SetAccount(std::string playerId, std::string displayName) {
    std::lock_guard lock(mutex_);
    playerId_ = std::move(playerId);
    displayName_ = std::move(displayName);
}

void GamesServices::SetOutcome(Outcome outcome) {
    std::lock_guard lock(mutex_);
    outcome_ = outcome;
}

void GamesServices::Authenticate(
    const std::function<void(bool success, const std::string& error)>& completion) {
    Outcome outcome;
    {
        std::lock_guard lock(mutex_);
        // Copied under the lock, so the completion reports the same outcome that set signedIn_,
        // even if another thread calls SetOutcome in between.
        outcome = outcome_;
        // A failed or cancelled attempt also ends an earlier sign-in.
        signedIn_ = outcome == Outcome::SignedIn;
    }
    // Without a completion the sign-in state has changed all the same.
    if (!completion) {
        return;
    }
    switch (outcome) {
        case Outcome::SignedIn:
            completion(true, "");
            return;
        case Outcome::Failed:
            completion(false, "The games services could not sign the player in.");
            return;
        case Outcome::Cancelled:
            completion(false, "The player cancelled the sign-in.");
            return;
    }
}

bool GamesServices::IsAuthenticated() const {
    std::lock_guard lock(mutex_);
    return signedIn_;
}

std::string GamesServices::UserName() const {
    std::lock_guard lock(mutex_);
    return signedIn_ ? displayName_ : std::string();
}

std::string GamesServices::ServerAuthCode() const {
    std::lock_guard lock(mutex_);
    return CodeLocked();
}

void GamesServices::RequestServerSideAccess(const std::function<void(const std::string& code)>& completion) {
    std::string code;
    {
        std::lock_guard lock(mutex_);
        // The code is made under the lock and handed over outside it; while signed out the
        // completion still runs, with an empty code.
        code = CodeLocked();
    }
    if (completion) {
        completion(code);
    }
}

void GamesServices::SignOut() {
    std::lock_guard lock(mutex_);
    signedIn_ = false;
}

// The secret is not touched, so a key set before still signs codes after the next sign-in.
void GamesServices::Reset() {
    std::lock_guard lock(mutex_);
    playerId_ = "local-player";
    displayName_ = "Player";
    outcome_ = Outcome::SignedIn;
    signedIn_ = false;
}

// The caller must hold mutex_; locking it here again would be undefined, as std::mutex is not
// recursive.
std::string GamesServices::CodeLocked() const {
    if (!signedIn_ || secret_.empty()) {
        return {};
    }
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // The expiry counts from this call, in seconds since the epoch: a code made at 1000 expires at
    // 1600.
    return SignedToken::Sign({{"iss", "playgames.google.com"},
                              {"sub", playerId_},
                              {"name", displayName_},
                              {"exp", now + kCodeLifetimeSeconds}},
                             AsBytes(secret_));
}

}  // namespace platform
