#pragma once
// Plain HTTP requests as the game writes them: a fluent builder with a URL, ordered name/value pairs
// and two callbacks, sent through the scene's NetworkinMan.
//
//     HttpPostRequest().SetUrl(functions + "/SaveTransactions")
//         .AddParameter("token", token)
//         .Then([](const std::string& body, int code) { ... })
//         .Catch([](const std::string& error) { ... })
//         .Send(60);
//
// A reply below 400 reaches the completion with its body and status (the game's own answers, 210 to
// 260, among them); a status of 400 or more, a time-out or a transport failure reaches the failure
// callback with a text only. Each request calls at most one callback, once, on the main thread, and
// none when its scene ends first. The typed completion, ThenJson, reads the body as a record; a body
// that is not one goes to the failure callback with the reason. An empty callback is skipped.

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "common/KeyValueDictionary.h"
#include "common/RecordJson.h"
#include "engine/core/Log.h"
#include "online/networking/NetworkinMan.h"
#include "platform/http/HttpRequest.h"

namespace Brackwyn::Networking {

using RequestResult = std::function<void(const std::string& response, int responseCode)>;
using RequestError = std::function<void(const std::string& error)>;
template <class T>
using RequestJsonResult = std::function<void(const T& responseObj, int responseCode)>;

template <class Request>
class HttpRequestBuilder {
public:
    std::string Url;
    StringKeyValueDict Parameters;  // the query of a GET, the form of a POST; duplicates kept

    HttpRequestBuilder() = default;
    // Kept exactly as given.
    explicit HttpRequestBuilder(std::string url) : Url(std::move(url)) {}

    // Without the white space around it.
    Request& SetUrl(std::string_view url) {
        const std::string_view blanks = " \t\r\n\f\v";
        const std::size_t first = url.find_first_not_of(blanks);
        Url = first == std::string_view::npos
                  ? std::string()
                  : std::string(url.substr(first, url.find_last_not_of(blanks) - first + 1));
        return Self();
    }
    Request& AddParameter(std::string name, std::string value) {
        Parameters.Add({std::move(name), std::move(value)});
        return Self();
    }
    // Each replaces the completion the other set.
    Request& Then(RequestResult onComplete) {
        onComplete_ = [onComplete = std::move(onComplete)](const std::string& body, int code,
                                                           const RequestError&) {
            if (onComplete) {
                onComplete(body, code);
            }
        };
        return Self();
    }
    template <Common::JsonRecord T>
    Request& ThenJson(RequestJsonResult<T> onComplete) {
        onComplete_ = [onComplete = std::move(onComplete)](const std::string& body, int code,
                                                           const RequestError& onFailed) {
            NetworkinMan::DebugLogger.Log(std::string(Request::kLogPrefix) + "Raw result = " + body);
            const Common::RecordResult<T> record = Common::RecordJson::Read<T>(body);
            if (!record) {
                engine::Log::Error(std::string(Request::kJsonLogPrefix) +
                                   "An error occured: " + record.error);
                if (onFailed) {
                    onFailed(record.error);
                }
                return;
            }
            if (onComplete) {
                onComplete(*record.value, code);
            }
        };
        return Self();
    }
    Request& Catch(RequestError onFailed) {
        onFailed_ = std::move(onFailed);
        return Self();
    }

protected:
    // The completion as a transfer runs it: with the failure callback, for a body that is no record.
    using Completion = std::function<void(const std::string& body, int code, const RequestError& onFailed)>;

    platform::HttpFields Fields() const {
        platform::HttpFields fields;
        for (const StringKeyValueEntry& entry : Parameters) {
            fields.emplace_back(entry.Key, entry.Value);
        }
        return fields;
    }

    Completion onComplete_;
    RequestError onFailed_;

private:
    Request& Self() { return static_cast<Request&>(*this); }
};

class HttpGetRequest : public HttpRequestBuilder<HttpGetRequest> {
public:
    static constexpr std::string_view kLogPrefix = "[HttpGetRequest]: ";
    static constexpr std::string_view kJsonLogPrefix = "[GetJson]: ";

    using HttpRequestBuilder::HttpRequestBuilder;

    // "?" (unless Url already ends with one) and the pairs, each side percent-encoded; "" for none.
    std::string GetParameters() const;
    std::string FullUrl() const { return Url + GetParameters(); }
    // Without a time-out.
    void Send() const;
};

class HttpPostRequest : public HttpRequestBuilder<HttpPostRequest> {
public:
    static constexpr std::string_view kLogPrefix = "[HttpPostRequest]: ";
    static constexpr std::string_view kJsonLogPrefix = "[PostJson]: ";

    using HttpRequestBuilder::HttpRequestBuilder;

    // A URL-encoded form of the pairs in order; `timeout` whole seconds, 0 for none. The values are
    // never logged.
    void Send(int timeout) const;
};

}  // namespace Brackwyn::Networking
