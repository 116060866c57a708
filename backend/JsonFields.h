#pragma once
// Reading fields of JSON that came from outside (request bodies, token claims) without throwing:
// a missing field or one of another type reads as absent.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace backend {

inline std::string TextField(const nlohmann::json& object, const char* name) {
    if (!object.is_object()) {
        return {};
    }
    const auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

inline std::optional<std::int64_t> IntegerField(const nlohmann::json& object, const char* name) {
    if (!object.is_object()) {
        return std::nullopt;
    }
    const auto found = object.find(name);
    return found != object.end() && found->is_number_integer() ? std::optional(found->get<std::int64_t>())
                                                               : std::nullopt;
}

inline bool HasField(const nlohmann::json& object, const char* name) {
    return object.is_object() && object.contains(name) && !object[name].is_null();
}

}  // namespace backend
