#pragma once
// JSON as text for the wire. The game's strings may hold bytes that are not UTF-8, which JSON text
// cannot carry (the library throws on them); these say what becomes of such a value instead.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

// The text of `value`; empty when a string in it is not UTF-8, so that the call fails rather than
// sends data other than it was given.
std::optional<std::string> JsonText(const nlohmann::json& value);
// The text of `value` with every byte that is not UTF-8 replaced by U+FFFD: for reports, logs and
// answers, where one changed letter does less harm than a lost message.
std::string LossyJsonText(const nlohmann::json& value);

}  // namespace platform
