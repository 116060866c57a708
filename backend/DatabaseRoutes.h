#pragma once
// The realtime database's REST routes: GET, PUT, PATCH, POST and DELETE on "/{path}.json" with the
// ID token in "auth", and GET with "Accept: text/event-stream" for a streamed listener.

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
    Answer Stream(const HttpRequest& request, const DatabasePath& path);

    Database& database_;
    const IdTokens& tokens_;
    const BackendSettings& settings_;
};

}  // namespace backend
