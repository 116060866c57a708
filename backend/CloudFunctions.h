#pragma once
// The cloud-function router: game code registers a handler by name, and a form POST to
// "/functions/<name>" reaches it with the uid of the verified ID token in the "token" field, the form
// fields in the order sent, and the database as that user sees it. Handlers run on the server's
// threads, several at a time; what they share beyond the database is theirs to guard.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "backend/Database.h"
#include "backend/FormFields.h"

namespace backend {

// The database under the same rules as the REST API, for one verified user.
class DatabaseAccess {
public:
    DatabaseAccess(Database& database, std::string uid) : database_(database), uid_(std::move(uid)) {}

    const std::string& Uid() const { return uid_; }
    // Paths are slash-separated texts such as "Users/<uid>/ProfileStats"; a bad path is Invalid.
    DatabaseReply Get(std::string_view path);
    DatabaseReply Set(std::string_view path, const nlohmann::json& value);
    DatabaseReply Update(std::string_view path, const nlohmann::json& children);
    DatabaseReply Push(std::string_view path, const nlohmann::json& value);
    DatabaseReply Remove(std::string_view path);
    // This user's own `ProfileStats` changed by a server rule, as Database::ChangeProfile does it.
    DatabaseReply ChangeProfile(const ProfileRule& rule) { return database_.ChangeProfile(uid_, rule); }

private:
    DatabaseReply WithPath(std::string_view path,
                           const std::function<DatabaseReply(const DatabasePath&)>& operation);

    Database& database_;
    std::string uid_;
};

struct FunctionCall {
    const std::string& uid;    // from the verified token, never from the form
    const FormFields& fields;  // every field as sent, the token among them
    DatabaseAccess& database;
    std::int64_t nowMilliseconds = 0;  // the server's time, since 1970-01-01 00:00 UTC
};

struct FunctionReply {
    int status = 200;  // 200, or the game's reply codes (210 to 260, 400, 401, 410)
    std::string body;
    std::string contentType = "application/json";
};

using CloudFunction = std::function<FunctionReply(const FunctionCall&)>;

class CloudFunctions {
public:
    static constexpr std::string_view kTokenField = "token";

    // A later registration under the same name replaces the earlier one.
    void Register(std::string name, CloudFunction function);
    std::optional<CloudFunction> Find(const std::string& name) const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, CloudFunction, std::less<>> functions_;
};

}  // namespace backend
