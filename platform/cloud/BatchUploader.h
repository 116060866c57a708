#pragma once
// Sends records to a service in batches: once `batchSize` have gathered, or `delay` after the first
// record of a batch arrived, or when flushed. One batch is in flight at a time, in arrival order; a
// batch that fails goes back to the front and waits for the next send. Past `capacity` records the
// oldest are dropped with a warning, so that a device long offline does not grow without end.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/cloud/Task.h"
#include "platform/http/HttpClient.h"

namespace platform {

class BatchUploader {
public:
    // Builds the request that carries one batch.
    using RequestBuilder = std::function<HttpRequest(const std::vector<nlohmann::json>& batch)>;

    struct Limits {
        std::size_t batchSize = 25;
        std::chrono::milliseconds delay{10000};
        std::size_t capacity = 1000;
    };

    BatchUploader(HttpClient& http, RequestBuilder build, Limits limits);
    ~BatchUploader();
    BatchUploader(const BatchUploader&) = delete;
    BatchUploader& operator=(const BatchUploader&) = delete;

    void Add(nlohmann::json record);
    // Sends everything gathered; ends when all of it has been accepted, or faults with the first
    // failure (the records stay for the next send).
    Task<void> Flush();

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace platform
