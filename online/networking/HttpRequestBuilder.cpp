/*
 * Turns a built request into a transfer on the shared NetworkinMan and sorts the reply into the
 * completion or the failure callback. A GET carries its parameters in the URL, a POST in its form
 * body. Both pass the failure callback on to the completion, which lets a typed completion report
 * a body it cannot read.
 */
#include "online/networking/HttpRequestBuilder.h"

#include <chrono>

namespace Brackwyn::Networking {

std::string HttpGetRequest::GetParameters() const {
    if (Parameters.Count() == 0) {
        return {};
    }
    // Pairs a=1 and b=2 give "?a=1&b=2", or "a=1&b=2" when Url already ends with the question
    // mark. The separator is empty for the first pair only.
    std::string query = Url.ends_with('?') ? "" : "?";
    const char* separator = "";
    for (const StringKeyValueEntry& entry : Parameters) {
        query += separator + platform::UrlEncode(entry.Key) + "=" + platform::UrlEncode(entry.Value);
        separator = "&";
    }
    return query;
}

void HttpGetRequest::Send() const {
    const std::string url = FullUrl();
    NetworkinMan::DebugLogger.Log(std::string(kLogPrefix) + "URL: " + url);
    NetworkinMan::DebugLogger.Log(std::string(kLogPrefix) + "Sending request...");
    NetworkinMan::Instance().Transfer(
        platform::HttpRequest::Get(url),
        [onComplete = onComplete_, onFailed = onFailed_](const platform::HttpResponse& response) {
            if (!response.Succeeded()) {
                NetworkinMan::DebugLogger.Log(std::string(kLogPrefix) +
                                              (response.TransportFailed() ? "Network error" : "Http error") +
                                              " occurred while sending request: " + response.error);
                // Calling an empty std::function throws, hence the test before each callback.
                if (onFailed) {
                    onFailed(response.error);
                }
                return;
            }
            NetworkinMan::DebugLogger.Log(std::string(kLogPrefix) +
                                          "Request completed successfully, response: " + response.body);
            if (onComplete) {
                onComplete(response.body, response.statusCode, onFailed);
            }
        });
}

void HttpPostRequest::Send(int timeout) const {
    NetworkinMan::DebugLogger.Log(std::string(kLogPrefix) + "URL: " + Url);
    NetworkinMan::DebugLogger.Log(std::string(kLogPrefix) + "Sending request...");
    NetworkinMan::Instance().Transfer(
        platform::HttpRequest::FormPost(Url, Fields(), std::chrono::seconds(timeout)),
        [onComplete = onComplete_, onFailed = onFailed_](const platform::HttpResponse& response) {
            if (!response.Succeeded()) {
                // A failure without a text is not logged, yet the failure callback still runs,
                // with an empty string.
                if (!response.error.empty()) {
                    NetworkinMan::DebugLogger.LogError(
                        std::string(kLogPrefix) +
                        "Network error occurred while sending request: " + response.error);
                }
                if (onFailed) {
                    onFailed(response.error);
                }
                return;
            }
            if (onComplete) {
                onComplete(response.body, response.statusCode, onFailed);
            }
        });
}

}  // namespace Brackwyn::Networking
