/*
 * Collects error reports and hands them to a BatchUploader, which calls back into BatchRequest to
 * turn a batch into one HTTP request. The user id, custom keys and log lines are shared state
 * under mutex_. They are read when the batch is built, so reports travel with the context of that
 * moment rather than that of their recording.
 */
#include "platform/cloud/CrashReporter.h"

#include <chrono>

#include "platform/cloud/JsonText.h"

namespace platform {

CrashReporter::CrashReporter(HttpClient& http, CrashReporterOptions options)
    : options_(std::move(options)),
      uploader_(
          http, [this](const std::vector<nlohmann::json>& reports) { return BatchRequest(reports); },
          options_.limits) {
    if (!options_.clock) {
        options_.clock = SystemMilliseconds;
    }
}

void CrashReporter::SetCollectionEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    enabled_ = enabled;
}

void CrashReporter::SetUserId(std::string userId) {
    std::lock_guard lock(mutex_);
    userId_ = std::move(userId);
}

void CrashReporter::SetCustomKey(const std::string& key, std::string value) {
    std::lock_guard lock(mutex_);
    customKeys_[key] = std::move(value);
}

void CrashReporter::Log(std::string line) {
    std::lock_guard lock(mutex_);
    logs_.push_back(std::move(line));
    // The oldest lines go first: with a limit of 64, the 65th line pushes out the first, and a
    // limit of 0 keeps none.
    while (logs_.size() > options_.keptLogLines) {
        logs_.pop_front();
    }
}

void CrashReporter::RecordReport(std::string message, std::string stack) {
    {
        // The lock ends before Add: BatchRequest takes the same non-recursive mutex, so a batch
        // built inside Add would otherwise deadlock.
        std::lock_guard lock(mutex_);
        if (!enabled_) {
            return;
        }
    }
    nlohmann::json report = {{"message", std::move(message)}, {"time", options_.clock()}};
    if (!stack.empty()) {
        report["stack"] = std::move(stack);
    }
    uploader_.Add(std::move(report));
}

HttpRequest CrashReporter::BatchRequest(const std::vector<nlohmann::json>& reports) const {
    nlohmann::json body;
    {
        std::lock_guard lock(mutex_);
        body = {{"custom_keys", customKeys_}, {"logs", logs_}, {"reports", reports}};
        if (!userId_.empty()) {
            body["user_id"] = userId_;
        }
    }
    return HttpRequest::Json(HttpMethod::Post, options_.host + "/v1/reports", LossyJsonText(body),
                             std::chrono::seconds(30));
}

}  // namespace platform
