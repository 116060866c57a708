/*
 * Runs a backend inside the test process and talks to it over loopback through an HTTP client, an
 * event stream read on its own thread, or a raw socket. The fixture's constructor prepares just a
 * temporary folder and the clock; Start has to come before Send and the helpers built on it,
 * because it creates both the backend and the client. Database, Account and the sign-up helpers go
 * through Send, which turns the answer into a Reply. The backend reads its time from an atomic
 * counter the fixture shares with it, so moving that counter moves the server's time at once.
 */
#include "backend/tests/BackendFixture.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

namespace backend {

EventReader::EventReader(const std::string& origin, const std::string& target) : client_(origin) {
    // The timeout limits a single wait for data, not the whole stream: a stream may stay quiet for
    // up to 60 seconds between events.
    client_.set_read_timeout(60);
    // target is captured by copy because the constructor returns while Get is still blocked on
    // this thread.
    thread_ = std::thread([this, target] {
        client_.Get(target, {{"Accept", "text/event-stream"}}, [this](const char* data, std::size_t length) {
            Consume(data, length);
            return true;
        });
    });
}

EventReader::~EventReader() {
    // stop() has to come before join(): it makes the blocked Get return, while joining first would
    // wait for the server or the read timeout.
    client_.stop();
    thread_.join();
}

void EventReader::Consume(const char* data, std::size_t length) {
    std::lock_guard lock(mutex_);
    // A chunk may end in the middle of an event or hold several, so text collects here and the
    // loop takes out just the blocks closed by a blank line.
    buffer_.append(data, length);
    for (std::size_t end = buffer_.find("\n\n"); end != std::string::npos; end = buffer_.find("\n\n")) {
        const std::string block = buffer_.substr(0, end);
        buffer_.erase(0, end + 2);
        // Expects one event line followed by one data line. For "event: put\ndata: {}" newline is
        // 10, so the name is the 3 characters from offset 7 and the payload starts at 10 + 7 = 17.
        const std::size_t newline = block.find('\n');
        const std::string name =
            block.substr(std::string("event: ").size(), newline - std::string("event: ").size());
        const std::string payload = block.substr(newline + std::string("\ndata: ").size());
        // With exceptions turned off, a payload that is not JSON is kept as a discarded value
        // instead of throwing inside the client's callback.
        events_.push_back({{"event", name}, {"data", nlohmann::json::parse(payload, nullptr, false)}});
    }
    arrived_.notify_all();
}

std::vector<nlohmann::json> EventReader::WaitFor(std::size_t count, double seconds) {
    std::unique_lock lock(mutex_);
    // The count is tested before the first sleep too, so earlier events satisfy it. A timeout is
    // no failure here: the caller gets a shorter list and has to check its size.
    arrived_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return events_.size() >= count; });
    return events_;
}

RawConnection::RawConnection(int port) : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failed connect marks the test as failed but does not throw, so the object still exists and
    // its destructor closes the socket.
    if (::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ADD_FAILURE() << "cannot connect to port " << port;
    }
}

RawConnection::~RawConnection() {
    ::close(socket_);
}

bool RawConnection::Send(std::string_view text) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // would end the test process. A partial write counts as failure too.
    return ::send(socket_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

std::string RawConnection::Received(double seconds) {
    std::string received;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        // The remaining time is worked out anew for each round, so a server that sends byte by
        // byte cannot stretch the wait past the deadline. The cast truncates: less than one
        // millisecond left becomes 0 and ends the loop.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd waiting{socket_, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&waiting, 1, static_cast<int>(left.count())) <= 0) {
            return received;
        }
        char chunk[4096];
        const ssize_t count = ::recv(socket_, chunk, sizeof chunk, 0);
        if (count <= 0) {
            return received;
        }
        received.append(chunk, static_cast<std::size_t>(count));
    }
}

