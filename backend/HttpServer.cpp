/*
 * Accepts client connections, reads HTTP requests under size and time limits and hands them to the
 * router's handlers. HttpServer owns a ServerCore, whose acceptor makes a Session for each
 * connection. A Session reads the head, finds the route, reads the body and posts the handler to
 * the worker pool; Deliver brings the answer back to the session's strand, where it is sent,
 * passed on to the password pool or opened as an event stream. Pending operations hold shared
 * pointers that keep their session alive, and one Tally counts connections and streams for all of
 * them.
 */
#include "backend/HttpServer.h"

#include <array>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "backend/BackendError.h"
#include "engine/core/Log.h"

namespace backend {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// Large enough for a database path 32 keys of 768 bytes deep with its token.
constexpr std::size_t kHeadBytes = 64 * 1024;
// How often an open stream is polled when nothing woke it.
constexpr auto kStreamPollInterval = std::chrono::seconds(1);
// How long input is still read and dropped after a refusal, so that the client reads the refusal
// before the connection closes.
constexpr auto kLingerTime = std::chrono::seconds(1);
constexpr auto kAcceptRetry = std::chrono::milliseconds(50);

Clock::duration Seconds(double seconds) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// std::to_string gives six decimals: 2.5 comes as "2.500000" and is cut to "2.5", while 10 comes
// as "10.000000", is cut to "10." and then loses the point. The point stops the erasing, so the
// zero of 10 itself stays.
std::string SecondsText(double seconds) {
    std::string text = std::to_string(seconds);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        // std::tolower is undefined for a negative char, hence the step through unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

// Open connections in all and by client address, and open streams.
class Tally {
public:
    explicit Tally(const BackendSettings& settings) : settings_(settings) {}

    // Why a new connection from `client` is refused; empty when it is admitted.
    std::optional<std::string> Admit(const std::string& client) {
        std::lock_guard lock(mutex_);
        // The total is checked before the client's entry is made, so a connection refused here
        // leaves nothing in the map. The counts rise only on admission, and only then may Leave be
        // called.
        if (connections_ >= settings_.maxConnections) {
            return "too many open connections (at most " + std::to_string(settings_.maxConnections) + ")";
        }
        const auto mine = byClient_.try_emplace(client, 0).first;
        if (mine->second >= settings_.maxConnectionsPerClient) {
            return "too many open connections from one address (at most " +
                   std::to_string(settings_.maxConnectionsPerClient) + ")";
        }
        ++mine->second;
        ++connections_;
        return std::nullopt;
    }
    // Undoes one successful Admit. An address is dropped when its count reaches zero, so the map
    // holds the clients now connected and not all that ever came.
    void Leave(const std::string& client) {
        std::lock_guard lock(mutex_);
        --connections_;
        if (const auto mine = byClient_.find(client); mine != byClient_.end() && --mine->second == 0) {
            byClient_.erase(mine);
        }
    }
    // Takes a stream slot if one is free; a true result must be matched by one CloseStream.
    bool OpenStream() {
        std::lock_guard lock(mutex_);
        if (streams_ >= settings_.maxStreams) {
            return false;
        }
        ++streams_;
        return true;
    }
    void CloseStream() {
        std::lock_guard lock(mutex_);
        --streams_;
    }

private:
    const BackendSettings& settings_;
    // Sessions run on several I/O threads and may be destroyed on a pool thread, so the counts are
    // read and changed under this lock.
    std::mutex mutex_;
    int connections_ = 0;
    int streams_ = 0;
    std::map<std::string, int> byClient_;
};

}  // namespace

// State shared by the connections. The router and the settings are held by reference and must
// outlive the server.
struct ServerCore {
    ServerCore(const Router& givenRouter, const BackendSettings& givenSettings)
        : router(givenRouter),
          settings(givenSettings),
          tally(givenSettings),
          acceptor(io),
          acceptRetry(io),
          working(asio::make_work_guard(io)),
          workers(static_cast<std::size_t>(givenSettings.workerThreads)),
          passwords(static_cast<std::size_t>(givenSettings.passwordThreads)) {}

