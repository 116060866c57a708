/*
 * Gives game code a per-user view of the database and a table of handlers by name. DatabaseAccess
 * turns path text into a DatabasePath and forwards to the shared Database with its stored uid, so
 * a handler never passes a uid itself. CloudFunctions keeps the handlers in a map behind a mutex.
 */
#include "backend/CloudFunctions.h"

namespace backend {

// Parses once for the five operations below; a bad path is answered here and `operation` is not
// run.
DatabaseReply DatabaseAccess::WithPath(std::string_view path,
                                       const std::function<DatabaseReply(const DatabasePath&)>& operation) {
    const std::optional<DatabasePath> parsed = DatabasePath::Parse(path);
    if (!parsed) {
        return {DatabaseReply::Outcome::Invalid, nullptr, "Invalid path", {}};
    }
    return operation(*parsed);
}

DatabaseReply DatabaseAccess::Get(std::string_view path) {
    return WithPath(path, [this](const DatabasePath& at) { return database_.Get(at, uid_); });
}

DatabaseReply DatabaseAccess::Set(std::string_view path, const nlohmann::json& value) {
    return WithPath(path, [&](const DatabasePath& at) { return database_.Set(at, value, uid_); });
}

DatabaseReply DatabaseAccess::Update(std::string_view path, const nlohmann::json& children) {
    return WithPath(path, [&](const DatabasePath& at) { return database_.Update(at, children, uid_); });
}

DatabaseReply DatabaseAccess::Push(std::string_view path, const nlohmann::json& value) {
    return WithPath(path, [&](const DatabasePath& at) { return database_.Push(at, value, uid_); });
}

DatabaseReply DatabaseAccess::Remove(std::string_view path) {
    return WithPath(path, [this](const DatabasePath& at) { return database_.Remove(at, uid_); });
}

void CloudFunctions::Register(std::string name, CloudFunction function) {
    std::lock_guard lock(mutex_);
    functions_[std::move(name)] = std::move(function);
}

std::optional<CloudFunction> CloudFunctions::Find(const std::string& name) const {
    std::lock_guard lock(mutex_);
    const auto found = functions_.find(name);
    // Hands out a copy, so the caller can run the handler after the lock is released, even if
    // Register replaces it meanwhile.
    return found == functions_.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace backend
