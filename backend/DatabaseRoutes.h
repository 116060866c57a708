#pragma once
// The realtime database's REST routes: GET, PUT, PATCH, POST and DELETE on "/{path}.json" with the
// ID token in "auth", and GET with "Accept: text/event-stream" for a streamed listener. A read takes
// the query parameters of DatabaseQuery; "print=silent" answers a success with 204 and no body;
// "X-Firebase-ETag: true" asks for the value's entity tag, and "if-match" makes a PUT or DELETE
// conditional on it (412 with the current value and tag when it differs). The emulator's "ns"
// parameter is accepted and means nothing here.

#include <chrono>

#include "backend/BackendSettings.h"
#include "backend/Database.h"
#include "backend/IdTokens.h"
#include "backend/Router.h"

namespace backend {

class DatabaseRoutes {
public:
    static constexpr std::chrono::seconds kKeepAliveInterval{30};

    DatabaseRoutes(Database& database, const IdTokens& tokens, const BackendSettings& settings)
        : database_(database), tokens_(tokens), settings_(settings) {}
    void Mount(Router& router);

private:
    Answer Answered(const HttpRequest& request);
    Answer Stream(const HttpRequest& request, const DatabasePath& path);

    Database& database_;
    const IdTokens& tokens_;
    const BackendSettings& settings_;
};

}  // namespace backend
