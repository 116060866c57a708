/*
 * Finds request headers, builds JSON responses and writes the log line for refusals.
 */
#include "backend/HttpMessage.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "platform/cloud/JsonText.h"

namespace backend {

std::string HttpRequest::Header(std::string_view name) const {
    const auto sameName = [name](const std::pair<std::string, std::string>& header) {
        // Only the name asked for is lowered, so stored names must already be in lower case. The
        // four-iterator form of std::equal also compares lengths, so "accept" does not match
        // "accept-language".
        return std::equal(name.begin(), name.end(), header.first.begin(), header.first.end(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    };
    const auto found = std::find_if(headers.begin(), headers.end(), sameName);
    return found == headers.end() ? std::string() : found->second;
}

HttpResponse HttpResponse::Json(int status, const nlohmann::json& body) {
    return {status, "application/json", platform::LossyJsonText(body), {}};
}

void LogRefusal(std::string_view what, std::string_view client, std::string_view why) {
    engine::Log::Warning("[Backend]: refused " + std::string(what) + " from " + std::string(client) + ": " +
                         std::string(why));
}

}  // namespace backend
