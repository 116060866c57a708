/*
 * Both functions rely on the library's dump: its default mode throws on invalid UTF-8, its replace
 * mode does not.
 */
#include "platform/cloud/JsonText.h"

namespace platform {

std::optional<std::string> JsonText(const nlohmann::json& value) {
    try {
        return value.dump();
    } catch (const nlohmann::json::type_error&) {
        return std::nullopt;
    }
}

std::string LossyJsonText(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace platform