    void Listen();
    void Accept();
    void Stop();

    const Router& router;
    const BackendSettings& settings;
    // Declared before the I/O context and so destroyed after it: handlers left there hold
    // sessions, and an admitted session calls Leave as it is destroyed.
    Tally tally;
    // Connections live on the I/O context, so the pools below, whose queued work holds connections, go
    // before it.
    asio::io_context io;
    tcp::acceptor acceptor;
    asio::steady_timer acceptRetry;
    // Keeps io.run() from returning while there is nothing to do, until Stop lets go of it.
    asio::executor_work_guard<asio::io_context::executor_type> working;
    asio::thread_pool workers;
    asio::thread_pool passwords;
    std::vector<std::thread> ioThreads;
    int port = 0;
};

namespace {

// One client connection: requests one after another, each answered before the next is read, or one
// event stream until either side ends it. Everything but the handlers runs on the connection's strand.
class Session : public std::enable_shared_from_this<Session> {
public:
    // Both timers take over the socket's executor, a strand of its own, so their handlers never
    // run beside a read or write handler of the same connection.
    Session(tcp::socket socket, ServerCore& core, std::string client, bool admitted)
        : stream_(std::move(socket)),
          core_(core),
          client_(std::move(client)),
          admitted_(admitted),
          deadline_(stream_.get_executor()),
          pollTimer_(stream_.get_executor()) {}
    // The place is given back when the last pending handler lets go of the session, not in Close.
    // A refused connection took no place and returns none.
    ~Session() {
        if (admitted_) {
            core_.tally.Leave(client_);
        }
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Separate from the constructor because shared_from_this needs the shared pointer that
    // make_shared returns.
    void Start(const std::optional<std::string>& refusal) {
        if (refusal) {
            Refuse(503, "a connection", *refusal);
        } else {
            ReadHead();
        }
    }

private:
    void ReadHead() {
        // A parser serves one message, so each request gets a new one. buffer_ stays as it is,
        // since it may already hold the start of the next request.
        parser_.emplace();
        parser_->header_limit(kHeadBytes);
        // The route's limit is set once the head names the route; the parser's own would refuse first.
        parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
        Arm(core_.settings.headSeconds);
        http::async_read_header(
            stream_, buffer_, *parser_,
            [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnHead(error); });
    }

    // The time allowed for the read now starting. Its end cancels the read rather than closing the
    // connection, so that the client still gets the refusal.
    void Arm(double seconds) {
        // Lifts the write deadline that Send left on the stream; once past, it would make the next
        // read fail and close the connection.
        stream_.expires_never();
        timedOut_ = false;
        deadline_.expires_after(Seconds(seconds));
        deadline_.async_wait([self = shared_from_this()](beast::error_code error) {
            // An error means the timer was cancelled or set anew, so there is no read to stop.
            if (!error) {
                self->timedOut_ = true;
                beast::error_code ignored;
                self->stream_.socket().cancel(ignored);
            }
        });
    }

    void OnHead(beast::error_code error) {
        deadline_.cancel();
        // A read cut off by the timer ends with a plain cancellation error, so timedOut_ is asked
        // before the error is taken for bad HTTP. If no byte came, neither this case nor the 400
        // applies and the connection closes unanswered. The log says "a request" because request_
        // may still hold the previous one.
        if (error && timedOut_ && parser_->got_some()) {
            Refuse(408, "a request",
                   "the request head took longer than " + SecondsText(core_.settings.headSeconds) + " s");
            return;
        }
        if (error == http::error::header_limit) {
            Refuse(431, "a request",
                   "the request head is larger than " + std::to_string(kHeadBytes) + " bytes");
            return;
        }
        if (error && parser_->got_some() && error != http::error::end_of_stream) {
            Refuse(400, "a request", "the request is not well-formed HTTP");
            return;
        }
        if (error) {
            Close();  // the client left, or stayed idle past the time allowed
            return;
        }
        const http::request<http::string_body>& head = parser_->get();
        const std::string_view target = head.target();
        const std::size_t question = target.find('?');
        // Without a "?" find gives npos, and substr(0, npos) is the whole target. A "+" stays a
        // plus in the path and becomes a space only in the parameters.
        const std::optional<std::string> path = PercentDecoded(target.substr(0, question), false);
        const std::optional<FormFields> params = FormFields::Parse(
            question == std::string_view::npos ? std::string_view() : target.substr(question + 1));
        version_ = head.version();
        // On a connection kept open the last request's headers would otherwise stay, as OnBody
        // only appends to them.
        request_ = {};
        request_.method = std::string(head.method_string());
        request_.client = client_;
        if (!path || !params) {
            // Only the part before "?" is logged, as the query may carry a token.
            Refuse(400, request_.method + " " + std::string(target.substr(0, question)),
                   "the request target has a malformed escape");
            return;
        }
        request_.path = *path;
        request_.params = *params;
        const std::optional<Router::Match> match = core_.router.Find(request_.method, request_.path);
        if (!match) {
            // The bytes of an unread body would be taken for the next request's head, so the
            // connection stays open only if the message ended with its head.
            Send(HttpResponse::Error(404, "Not found"), parser_->is_done() && head.keep_alive());
            return;
        }
        route_ = match->route;
        request_.capture = match->capture;
        const std::size_t limit = route_->bodyLimit;
        // A declared length is refused here, before the client is told to go on. A chunked body
        // declares none; the limit set below stops it during the read, and OnBody answers.
        if (parser_->content_length() && *parser_->content_length() > limit) {
            RefuseBodySize();
            return;
        }
        parser_->body_limit(limit);
        // True for a request without a body, such as a plain GET.
        if (parser_->is_done()) {
            OnBody({});
            return;
        }
        // A client that sends this header may hold its body back until the interim reply arrives,
        // so a read without that reply could wait until the body's time runs out.
        if (Lower(head[http::field::expect]) == "100-continue") {
            continueReply_.emplace(http::status::continue_, head.version());
            http::async_write(stream_, *continueReply_,
                              [self = shared_from_this()](beast::error_code written, std::size_t) {
                                  written ? self->Close() : self->ReadBody();
                              });
            return;
        }
        ReadBody();
    }

    void ReadBody() {
        // The body's time starts here, whatever the head used up.
        Arm(core_.settings.bodySeconds);
        http::async_read(
            stream_, buffer_, *parser_,
            [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnBody(error); });
    }

    void OnBody(beast::error_code error) {
        deadline_.cancel();
        if (error && timedOut_) {
            Refuse(408, Described(),
                   "the body took longer than " + SecondsText(core_.settings.bodySeconds) + " s");
            return;
        }
        if (error == http::error::body_limit) {
            RefuseBodySize();
            return;
        }
        // Errors other than time and size get no answer; the connection just closes.
        if (error) {
            Close();
            return;
        }
        http::request<http::string_body> message = parser_->release();
        // Kept for Deliver, which runs when this message is long gone.
        keepAlive_ = message.keep_alive();
        version_ = message.version();
        for (const auto& field : message) {
            // HttpRequest::Header expects the stored names in lower case. A repeated header stays
            // as separate entries.
            request_.headers.emplace_back(Lower(field.name_string()), std::string(field.value()));
        }
        request_.body = std::move(message.body());
        // Handlers may block, so they run on the pool and leave the I/O threads to other
        // connections. No read is pending meanwhile, so request_ belongs to the worker until
        // Deliver posts back.
        asio::post(core_.workers, [self = shared_from_this()] { self->Deliver(self->Answered()); });
    }

    // Runs on a worker thread, while the connection waits for the answer and touches nothing.
    Answer Answered() {
        return Guarded([this] { return route_->handler(request_); });
    }

    // Wraps handlers and password work alike, and turns an exception into a 500; one that escaped
    // on a pool thread would end the process.
    template <class Work>
    Answer Guarded(const Work& work) {
        try {
            return work();
        } catch (const std::exception& error) {
            // The path only: queries carry tokens and keys.
            engine::Log::Error("[Backend]: " + Described() + " failed: " + error.what());
        } catch (...) {
            engine::Log::Error("[Backend]: " + Described() + " failed");
        }
        return HttpResponse::Error(500, "Internal error");
    }

    // Takes an answer from any thread back to the connection.
    void Deliver(Answer answer) {
        asio::post(stream_.get_executor(), [self = shared_from_this(), answer = std::move(answer)]() mutable {
            if (HttpResponse* response = std::get_if<HttpResponse>(&answer)) {
                self->Send(std::move(*response), self->keepAlive_);
            } else if (PasswordWork* work = std::get_if<PasswordWork>(&answer)) {
                // Password work has its own pool, so it holds up no ordinary worker. Its result
                // comes through Deliver again and is handled like any other answer.
                asio::post(self->core_.passwords, [self, work = std::move(*work)] {
                    self->Deliver(self->Guarded([&work]() -> Answer { return work(); }));
                });
            } else {
                self->StartStream(std::move(std::get<std::shared_ptr<EventStream>>(answer)));
            }
        });
    }

    void Send(HttpResponse response, bool keepOpen) {
        // A member, because the write refers to the reply until its handler runs.
        reply_.emplace(static_cast<http::status>(response.status), version_);
        if (!response.contentType.empty()) {
            reply_->set(http::field::content_type, response.contentType);
        }
        for (const auto& [name, value] : response.headers) {
            // set replaces a header of the same name, so the last of two wins.
            reply_->set(name, value);
        }
        reply_->body() = std::move(response.body);
        reply_->keep_alive(keepOpen);
        // Derives Content-Length from the body, so the body must be in place first. It throws for
        // a 204 with a body.
        reply_->prepare_payload();
        // A client that does not take its answer in this time is cut off: the write ends with an
        // error and the handler closes.
        stream_.expires_after(Seconds(core_.settings.bodySeconds));
        http::async_write(stream_, *reply_,
                          [self = shared_from_this(), keepOpen](beast::error_code error, std::size_t) {
                              if (error) {
                                  self->Close();
                              } else if (keepOpen) {
                                  self->ReadHead();
                              } else {
                                  self->Linger();
                              }
                          });
    }

    std::string Described() const { return request_.method + " " + request_.path; }

    void RefuseBodySize() {
        Refuse(413, Described(),
               "the body is larger than this route's " + std::to_string(route_->bodyLimit) + " bytes");
    }

    // One log line, a JSON answer, and the connection closes.
    void Refuse(int status, const std::string& what, const std::string& why) {
        LogRefusal(what, client_, why);
        // Input may be left unread, so the connection is not kept for another request, and Send
        // goes on to Linger.
        Send(HttpResponse::Error(status, "Refused: " + why), false);
    }

    // Stops sending and drops what the client still sends for a moment, then closes.
    void Linger() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        // One deadline for all the reads of Drain: a client that keeps sending does not extend it,
        // and the timeout reaches Drain as an error that closes.
        stream_.expires_after(kLingerTime);
        Drain();
    }

