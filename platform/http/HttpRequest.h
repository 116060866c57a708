#pragma once
// What one HTTP exchange sends and what comes back, and the encodings the requests use.

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Ordered name/value pairs: a query or a form. Duplicate names are kept.
using HttpFields = std::vector<std::pair<std::string, std::string>>;

enum class HttpMethod { Get, Post, Put, Patch, Delete };

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<std::string> headers;  // "Name: value"
    std::string body;
    std::chrono::milliseconds timeout{0};  // the whole exchange; 0 is none
    std::chrono::seconds stallTimeout{0};  // ends a transfer that receives nothing for this long; 0 is none

    // A GET of `url` with the escaped query appended.
    static HttpRequest Get(std::string url, const HttpFields& query = {},
                           std::chrono::milliseconds timeout = {});
    // A form POST: the fields URL-encoded as UTF-8, in order. A time-out of 0 seconds is none.
    static HttpRequest FormPost(std::string url, const HttpFields& fields, std::chrono::seconds timeout);
    // A request with a JSON body (none for GET and DELETE when `json` is empty).
    static HttpRequest Json(HttpMethod method, std::string url, std::string json = {},
                            std::chrono::milliseconds timeout = {});
};

enum class HttpOutcome {
    Replied,          // the server answered; the status code says how
    TransportFailed,  // no answer: no connection, unknown host, refused, time-out, aborted, not allowed
};

struct HttpResponse {
    HttpOutcome outcome = HttpOutcome::TransportFailed;
    int statusCode = 0;  // 0 when the transport failed
    std::string body;
    // The transport's description of a failure, or the status line of a reply of 400 and above.
    std::string error;
    HttpFields headers;  // of the final reply, as sent

    // The value of the first header of that name (letter case aside); empty when there is none.
    std::string Header(std::string_view name) const;

    bool TransportFailed() const { return outcome == HttpOutcome::TransportFailed; }
    bool HasErrorStatus() const { return outcome == HttpOutcome::Replied && statusCode >= 400; }
    // A reply below 400: the codes the game's functions use for their own answers (210 to 260) included.
    bool Succeeded() const { return outcome == HttpOutcome::Replied && statusCode < 400; }
};

// Percent-encodes every byte but the unreserved characters (letters, digits, "-", ".", "_", "~").
std::string UrlEncode(std::string_view text);
// "name=value&name=value", each side URL-encoded.
std::string FormEncode(const HttpFields& fields);
// `url` with the encoded fields appended as its query, after "?" or, when it has a query, after "&".
std::string WithQuery(std::string url, const HttpFields& query);

}  // namespace platform
