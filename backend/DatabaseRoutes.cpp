/*
 * Serves the database tree over HTTP. Mount gives the router one handler for the five methods, and
 * that handler, Answered, checks path, body, condition, query and token in turn before it makes a
 * single database call and turns the reply into a response. A GET that accepts an event stream
 * leaves for Stream early, which opens a listener and wraps it in a ListenerStream for the server
 * to poll. The database, the token checker and the settings are held by reference and must outlive
 * the routes, and the token checker must outlive any open stream too.
 */
#include "backend/DatabaseRoutes.h"

#include "backend/DatabaseQuery.h"
#include "backend/JsonBody.h"
#include "platform/cloud/JsonText.h"

namespace backend {
namespace {

using SteadyClock = std::chrono::steady_clock;

// The blank line ends an event, and the data is JSON text: kCancel gives "data: null", while the
// message of kAuthRevoked goes out in quotes.
std::string EventText(const StreamEvent& event) {
    return "event: " + event.name + "\ndata: " + platform::LossyJsonText(event.data) + "\n\n";
}

// The single event of a stream that cannot go on: a denied read or an unusable token.
HttpResponse FinalEvent(const StreamEvent& event) {
    // A complete response instead of an EventStream, so it takes up none of the server's stream
    // slots. The status stays 200 because the event's name tells the client what happened.
    return {200, "text/event-stream", EventText(event), {{"Cache-Control", "no-cache"}}};
}

// Sent both for a token that has expired when the stream is opened and for one that stops being
// valid while it is open.
const StreamEvent kAuthRevoked{"auth_revoked", "credential is no longer valid"};
const StreamEvent kCancel{"cancel", nullptr};

HttpResponse PermissionDenied() {
    return HttpResponse::Error(401, "Permission denied");
}

HttpResponse Replied(const DatabaseReply& reply) {
    switch (reply.outcome) {
        case DatabaseReply::Outcome::Done:
            return HttpResponse::Json(200, reply.value);
        case DatabaseReply::Outcome::Conflict:
            return HttpResponse::Json(412, reply.value);
        case DatabaseReply::Outcome::Denied:
            return PermissionDenied();
        case DatabaseReply::Outcome::Invalid:
            // Invalid leaves the switch for the 400 below, the one answer that carries the
            // problem's text.
            break;
    }
    return HttpResponse::Error(400, reply.problem);
}

// A listener's events as a server-sent event stream. It ends when the listener closes or the token it
// was opened with stops being valid, and sends a keep-alive when it has been quiet for a while.
class ListenerStream : public EventStream {
public:
    ListenerStream(std::shared_ptr<DatabaseListener> listener, const IdTokens& tokens, std::string token)
        : listener_(std::move(listener)),
          tokens_(tokens),
          token_(std::move(token)),
          keepAliveDue_(SteadyClock::now() + DatabaseRoutes::kKeepAliveInterval) {}

    void Start(std::function<void()> wake) override { listener_->OnChange(std::move(wake)); }

