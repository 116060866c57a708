#include "backend/DatabaseRoutes.h"

#include <algorithm>

#include "backend/HttpReplies.h"
#include "platform/cloud/JsonText.h"

namespace backend {
namespace {

constexpr char kPathPattern[] = R"((/.*)\.json)";
// How often a quiet stream looks again at its token, so that expiry is noticed soon after it comes.
constexpr std::chrono::seconds kTokenRecheckInterval{1};

std::string EventText(const StreamEvent& event) {
    return "event: " + event.name + "\ndata: " + platform::LossyJsonText(event.data) + "\n\n";
}

// The single event of a stream that cannot go on: a denied read or an unusable token.
void ReplyFinalEvent(httplib::Response& response, StreamEvent event) {
    response.set_header("Cache-Control", "no-cache");
    response.set_content(EventText(event), "text/event-stream");
}

bool WantsStream(const httplib::Request& request) {
    return request.get_header_value("Accept").find("text/event-stream") != std::string::npos;
}

void ReplyDatabase(httplib::Response& response, const DatabaseReply& reply) {
    switch (reply.outcome) {
        case DatabaseReply::Outcome::Done:
            ReplyJson(response, 200, reply.value);
            break;
        case DatabaseReply::Outcome::Denied:
            ReplyPermissionDenied(response);
            break;
        case DatabaseReply::Outcome::Invalid:
            ReplyJson(response, 400, {{"error", reply.problem}});
            break;
    }
}

}  // namespace

void DatabaseRoutes::Mount(httplib::Server& server) {
    // Every method parses the path and the token the same way, then does its one operation.
    const auto route = [this](auto operation, bool needsBody) {
        return [this, operation, needsBody](const httplib::Request& request, httplib::Response& response) {
            const std::optional<DatabasePath> path = DatabasePath::Parse(request.matches[1].str());
            if (!path) {
                ReplyJson(
                    response, 400,
                    {{"error", "Invalid path: keys may not contain \".\", \"#\", \"$\", \"[\" or \"]\""}});
                return;
            }
            const nlohmann::json body = needsBody ? ParsedBody(request) : nlohmann::json();
            if (body.is_discarded()) {
                ReplyJson(response, 400,
                          {{"error", "Invalid data; couldn't parse JSON object, array, or value."}});
                return;
            }
            std::string uid;
            if (request.has_param("auth")) {
                const TokenCheck check = tokens_.Check(request.get_param_value("auth"));
                if (check.status != TokenCheck::Status::Valid) {
                    ReplyPermissionDenied(response);
                    return;
                }
                uid = check.holder.uid;
            }
            ReplyDatabase(response, operation(*path, body, uid));
        };
    };
    server.Get(
        kPathPattern,
        [this, read = route([this](const DatabasePath& path, const nlohmann::json&,
                                   const std::string& uid) { return database_.Get(path, uid); },
                            false)](const httplib::Request& request, httplib::Response& response) {
            if (WantsStream(request)) {
                if (const std::optional<DatabasePath> path = DatabasePath::Parse(request.matches[1].str())) {
                    Stream(request, response, *path);
                    return;
                }
            }
            read(request, response);
        });
    server.Put(kPathPattern, route([this](const DatabasePath& path, const nlohmann::json& body,
                                          const std::string& uid) { return database_.Set(path, body, uid); },
                                   true));
    server.Patch(kPathPattern,
                 route([this](const DatabasePath& path, const nlohmann::json& body,
                              const std::string& uid) { return database_.Update(path, body, uid); },
                       true));
    server.Post(kPathPattern,
                route([this](const DatabasePath& path, const nlohmann::json& body,
                             const std::string& uid) { return database_.Push(path, body, uid); },
                      true));
    server.Delete(kPathPattern, route([this](const DatabasePath& path, const nlohmann::json&,
                                             const std::string& uid) { return database_.Remove(path, uid); },
                                      false));
}

void DatabaseRoutes::Stream(const httplib::Request& request, httplib::Response& response,
                            const DatabasePath& path) {
    const std::string token = request.get_param_value("auth");
    std::string uid;
    if (request.has_param("auth")) {
        const TokenCheck check = tokens_.Check(token);
        if (check.status == TokenCheck::Status::Expired) {
            ReplyFinalEvent(response, {"auth_revoked", "credential is no longer valid"});
            return;
        }
        if (check.status != TokenCheck::Status::Valid) {
            ReplyFinalEvent(response, {"cancel", nullptr});
            return;
        }
        uid = check.holder.uid;
    }
    std::shared_ptr<DatabaseListener> listener = database_.Listen(path, uid);
    if (!listener) {
        ReplyFinalEvent(response, {"cancel", nullptr});
        return;
    }
    struct StreamState {
        std::shared_ptr<DatabaseListener> listener;
        std::string token;
        bool signedIn = false;
        bool ended = false;
        std::chrono::steady_clock::time_point keepAliveDue;
    };
    auto state =
        std::make_shared<StreamState>(StreamState{std::move(listener), token, !uid.empty(), false,
                                                  std::chrono::steady_clock::now() + kKeepAliveInterval});
    response.set_header("Cache-Control", "no-cache");
    response.set_chunked_content_provider(
        "text/event-stream", [this, state](std::size_t, httplib::DataSink& sink) {
            const auto send = [&sink, &state](const StreamEvent& event) {
                const std::string text = EventText(event);
                state->keepAliveDue = std::chrono::steady_clock::now() + kKeepAliveInterval;
                return sink.write(text.data(), text.size());
            };
            if (state->ended) {
                sink.done();
                return true;
            }
            const auto wakeUp =
                std::min(state->keepAliveDue, std::chrono::steady_clock::now() + kTokenRecheckInterval);
            if (std::optional<StreamEvent> event = state->listener->Next(wakeUp)) {
                return send(*event);
            }
            if (state->listener->Closed()) {
                sink.done();
                return true;
            }
            if (state->signedIn && tokens_.Check(state->token).status != TokenCheck::Status::Valid) {
                state->ended = true;
                return send({"auth_revoked", "credential is no longer valid"});
            }
            if (std::chrono::steady_clock::now() >= state->keepAliveDue) {
                return send({"keep-alive", nullptr});
            }
            return true;
        });
}

}  // namespace backend
