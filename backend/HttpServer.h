#pragma once
// The local backend's HTTP/1.1 server, on Boost.Beast over Boost.Asio. A few I/O threads read and
// write every connection asynchronously, so an open listener stream or a slow client holds no thread
// and a client that leaves is noticed at once. Handlers run on a pool of worker threads, password
// hashing on a pool of its own. The limits of the settings are enforced here; each refusal is a JSON
// error and one log line.

#include <memory>
#include <string>

#include "backend/BackendSettings.h"
#include "backend/Router.h"

namespace backend {

struct ServerCore;

class HttpServer {
public:
    // Serves `router`'s routes until destroyed; both must outlive it. Throws BackendError when the
    // address cannot be bound. Port 0 takes a free one.
    HttpServer(const Router& router, const BackendSettings& settings);
    // Stops accepting, drops the handlers' queued work, closes every connection and joins the threads.
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    int Port() const;

private:
    std::unique_ptr<ServerCore> core_;
};

}  // namespace backend
