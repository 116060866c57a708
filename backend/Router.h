#pragma once
// Which handler answers a request: routes by method and path pattern, tried in the order added. A
// pattern is a literal path with at most one placeholder: "*" matches one or more characters other
// than "/", "**" one or more of any. Each route names the largest body it takes.
//
// A handler runs on a worker thread and answers in one of three ways: a response; work to run on the
// password threads (for what hashes a password, so that hashing never holds up other requests); or an
// event stream that stays open.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "backend/HttpMessage.h"

namespace backend {

using PasswordWork = std::function<HttpResponse()>;
using Answer = std::variant<HttpResponse, PasswordWork, std::shared_ptr<EventStream>>;
using Handler = std::function<Answer(const HttpRequest&)>;

class Router {
public:
    struct Route {
        std::string method;
        std::string prefix;  // the pattern before its placeholder
        std::string suffix;  // and after it
        enum class Placeholder { None, Segment, Path } placeholder = Placeholder::None;
        std::size_t bodyLimit = 0;
        Handler handler;
    };
    struct Match {
        const Route* route = nullptr;
        std::string capture;
    };

    void Add(std::string method, std::string_view pattern, std::size_t bodyLimit, Handler handler);
    // The first route for this method and path; none when no route matches.
    std::optional<Match> Find(std::string_view method, std::string_view path) const;

private:
    std::vector<Route> routes_;
};

}  // namespace backend
