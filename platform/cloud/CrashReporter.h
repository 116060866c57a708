#pragma once
// Crash and error reports with the user id, custom keys and the latest log lines, sent in batches to
// the crash-report service. While collection is off, reports are not kept.

#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "platform/cloud/BatchUploader.h"
#include "platform/cloud/WallClock.h"
#include "platform/http/HttpClient.h"

namespace platform {

struct CrashReporterOptions {
    std::string host;               // the crash-report service: {origin}/crash
    std::size_t keptLogLines = 64;  // the latest log lines that go with each batch
    BatchUploader::Limits limits;
    WallClock clock;  // the reports' time; the system clock by default
};

class CrashReporter {
public:
    CrashReporter(HttpClient& http, CrashReporterOptions options);

    void SetCollectionEnabled(bool enabled);
    void SetUserId(std::string userId);
    void SetCustomKey(const std::string& key, std::string value);
    void Log(std::string line);
    void RecordReport(std::string message, std::string stack = {});
    Task<void> Flush() { return uploader_.Flush(); }

private:
    HttpRequest BatchRequest(const std::vector<nlohmann::json>& reports) const;

    CrashReporterOptions options_;
    mutable std::mutex mutex_;
    bool enabled_ = true;
    std::string userId_;
    std::map<std::string, std::string> customKeys_;
    std::deque<std::string> logs_;
    BatchUploader uploader_;  // last: its sends read the fields above
};

}  // namespace platform
