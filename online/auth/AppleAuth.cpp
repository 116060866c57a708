/*
 * Answers requests with a log line and, where the caller waits for an outcome, posts the failure
 * through the main-thread dispatcher.
 */
#include "online/auth/AppleAuth.h"

#include "common/MainThreadDispatcher.h"
#include "engine/core/Log.h"

namespace Brackwyn::Authentication {
namespace {

using Common::MainThreadDispatcher;

constexpr const char* kNotSupported = "[AppleAuth]: Failed to initialize Apple Auth: platform not supported.";
constexpr const char* kNotAvailable = "[AppleAuth]: Apple Auth is not available on this platform.";

}  // namespace

void AppleAuth::Init() {
    engine::Log::Info(kNotSupported);
}

void AppleAuth::SignIn() {
    engine::Log::Info(kNotSupported);
    // The event is raised when the posted call runs, so handlers added before that drain still
    // hear it. The object must live until then.
    MainThreadDispatcher::Invoke([this] { UserSignInFailed.Raise(); });
}

void AppleAuth::SignOut() {
    engine::Log::Info("[AppleAuth]: Signing out from Apple Auth is not available on this platform.");
}

void AppleAuth::SignInToFirebase(VoidCallback /*onSuccess*/, VoidCallback onFailed) {
    engine::Log::Info(kNotAvailable);
    // An empty callback is dropped here, since calling an empty std::function at the drain would
    // throw.
    if (onFailed) {
        MainThreadDispatcher::Invoke(std::move(onFailed));
    }
}

void AppleAuth::LinkToFirebase(VoidCallback /*onSuccess*/, LinkFailed onFailed) {
    engine::Log::Info(kNotAvailable);
    if (onFailed) {
        MainThreadDispatcher::Invoke([onFailed = std::move(onFailed)] { onFailed(false, ""); });
    }
}

}  // namespace Brackwyn::Authentication
