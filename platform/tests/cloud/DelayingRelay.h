#pragma once
// A loopback relay in front of a server, as a slow network would be: it forwards every connection to
// the server's port at once, and passes each piece of the server's answers on `latency` after it
// arrived.

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class DelayingRelay {
public:
    DelayingRelay(int serverPort, std::chrono::milliseconds latency);
    // Cuts every connection and waits for the relay's threads.
    ~DelayingRelay();
    DelayingRelay(const DelayingRelay&) = delete;
    DelayingRelay& operator=(const DelayingRelay&) = delete;

    // "http://127.0.0.1:<port>", where clients reach the server through the relay.
    std::string Origin() const;

private:
    void Accept();
    void Relay(int client);
    // Keeps `socket` for the destructor to cut; false once the relay is going.
    bool Track(int socket);

    int serverPort_;
    std::chrono::milliseconds latency_;
    int listener_ = -1;
    int port_ = 0;

    std::mutex mutex_;
    bool stopping_ = false;
    std::vector<int> sockets_;
    std::vector<std::thread> threads_;
    std::thread acceptor_;
};

}  // namespace platform
