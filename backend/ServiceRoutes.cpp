/*
 * Registers four POST routes and answers them. Configuration entries come from the content object,
 * analytics and crash batches go through Ingest into the telemetry store, and a function call goes
 * through CallFunction, which resolves the name, parses the form and checks the token before the
 * function runs with the caller's uid. Mount's lambdas keep `this`, so the object has to stay
 * alive and in place for as long as the router can call them.
 */
#include "backend/ServiceRoutes.h"

#include "backend/JsonBody.h"
#include "engine/core/Log.h"
#include "platform/crypto/Crypto.h"

namespace backend {

void ServiceRoutes::Mount(Router& router) {
    // Body limits are read once here and copied into the routes; the project id and the secret are
    // read from the settings on each request.
    const auto serviceLimit = static_cast<std::size_t>(settings_.serviceBodyBytes);
    router.Add("POST", "/remoteconfig/v1/projects/*/namespaces/firebase:fetch", serviceLimit,
               [this](const HttpRequest& request) -> Answer {
                   if (request.capture != settings_.projectId) {
                       return HttpResponse::Error(404, "Unknown project");
                   }
                   if (const std::optional<nlohmann::json>& entries = content_.RemoteConfigEntries()) {
                       return HttpResponse::Json(200, {{"entries", *entries}, {"state", "UPDATE"}});
                   }
                   return HttpResponse::Json(200, {{"state", "NO_TEMPLATE"}});
               });
    router.Add("POST", "/analytics/mp/collect", serviceLimit, [this](const HttpRequest& request) -> Answer {
        const std::string secret = request.Param("api_secret");
        // Used in place of ==, whose running time can depend on where the texts first differ.
        if (!platform::Crypto::ConstantTimeEquals(platform::AsBytes(secret),
                                                  platform::AsBytes(settings_.analyticsSecret))) {
            return HttpResponse::Error(403, "Unknown api_secret");
        }
        return Ingest(Telemetry::Kind::Analytics, request);
    });
    router.Add("POST", "/crash/v1/reports", serviceLimit, [this](const HttpRequest& request) -> Answer {
        return Ingest(Telemetry::Kind::Crash, request);
    });
    router.Add("POST", "/functions/*", static_cast<std::size_t>(settings_.functionBodyBytes),
               [this](const HttpRequest& request) -> Answer { return CallFunction(request); });
}

HttpResponse ServiceRoutes::Ingest(Telemetry::Kind kind, const HttpRequest& request) {
    const JsonBody body = JsonBody::OfRequest(request, settings_.maxJsonDepth);
    // Excess depth is the one problem answered here; anything else goes on to Store, whose shape
    // check refuses a value that is not an object.
    if (body.problem == JsonBody::Problem::TooDeep) {
        return HttpResponse::Error(400, body.ProblemText(settings_.maxJsonDepth));
    }
    if (const std::optional<std::string> problem = telemetry_.Store(kind, body.value)) {
        return HttpResponse::Error(400, *problem);
    }
    return {204, "", "", {}};
}

HttpResponse ServiceRoutes::CallFunction(const HttpRequest& request) {
    const std::string& name = request.capture;
    const std::optional<CloudFunction> function = functions_.Find(name);
    if (!function) {
        return HttpResponse::Error(404, "Unknown function");
    }
    const std::optional<FormFields> fields = FormFields::Parse(request.body);
    if (!fields) {
        return HttpResponse::Error(400, "The form is not URL-encoded");
    }
    const TokenCheck check = tokens_.Check(fields->Find(CloudFunctions::kTokenField).value_or(""));
    if (check.status != TokenCheck::Status::Valid) {
        return HttpResponse::Error(401, "Permission denied");
    }
    // The uid comes from the checked token, not from the form fields.
    DatabaseAccess database(database_, check.holder.uid);
    try {
        const FunctionReply reply = (*function)({check.holder.uid, *fields, database, clock_()});
        return {reply.status, reply.contentType, reply.body, {}};
    } catch (const std::exception& error) {
        // The exception's text goes to the log; the client gets a fixed message.
        engine::Log::Error("[Backend]: the function " + name + " failed: " + error.what());
        return HttpResponse::Error(500, "The function failed");
    }
}

}  // namespace backend
