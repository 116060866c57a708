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
// record lacks is ignored, and a list that the database keeps as an object keyed by decimal index (as
// it does once an element is missing: {"0": a, "2": c}) reads as its values in index order. A text
// that is not JSON, or whose values have the wrong shape (a number
// where an object or a list stands, a text where a number stands), is a failure with its reason,
// never an exception: callers hand failures on to their own failure callbacks.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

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
            if (HoldsIndexKeyedObject(json)) {
                return {WithIndexKeyedObjectsAsLists(json).template get<T>(), {}};
            }
            return {json.template get<T>(), {}};
        } catch (const nlohmann::json::exception& error) {
            return RecordResult<T>::Failure(error.what());
        }
    }

private:
    // The decimal index a key spells, or none ("01" and "-1" are no indices).
    static std::optional<std::size_t> IndexOf(std::string_view key) {
        if (key.empty() || key.size() > 9 || (key.size() > 1 && key.front() == '0')) {
            return std::nullopt;
        }
        std::size_t index = 0;
        for (const char digit : key) {
            if (digit < '0' || digit > '9') {
                return std::nullopt;
            }
            index = index * 10 + static_cast<std::size_t>(digit - '0');
        }
        return index;
    }
    template <JsonValue Json>
    static bool IsIndexKeyed(const Json& json) {
        if (!json.is_object() || json.empty()) {
            return false;
        }
        for (const auto& entry : json.items()) {
            if (!IndexOf(entry.key())) {
                return false;
            }
        }
        return true;
    }
    template <JsonValue Json>
    static bool HoldsIndexKeyedObject(const Json& json) {
        if (IsIndexKeyed(json)) {
            return true;
        }
        if (json.is_structured()) {
            for (const Json& child : json) {
                if (HoldsIndexKeyedObject(child)) {
                    return true;
                }
            }
        }
        return false;
    }
    template <JsonValue Json>
    static Json WithIndexKeyedObjectsAsLists(const Json& json) {
        if (IsIndexKeyed(json)) {
            std::vector<std::pair<std::size_t, const Json*>> elements;
            for (const auto& entry : json.items()) {
                elements.emplace_back(*IndexOf(entry.key()), &entry.value());
            }
            std::sort(elements.begin(), elements.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            Json list = Json::array();
            for (const auto& element : elements) {
                list.push_back(WithIndexKeyedObjectsAsLists(*element.second));
            }
            return list;
        }
        if (json.is_object()) {
            Json object = Json::object();
            for (const auto& entry : json.items()) {
                object[entry.key()] = WithIndexKeyedObjectsAsLists(entry.value());
            }
            return object;
        }
        if (json.is_array()) {
            Json list = Json::array();
            for (const Json& element : json) {
                list.push_back(WithIndexKeyedObjectsAsLists(element));
            }
            return list;
        }
        return json;
    }
};

}  // namespace Brackwyn::Common

// A field that may be absent (a player without missions yet, nothing equipped) is null in JSON.
template <class T>
struct nlohmann::adl_serializer<std::optional<T>> {
    template <class Json>
    static void to_json(Json& json, const std::optional<T>& value) {
        if (value) {
            json = *value;
        } else {
            json = nullptr;
        }
    }
    template <class Json>
    static void from_json(const Json& json, std::optional<T>& value) {
        if (json.is_null()) {
            value.reset();
        } else {
            value = json.template get<T>();
        }
    }
};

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
