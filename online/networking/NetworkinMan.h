#pragma once
// The host of the game's plain HTTP requests (HttpGetRequest, HttpPostRequest): a scene component
// reached through Instance(), made on "[NetworkinMan]" in the current scene when none exists. Replies
// are taken on the main thread in its frame step. It is not kept across scene loads: a scene change
// destroys it, and every request still in flight ends without calling anyone back.

#include "common/BwDebugLogger.h"
#include "common/Singleton.h"
#include "engine/content/Describe.h"
#include "platform/http/HttpRequestHost.h"

namespace Brackwyn::Networking {

class NetworkinMan : public Common::Singleton<NetworkinMan> {
public:
    static void Describe(engine::TypeBuilder<NetworkinMan>& type);

    // Every line of the requests goes through it; its Log lines appear only while ForceOn is set.
    static inline Common::BwDebugLogger DebugLogger{DebugLoggingLevel::ErrorsOnly};

    // Sends `request`; `onDone` runs in a later frame on the main thread, unless the host goes first.
    void Transfer(platform::HttpRequest request, platform::HttpRequestHost::ResultHandler onDone) {
        host_.Send(std::move(request), std::move(onDone));
    }

    void FrameStep() override { host_.Poll(); }

private:
    platform::HttpRequestHost host_;
};

}  // namespace Brackwyn::Networking
