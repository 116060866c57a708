#pragma once
// The realtime database's REST routes: GET, PUT, PATCH, POST and DELETE on "/{path}.json" with the
// ID token in "auth", and GET with "Accept: text/event-stream" for a streamed listener.

#include <httplib.h>

#include "backend/Database.h"
#include "backend/IdTokens.h"

namespace backend {

class DatabaseRoutes {
public:
    static constexpr std::chrono::seconds kKeepAliveInterval{30};

    DatabaseRoutes(Database& database, const IdTokens& tokens) : database_(database), tokens_(tokens) {}
    void Mount(httplib::Server& server);

private:
    void Stream(const httplib::Request& request, httplib::Response& response, const DatabasePath& path);

    Database& database_;
    const IdTokens& tokens_;
};

}  // namespace backend