    void Drain() {
        stream_.async_read_some(asio::buffer(scratch_),
                                [self = shared_from_this()](beast::error_code error, std::size_t) {
                                    error ? self->Close() : self->Drain();
                                });
    }

    void StartStream(std::shared_ptr<EventStream> events) {
        if (!core_.tally.OpenStream()) {
            Refuse(503, Described(),
                   "too many open streams (at most " + std::to_string(core_.settings.maxStreams) + ")");
            return;
        }
        // Set as soon as the slot is taken, since Close gives the slot back only when it sees
        // this.
        streaming_ = true;
        events_ = std::move(events);
        streamHead_.emplace(http::status::ok, version_);
        streamHead_->set(http::field::content_type, "text/event-stream");
        streamHead_->set(http::field::cache_control, "no-cache");
        // The length is not known in advance, so each text goes out as a chunk and the connection
        // ends with the stream.
        streamHead_->chunked(true);
        streamHead_->keep_alive(false);
        streamWriter_.emplace(*streamHead_);
        stream_.expires_after(Seconds(core_.settings.bodySeconds));
        http::async_write_header(
            stream_, *streamWriter_, [self = shared_from_this()](beast::error_code error, std::size_t) {
                if (error) {
                    self->Close();
                    return;
                }
                // A stream may be quiet for long, so the deadline of the header's write must not
                // run on.
                self->stream_.expires_never();
                self->WatchForClose();
                // The wake holds the session weakly, so a listener that keeps it does not keep a
                // dead connection alive. Posting to the strand lets any thread call it.
                self->events_->Start(
                    [weak = self->weak_from_this(), executor = self->stream_.get_executor()] {
                        asio::post(executor, [weak] {
                            if (const std::shared_ptr<Session> session = weak.lock()) {
                                session->Pump();
                            }
                        });
                    });
                self->SchedulePoll();
                // Sends what is already there without waiting for a wake or the first poll.
                self->Pump();
            });
    }

