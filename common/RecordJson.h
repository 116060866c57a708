#pragma once
// The JSON form of the game's stored and sent records: one object whose keys are the record's public
// fields, in the order they are declared. Every record, the database's and the cloud functions',
// goes through here, so that what the game writes and what it reads back agree.
//
//     struct MiniProfile {
//         std::string UserId;
//         std::string DisplayName;
//         bool EnableDebugLogging = false;
//     };
//     BRACKWYN_RECORD(MiniProfile, UserId, DisplayName, EnableDebugLogging)
//
// The macro goes in the record's namespace. Reading is lenient where stored data may be older or
// newer than the code: a key the text lacks keeps the value a default-made record has, a key the
// record lacks is ignored. A text that is not JSON, or whose values have the wrong shape (a number
// where an object or a list stands, a text where a number stands), is a failure with its reason,
// never an exception: callers hand failures on to their own failure callbacks.

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

namespace Brackwyn::Common {

// Either JSON flavour: the records are written with ordered keys, and read from either.
template <class Json>
concept JsonValue = nlohmann::detail::is_basic_json<Json>::value;

// A record type: a class with a JSON form, not a text.
template <class T>
concept JsonRecord =
    std::is_class_v<T> && std::is_default_constructible_v<T> && !std::is_convertible_v<T, std::string_view> &&
    requires(nlohmann::ordered_json & json, const T& record) {
    json = record;
};

// What a write or a read gave: the value, or why there is none.
template <class T>
struct RecordResult {
    std::optional<T> value;
    std::string error;  // set exactly when there is no value

    explicit operator bool() const { return value.has_value(); }
    static RecordResult Failure(std::string why) { return {std::nullopt, std::move(why)}; }
};

class RecordJson {
public:
    // The record as one line of JSON. Fails only on a text field that is not UTF-8.
    template <class T>
    static RecordResult<std::string> Write(const T& record) {
        try {
            return {nlohmann::ordered_json(record).dump(), {}};
        } catch (const nlohmann::json::exception& error) {
            return RecordResult<std::string>::Failure(error.what());
        }
    }

    // The record `text` holds; see the top of this file for what fails.
    template <class T>
    static RecordResult<T> Read(std::string_view text) {
        const nlohmann::ordered_json json = nlohmann::ordered_json::parse(text, nullptr, false);
        if (json.is_discarded()) {
            return RecordResult<T>::Failure("the text is not JSON");
        }
        return FromJson<T>(json);
    }

    // The record a parsed JSON value holds.
    template <class T, JsonValue Json>
    static RecordResult<T> FromJson(const Json& json) {
        try {
            return {json.template get<T>(), {}};
        } catch (const nlohmann::json::exception& error) {
            return RecordResult<T>::Failure(error.what());
        }
    }
};

}  // namespace Brackwyn::Common

// Gives `Type` its JSON form: the listed fields, in this order, by their own names.
#define BRACKWYN_RECORD(Type, ...)                                                              \
    template <::Brackwyn::Common::JsonValue Json>                                               \
    void to_json(Json& nlohmann_json_j, const Type& nlohmann_json_t) {                          \
        nlohmann_json_j = Json::object();                                                       \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                \
    }                                                                                           \
    template <::Brackwyn::Common::JsonValue Json>                                               \
    void from_json(const Json& nlohmann_json_j, Type& nlohmann_json_t) {                        \
        const Type nlohmann_json_default_obj{};                                                 \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM_WITH_DEFAULT, __VA_ARGS__)) \
    }