// nowMilliseconds_ refers to the atomic that clock_ owns, so clock_ must stay declared before it.
// The random folder name keeps test processes running side by side apart.
BackendFixture::BackendFixture()
    : folder_(std::filesystem::temp_directory_path() /
              ("backend-test-" + platform::Crypto::ToHex(platform::Crypto::RandomBytes(8)))),
      dataFolder_(folder_ / "data"),
      contentFolder_(folder_ / "content"),
      clock_(std::make_shared<std::atomic<std::int64_t>>(SystemMilliseconds())),
      nowMilliseconds_(*clock_) {
    std::filesystem::create_directories(contentFolder_);
}

BackendFixture::~BackendFixture() {
    client_.reset();
    // The backend has to be gone before the folder it works on is deleted.
    backend_.reset();
    std::filesystem::remove_all(folder_);
}

BackendSettings BackendFixture::TestSettings() const {
    BackendSettings settings;
    settings.dataFolder = dataFolder_;
    settings.contentFolder = contentFolder_;
    settings.passwordIterations = 1000;
    return settings;
}

void BackendFixture::Start(BackendSettings settings) {
    client_.reset();
    // The old backend is destroyed before the new one is built, so a restart on the same data
    // folder does not have two of them on it at once.
    backend_.reset();
    backend_ = std::make_unique<Backend>(std::move(settings), [clock = clock_] { return clock->load(); });
    client_ = std::make_unique<httplib::Client>(backend_->Origin());
}

Reply BackendFixture::Send(const std::string& method, const std::string& target, const std::string& body,
                           const std::string& contentType, const httplib::Headers& headers) {
    const char* type = contentType.c_str();
    // GET and DELETE drop body and contentType, and a method name not listed here is sent as POST.
    httplib::Result result = method == "GET"      ? client_->Get(target.c_str(), headers)
                             : method == "PUT"    ? client_->Put(target.c_str(), headers, body, type)
                             : method == "PATCH"  ? client_->Patch(target.c_str(), headers, body, type)
                             : method == "DELETE" ? client_->Delete(target.c_str(), headers)
                                                  : client_->Post(target.c_str(), headers, body, type);
    // Without an HTTP answer the test fails, and the caller gets a Reply with status 0 and a null
    // body.
    if (!result) {
        ADD_FAILURE() << method << " " << target << " failed: " << httplib::to_string(result.error());
        return {};
    }
    return {result->status, nlohmann::json::parse(result->body, nullptr, false), result->headers,
            result->body};
}

Reply BackendFixture::Database(const std::string& method, const std::string& path, const std::string& token,
                               const nlohmann::json& body) {
    // Path "Users/u1" with token "t" gives "/Users/u1.json?auth=t"; an empty token leaves the
    // parameter out, for a request without a user.
    const std::string target = "/" + path + ".json" + (token.empty() ? "" : "?auth=" + token);
    return Send(method, target, body.dump());
}

Reply BackendFixture::Account(const std::string& operation, const nlohmann::json& body) {
    return Send("POST", "/identitytoolkit/v1/accounts:" + operation + "?key=" + backend_->Settings().apiKey,
                body.dump());
}

nlohmann::json BackendFixture::SignUpAnonymous() {
    const Reply reply = Account("signUp", {{"returnSecureToken", true}});
    EXPECT_EQ(reply.status, 200);
    return reply.body;
}

void BackendFixture::SignUpOwnUser() {
    const nlohmann::json user = SignUpAnonymous();
    uid_ = user["localId"];
    token_ = user["idToken"];
    own_ = "Users/" + uid_;
}

std::string BackendFixture::ProviderCredential(const std::string& providerId, const std::string& playerId,
                                               std::int64_t lifetimeSeconds) const {
    // The credential is signed with the running backend's own secret, so Start must have been
    // called. Its expiry counts from the test's clock: AdvanceSeconds ages it, and a negative
    // lifetime makes one that has already expired.
    const std::string& secret = backend_->Settings().providerSecret;
    return platform::SignedToken::Sign({{"iss", providerId},
                                        {"sub", playerId},
                                        {"name", "Player " + playerId},
                                        {"exp", NowSeconds() + lifetimeSeconds}},
                                       platform::AsBytes(secret));
}

}  // namespace backend