    // A client of a stream sends nothing more; the read ends when it leaves.
    void WatchForClose() {
        // Without a pending read, a client's leaving would show only at the next write. Input that
        // does come is dropped.
        stream_.async_read_some(asio::buffer(scratch_),
                                [self = shared_from_this()](beast::error_code error, std::size_t) {
                                    error ? self->Close() : self->WatchForClose();
                                });
    }

    void SchedulePoll() {
        pollTimer_.expires_after(kStreamPollInterval);
        pollTimer_.async_wait([self = shared_from_this()](beast::error_code error) {
            // Close cancels the timer, but an expiry already queued still arrives without an
            // error, so closed_ is asked too.
            if (!error && !self->closed_) {
                self->Pump();
                self->SchedulePoll();
            }
        });
    }

    // Wakes, the poll timer and finished writes all lead here, on the strand, and Poll is called
    // nowhere else, so it never runs twice at once. Writes must not overlap, so a call during a
    // write only leaves a mark: three wakes during one write lead to a single further Poll when it
    // ends.
    void Pump() {
        if (closed_ || !events_ || streamEnded_) {
            return;
        }
        if (writing_) {
            pumpAgain_ = true;
            return;
        }
        StreamOutput output = events_->Poll();
        // Noted before the text is sent: no further Poll follows, and the write's handler ends the
        // stream after this last text.
        streamEnded_ = output.ended;
        if (output.text.empty()) {
            if (streamEnded_) {
                EndStream();
            }
            return;
        }
        // make_chunk only refers to the text, so it stays in a member until the write's handler
        // has run.
        sending_ = std::move(output.text);
        writing_ = true;
        // The close watch's read is pending, so this times the write alone.
        stream_.expires_after(Seconds(core_.settings.bodySeconds));
        asio::async_write(stream_, http::make_chunk(asio::buffer(sending_)),
                          [self = shared_from_this()](beast::error_code error, std::size_t) {
                              self->writing_ = false;
                              if (error) {
                                  self->Close();
                              } else if (self->streamEnded_) {
                                  self->EndStream();
                              } else if (std::exchange(self->pumpAgain_, false)) {
                                  // The mark was cleared as it was read, so wakes during the next
                                  // write count anew.
                                  self->Pump();
                              }
                          });
    }

