#pragma once
// Answers the routes share. Included only by the backend's own route sources.

#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "platform/cloud/JsonText.h"

namespace backend {

inline void ReplyJson(httplib::Response& response, int status, const nlohmann::json& body) {
    response.status = status;
    response.set_content(platform::LossyJsonText(body), "application/json");
}

// The database's and the functions' refusal of a caller.
inline void ReplyPermissionDenied(httplib::Response& response) {
    ReplyJson(response, 401, {{"error", "Permission denied"}});
}

// A JSON request body; discarded when it does not parse.
inline nlohmann::json ParsedBody(const httplib::Request& request) {
    return nlohmann::json::parse(request.body, nullptr, false);
}

}  // namespace backend
