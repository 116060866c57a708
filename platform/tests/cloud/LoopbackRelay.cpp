/*
 * Forwards TCP connections made to a loopback port on to a server's port and holds back the
 * answers. The acceptor thread starts one Relay thread for each client, which connects to the
 * server and runs a Pump for each direction; a Pump reads in its own thread and writes in a second
 * one. The threads share the socket list and the stopping flag with the destructor under one
 * mutex. Shutting the sockets down is what wakes threads blocked on them, so the destructor does
 * that first, then joins, then closes.
 */
#include "LoopbackRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <stdexcept>

namespace platform {
namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A send may take only part of the data, so it repeats with the rest. MSG_NOSIGNAL turns a write
// to a closed connection into a failed call; otherwise SIGPIPE could end the whole test process.
bool SendAll(int socket, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t sent = ::send(socket, data, size, MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

// Copies what `from` sends to `to`, each piece `delay` after it was read, until `from` ends; then ends
// the sending side of `to`.
void Pump(int from, int to, std::chrono::milliseconds delay) {
    struct Piece {
        // Set when the piece is read, so delays overlap and do not add up: with 200 ms, pieces
        // read at 0 and 5 ms are due at 200 and 205 ms.
        std::chrono::steady_clock::time_point due;
        std::string bytes;
    };
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<Piece> pieces;
    bool ended = false;
    std::thread writer([&] {
        for (;;) {
            Piece piece;
            {
                std::unique_lock lock(mutex);
                arrived.wait(lock, [&] { return ended || !pieces.empty(); });
                // Pieces still queued when the reader ends are sent first; the writer stops only
                // once the queue is empty.
                if (pieces.empty()) {
                    break;
                }
                piece = std::move(pieces.front());
                pieces.pop_front();
            }
            // Sleeps without the lock, so that the reader can go on queuing pieces meanwhile.
            std::this_thread::sleep_until(piece.due);
            if (!SendAll(to, piece.bytes.data(), piece.bytes.size())) {
                break;
            }
        }
        ::shutdown(to, SHUT_WR);
    });
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::recv(from, buffer, sizeof buffer, 0);
        if (got <= 0) {
            break;
        }
        std::lock_guard lock(mutex);
        pieces.push_back(
            {std::chrono::steady_clock::now() + delay, std::string(buffer, static_cast<std::size_t>(got))});
        arrived.notify_one();
    }
    {
        std::lock_guard lock(mutex);
        // Set under the lock, or the writer could miss it between checking its condition and going
        // to sleep, and then wait forever.
        ended = true;
    }
    arrived.notify_one();
    // The writer uses this function's locals by reference, so it must end before they go.
    writer.join();
}

// Turns off the gathering of small writes, which could add a delay beyond the chosen latency.
void SendAtOnce(int socket) {
    const int on = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

}  // namespace

LoopbackRelay::LoopbackRelay(int serverPort, std::chrono::milliseconds latency, int port)
    : serverPort_(serverPort), latency_(latency), listener_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address = Loopback(port);
    socklen_t length = sizeof address;
    // A relay made again on the port of one just gone finds it held by that one's closed connections.
    const int reuse = 1;
    if (listener_ < 0 || ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) != 0 ||
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("the relay cannot listen on loopback");
    }
    // getsockname has put the bound address into `address`, so this is the real port even when 0
    // was asked for.
    port_ = ntohs(address.sin_port);
    // Comes after the steps that can throw, so a failed constructor leaves no thread running.
    acceptor_ = std::thread([this] { Accept(); });
}

LoopbackRelay::~LoopbackRelay() {
    {
        // Setting the flag and cutting the sockets under one lock leaves no gap: a socket is
        // either in the list and cut here, or meets the flag in Accept or Track.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (const int socket : sockets_) {
            ::shutdown(socket, SHUT_RDWR);
        }
    }
    ::shutdown(listener_, SHUT_RDWR);  // wakes the acceptor
    // Only the acceptor adds to `threads_`, so once it has ended the list can be walked without
    // the lock.
    acceptor_.join();
    for (std::thread& thread : threads_) {
        thread.join();
    }
    // Closed only after the joins, since the system may give a closed descriptor's number to
    // another socket while a thread still uses the old one.
    for (const int socket : sockets_) {
        ::close(socket);
    }
    ::close(listener_);
}

std::string LoopbackRelay::Origin() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void LoopbackRelay::Accept() {
    for (;;) {
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) {
            return;
        }
        std::lock_guard lock(mutex_);
        if (stopping_) {
            ::close(client);
            return;
        }
        sockets_.push_back(client);
        threads_.emplace_back([this, client] { Relay(client); });
    }
}

bool LoopbackRelay::Track(int socket) {
    std::lock_guard lock(mutex_);
    if (stopping_) {
        return false;
    }
    sockets_.push_back(socket);
    return true;
}

void LoopbackRelay::Relay(int client) {
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = Loopback(serverPort_);
    if (server < 0 || !Track(server)) {
        // An untracked server socket is closed here because the destructor does not know it. The
        // client is already in `sockets_`, so it is only shut down and the destructor closes it.
        if (server >= 0) {
            ::close(server);
        }
        ::shutdown(client, SHUT_RDWR);
        return;
    }
    if (::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::shutdown(client, SHUT_RDWR);
        return;
    }
    SendAtOnce(client);
    SendAtOnce(server);
    // Requests pass without delay in a thread of their own, so only the answers carry the latency.
    // Both directions must run at once, since either side may send at any time.
    std::thread requests([client, server] { Pump(client, server, std::chrono::milliseconds(0)); });
    Pump(server, client, latency_);
    requests.join();
}

}  // namespace platform
