#pragma once
// A relay on loopback in front of a server, standing for the network between a device and it: it
// forwards every connection to the server's port, passes each piece of the server's answers on
// `latency` after it arrived (a slow network), and cuts every connection when it goes (a lost one).

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class LoopbackRelay {
public:
    // Listens on `port`, or on a free one when 0.
    LoopbackRelay(int serverPort, std::chrono::milliseconds latency, int port = 0);
    // Cuts every connection and waits for the relay's threads.
    ~LoopbackRelay();
    LoopbackRelay(const LoopbackRelay&) = delete;
    LoopbackRelay& operator=(const LoopbackRelay&) = delete;

    int Port() const { return port_; }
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
