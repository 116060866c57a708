#include "backend/ServiceRoutes.h"

#include "backend/HttpReplies.h"
#include "engine/core/Log.h"
#include "platform/crypto/Crypto.h"

namespace backend {

void ServiceRoutes::Mount(httplib::Server& server) {
    server.Post(
        R"(/remoteconfig/v1/projects/([^/]+)/namespaces/firebase:fetch)",
        [this](const httplib::Request& request, httplib::Response& response) {
            if (request.matches[1].str() != settings_.projectId) {
                ReplyJson(response, 404, {{"error", "Unknown project"}});
            } else if (const std::optional<nlohmann::json>& entries = content_.RemoteConfigEntries()) {
                ReplyJson(response, 200, {{"entries", *entries}, {"state", "UPDATE"}});
            } else {
                ReplyJson(response, 200, {{"state", "NO_TEMPLATE"}});
            }
        });
    server.Post("/analytics/mp/collect",
                [this](const httplib::Request& request, httplib::Response& response) {
                    const std::string secret = request.get_param_value("api_secret");
                    if (!platform::Crypto::ConstantTimeEquals(platform::AsBytes(secret),
                                                              platform::AsBytes(settings_.analyticsSecret))) {
                        ReplyJson(response, 403, {{"error", "Unknown api_secret"}});
                        return;
                    }
                    Ingest(Telemetry::Kind::Analytics, request, response);
                });
    server.Post("/crash/v1/reports", [this](const httplib::Request& request, httplib::Response& response) {
        Ingest(Telemetry::Kind::Crash, request, response);
    });
    server.Post(R"(/functions/(\w+))", [this](const httplib::Request& request, httplib::Response& response) {
        CallFunction(request, response);
    });
}

void ServiceRoutes::Ingest(Telemetry::Kind kind, const httplib::Request& request,
                           httplib::Response& response) {
    if (const std::optional<std::string> problem = telemetry_.Store(kind, ParsedBody(request))) {
        ReplyJson(response, 400, {{"error", *problem}});
        return;
    }
    response.status = 204;
}

void ServiceRoutes::CallFunction(const httplib::Request& request, httplib::Response& response) {
    const std::string name = request.matches[1].str();
    const std::optional<CloudFunction> function = functions_.Find(name);
    if (!function) {
        ReplyJson(response, 404, {{"error", "Unknown function"}});
        return;
    }
    const std::optional<FormFields> fields = FormFields::Parse(request.body);
    if (!fields) {
        ReplyJson(response, 400, {{"error", "The form is not URL-encoded"}});
        return;
    }
    const TokenCheck check = tokens_.Check(fields->Find(CloudFunctions::kTokenField).value_or(""));
    if (check.status != TokenCheck::Status::Valid) {
        ReplyPermissionDenied(response);
        return;
    }
    DatabaseAccess database(database_, check.holder.uid);
    try {
        const FunctionReply reply = (*function)({check.holder.uid, *fields, database});
        response.status = reply.status;
        response.set_content(reply.body, reply.contentType);
    } catch (const std::exception& error) {
        engine::Log::Error("[Backend]: the function " + name + " failed: " + error.what());
        ReplyJson(response, 500, {{"error", "The function failed"}});
    }
}

}  // namespace backend
