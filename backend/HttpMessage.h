#pragma once
// A request as the routes see it and the answer they give, free of the server library's types.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/FormFields.h"

namespace backend {

struct HttpRequest {
    std::string method;                                        // "GET", "PUT", ...
    std::string path;                                          // the target before "?", percent-decoded
    FormFields params;                                         // the query's parameters, decoded
    std::string capture;                                       // what the route pattern's placeholder matched
    std::string client;                                        // the peer's address, for the log
    std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
    std::string body;

    // The first value of a header by its name in any case; empty when absent.
    std::string Header(std::string_view name) const;
    std::string Param(std::string_view name) const { return params.Find(name).value_or(""); }
    bool HasParam(std::string_view name) const { return params.Find(name).has_value(); }
};

struct HttpResponse {
    int status = 200;
    std::string contentType;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;

    static HttpResponse Json(int status, const nlohmann::json& body);
    // {"error": message}, the shape every refusal outside the account services takes.
    static HttpResponse Error(int status, const std::string& message) {
        return Json(status, {{"error", message}});
    }
};

// The one log line of a refused request or connection: what was refused, from where, and why.
void LogRefusal(std::string_view what, std::string_view client, std::string_view why);

// The answer of a listener: texts sent as they come, over one open response.
struct StreamOutput {
    std::string text;    // what to send now; may be empty
    bool ended = false;  // the stream is over once `text` is sent
};

class EventStream {
public:
    virtual ~EventStream() = default;
    // Called once before the first Poll. `wake` may be called from any thread, at any time, whenever
    // Poll has something new; it does nothing once the stream is gone.
    virtual void Start(std::function<void()> wake) = 0;
    // Called after each wake and at least once a second, never on two threads at once.
    virtual StreamOutput Poll() = 0;
};

}  // namespace backend
