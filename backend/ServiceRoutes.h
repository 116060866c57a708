/*
 * Ties the routes to the objects they work on: the caller builds the settings, stores and token
 * checker, passes them in and then calls Mount. After that, requests reach the private methods
 * through the mounted handlers.
 */
#pragma once
// The smaller services: the remote-configuration fetch, analytics and crash ingest, and the
// cloud-function router.

#include "backend/BackendContent.h"
#include "backend/BackendSettings.h"
#include "backend/CloudFunctions.h"
#include "backend/IdTokens.h"
#include "backend/Router.h"
#include "backend/Telemetry.h"
#include "backend/WallClock.h"

namespace backend {

// Borrows everything but the clock, so the referenced objects must outlive it.
class ServiceRoutes {
public:
    ServiceRoutes(const BackendSettings& settings, const BackendContent& content, Telemetry& telemetry,
                  CloudFunctions& functions, Database& database, const IdTokens& tokens, WallClock clock)
        : settings_(settings),
          content_(content),
          telemetry_(telemetry),
          functions_(functions),
          database_(database),
          tokens_(tokens),
          clock_(std::move(clock)) {}
    void Mount(Router& router);

private:
    // Answers 204 with no body once the batch is stored, or 400 with the reason.
    HttpResponse Ingest(Telemetry::Kind kind, const HttpRequest& request);
    HttpResponse CallFunction(const HttpRequest& request);

    const BackendSettings& settings_;
    const BackendContent& content_;
    Telemetry& telemetry_;
    CloudFunctions& functions_;
    Database& database_;
    const IdTokens& tokens_;
    WallClock clock_;  // the functions' time
};

}  // namespace backend