    void EndStream() {
        writing_ = true;
        // The empty last chunk tells the client that the stream is complete and not broken off.
        // The connection closes whether or not it could be written.
        asio::async_write(stream_, http::make_chunk_last(),
                          [self = shared_from_this()](beast::error_code, std::size_t) { self->Close(); });
    }

    void Close() {
        // Several pending operations may each fail and call this; the guard gives the stream's
        // slot back only once.
        if (closed_) {
            return;
        }
        closed_ = true;
        // Cancelled waits run their handlers and drop the shared pointers they hold, which lets
        // the session be destroyed.
        deadline_.cancel();
        pollTimer_.cancel();
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.close();
        events_.reset();
        if (streaming_) {
            core_.tally.CloseStream();
        }
    }

    beast::tcp_stream stream_;
    ServerCore& core_;
    const std::string client_;
    const bool admitted_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::optional<http::response<http::empty_body>> continueReply_;
    std::optional<http::response<http::string_body>> reply_;
    HttpRequest request_;
    // Null until OnHead finds a route; RefuseBodySize and Answered run only after that.
    const Router::Route* route_ = nullptr;
    // HTTP/1.1 as Beast writes it, used for a refusal sent before any head was read.
    unsigned version_ = 11;
    bool keepAlive_ = false;
    bool closed_ = false;
    asio::steady_timer deadline_;
    bool timedOut_ = false;
    std::array<char, 1024> scratch_{};