    StreamOutput Poll() override {
        StreamOutput output;
        // Pending events are taken before the listener is asked whether it has closed, so the last
        // ones still go out in the output that ends the stream.
        for (const StreamEvent& event : listener_->Take()) {
            output.text += EventText(event);
        }
        if (listener_->Closed()) {
            output.ended = true;
        } else if (!token_.empty() && tokens_.Check(token_).status != TokenCheck::Status::Valid) {
            output.text += EventText(kAuthRevoked);
            output.ended = true;
        } else if (output.text.empty() && SteadyClock::now() >= keepAliveDue_) {
            output.text = EventText({"keep-alive", nullptr});
        }
        // Any text sent puts the next keep-alive off: after an event at second 10 it is due at
        // second 40, and the first Poll from then on sends it if there is nothing else.
        if (!output.text.empty()) {
            keepAliveDue_ = SteadyClock::now() + DatabaseRoutes::kKeepAliveInterval;
        }
        return output;
    }

private:
    std::shared_ptr<DatabaseListener> listener_;
    const IdTokens& tokens_;
    const std::string token_;  // empty for a listener without a user
    SteadyClock::time_point keepAliveDue_;
};

}  // namespace

void DatabaseRoutes::Mount(Router& router) {
    for (const char* method : {"GET", "PUT", "PATCH", "POST", "DELETE"}) {
        // The server enforces the body limit given here before the handler runs. The handler keeps
        // `this`, so these routes must live as long as the router uses them.
        router.Add(method, "**.json", static_cast<std::size_t>(settings_.databaseBodyBytes),
                   [this](const HttpRequest& request) { return Answered(request); });
    }
}

Answer DatabaseRoutes::Answered(const HttpRequest& request) {
    const std::optional<DatabasePath> path = DatabasePath::Parse(request.capture);
    if (!path) {
        return HttpResponse::Error(400, "Invalid path: " + *DatabasePath::Problem(request.capture));
    }
    const std::string& method = request.method;
    if (method == "GET" && request.Header("Accept").find("text/event-stream") != std::string::npos) {
        return Stream(request, *path);
    }
    // Stays as constructed for GET and DELETE, whose branches below never read it.
    JsonBody body;
    if (method == "PUT" || method == "PATCH" || method == "POST") {
        body = JsonBody::OfRequest(request, settings_.maxJsonDepth);
        if (!body.Ok()) {
            return HttpResponse::Error(400,
                                       "Invalid data; " + body.ProblemText(settings_.maxJsonDepth) + ".");
        }
    }
    std::optional<std::string> ifMatch;
    if (const std::string tag = request.Header("if-match"); !tag.empty()) {
        // Update and Push take no condition, so the header would be dropped without a word if it
        // were let through.
        if (method != "PUT" && method != "DELETE") {
            return HttpResponse::Error(400, "if-match applies to PUT and DELETE only");
        }
        ifMatch = tag;
    }
    std::optional<DatabaseQuery> query;
    if (method == "GET") {
        std::variant<DatabaseQuery, std::string> parsed = DatabaseQuery::Parse(request.params);
        if (const std::string* problem = std::get_if<std::string>(&parsed)) {
            return HttpResponse::Error(400, *problem);
        }
        query = std::get<DatabaseQuery>(std::move(parsed));
        if (const std::optional<std::string> problem = query->Problem(*path)) {
            return HttpResponse::Error(400, *problem);
        }
    }
    std::string uid;
    // Presence counts, not content: "auth=" with nothing after it is checked as a token. Without
    // the parameter the uid stays empty and the database is asked on behalf of no user.
    if (request.HasParam("auth")) {
        const TokenCheck check = tokens_.Check(request.Param("auth"));
        if (check.status != TokenCheck::Status::Valid) {
            return PermissionDenied();
        }
        uid = check.holder.uid;
    }

    DatabaseReply reply;
    if (method == "GET") {
        reply = database_.Get(*path, uid);
        if (reply.outcome == DatabaseReply::Outcome::Done && request.Header("X-Firebase-ETag") == "true") {
            // Taken before Apply, so the tag stands for the whole value at the path even when the
            // query returns only some of its children.
            reply.tag = Database::TagOf(reply.value);
        }
        reply.value = query->Apply(reply.value);
    } else if (method == "PUT") {
        reply = database_.Set(*path, body.value, uid, ifMatch);
    } else if (method == "PATCH") {
        reply = database_.Update(*path, body.value, uid);
    } else if (method == "POST") {
        reply = database_.Push(*path, body.value, uid);
    } else {
        reply = database_.Remove(*path, uid, ifMatch);
    }
    HttpResponse response = Replied(reply);
    if (!reply.tag.empty()) {
        response.headers.emplace_back("ETag", reply.tag);
    }
    // Refusals and conflicts keep their body even with "print=silent", and an ETag added above
    // stays on the silent answer.
    if (reply.outcome == DatabaseReply::Outcome::Done && request.Param("print") == "silent") {
        response.status = 204;
        // A 204 must have no body, and the server leaves out the Content-Type header when the type
        // is empty.
        response.contentType.clear();
        response.body.clear();
    }
    return response;
}

Answer DatabaseRoutes::Stream(const HttpRequest& request, const DatabasePath& path) {
    const std::string token = request.Param("auth");
    std::string uid;
    if (request.HasParam("auth")) {
        const TokenCheck check = tokens_.Check(token);
        // An expired token gets its own event, apart from a token that is bad in another way,
        // which is cancelled like a denied read.
        if (check.status == TokenCheck::Status::Expired) {
            return FinalEvent(kAuthRevoked);
        }
        if (check.status != TokenCheck::Status::Valid) {
            return FinalEvent(kCancel);
        }
        uid = check.holder.uid;
    }
    std::shared_ptr<DatabaseListener> listener = database_.Listen(path, uid);
    if (!listener) {
        return FinalEvent(kCancel);
    }
    // The token goes along so that Poll can check it again; an empty one turns that check off.
    return std::make_shared<ListenerStream>(std::move(listener), tokens_,
                                            uid.empty() ? std::string() : token);
}

}  // namespace backend