    // An open stream.
    bool streaming_ = false;
    std::shared_ptr<EventStream> events_;
    std::optional<http::response<http::empty_body>> streamHead_;
    // Refers to streamHead_, so both must last until the header is written.
    std::optional<http::response_serializer<http::empty_body>> streamWriter_;
    asio::steady_timer pollTimer_;
    std::string sending_;
    bool writing_ = false;
    bool pumpAgain_ = false;
    bool streamEnded_ = false;
};

}  // namespace

void ServerCore::Listen() {
    beast::error_code error;
    const asio::ip::address address = asio::ip::make_address(settings.host, error);
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(settings.port));
    // Each step runs only if those before it succeeded, so the error thrown is that of the first
    // failure, a malformed address included.
    if (!error) {
        acceptor.open(endpoint.protocol(), error);
    }
    if (!error) {
        acceptor.set_option(asio::socket_base::reuse_address(true), error);
    }
    if (!error) {
        acceptor.bind(endpoint, error);
    }
    if (!error) {
        acceptor.listen(asio::socket_base::max_listen_connections, error);
    }
    if (error) {
        throw BackendError("cannot serve on " + settings.host + ":" + std::to_string(settings.port) + ": " +
                           error.message());
    }
    // Read back from the socket, so that a configured port 0 yields the port the system chose.
    port = acceptor.local_endpoint().port();
}

void ServerCore::Accept() {
    // The strand made here becomes the socket's executor and keeps one connection's handlers in
    // order across the I/O threads.
    acceptor.async_accept(asio::make_strand(io), [this](beast::error_code error, tcp::socket socket) {
        if (error == asio::error::operation_aborted) {
            return;
        }
        if (error) {
            // Out of descriptors, most likely: wait a moment rather than spin.
            engine::Log::Warning("[Backend]: cannot accept a connection: " + error.message());
            acceptRetry.expires_after(kAcceptRetry);
            acceptRetry.async_wait([this](beast::error_code waited) {
                if (!waited) {
                    Accept();
                }
            });
            return;
        }
        beast::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        const tcp::endpoint peer = socket.remote_endpoint(ignored);
        // The peer may have left already; such connections share one entry in the tally.
        std::string client = ignored ? std::string("an unknown address") : peer.address().to_string();
        const std::optional<std::string> refusal = tally.Admit(client);
        // A refused connection gets a session too, so that its client can read a 503 instead of a
        // bare close.
        std::make_shared<Session>(std::move(socket), *this, std::move(client), !refusal)->Start(refusal);
        Accept();
    });
}

void ServerCore::Stop() {
    // The pools go first: work already running finishes, queued work is dropped, and after the
    // joins no route handler runs any more.
    workers.stop();
    passwords.stop();
    workers.join();
    passwords.join();
    working.reset();
    // Open connections and streams are not waited for; run returns, and the handlers still pending
    // are destroyed with the context.
    io.stop();
    for (std::thread& thread : ioThreads) {
        thread.join();
    }
}

HttpServer::HttpServer(const Router& router, const BackendSettings& settings)
    : core_(std::make_unique<ServerCore>(router, settings)) {
    // Throws if the address cannot be used, before any I/O thread exists; a joinable thread left
    // in ioThreads would end the process when the core is destroyed.
    core_->Listen();
    core_->Accept();
    for (int i = 0; i < settings.ioThreads; ++i) {
        // The plain pointer holds because the destructor joins these threads before core_ is
        // destroyed.
        core_->ioThreads.emplace_back([core = core_.get()] { core->io.run(); });
    }
}

HttpServer::~HttpServer() {
    core_->Stop();
}

int HttpServer::Port() const {
    return core_->port;
}

}  // namespace backend
