#pragma once
// How content values become C++ values, and how fields are copied when a live object is copied.
//
// ValueCodec<V> reads a JSON value into a V and copies one V into another. The engine provides it for
//   numbers (whole-number types refuse fractions and values out of range), bool, std::string,
//   enums (registered names, or a registered value's number), Vec2/Vec3/Vec4 ([x, y, z]), Color
//   ([r, g, b, a]),
//   Quat ([x, y, z, w], or [x, y, z] Euler degrees), Bounds ({"center": [x, y, z], "extents": [...]}),
//   std::vector and std::array of any of these,
//   plain records registered with the TypeRegistry ({"field": value}),
//   AssetRef<T> (an asset id), Prefab (a template id, or {"object": path} inside the same tree),
//   Ref<SceneObject> and Ref<Component type> (a path to an object inside the same template or scene:
//   "." is a template's root, "Body/Gun" a descendant; in a scene the path starts with a root's name;
//   a component reference takes the first component of that type on the object).
// JSON null leaves a reference empty. A library with a value type of its own specialises
// ValueCodec for it next to the type.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Asset.h"
#include "engine/content/ContentError.h"
#include "engine/content/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {

class Content;
class Template;
class TypeRegistry;

// Where values are read: what they may refer to, and where problems go. While content is checked at
// load, problems are collected and object references are only checked; while a tree is built they
// resolve to the new objects, and a problem (which checking makes unlikely) goes to the error log.
class ReadContext {
public:
    // Checking: problems are added to `errors`.
    ReadContext(const Content& content, std::string_view file, std::vector<ContentError>& errors);
    // Building: problems go to the error log.
    ReadContext(const Content& content, std::string_view file);
    ReadContext(const ReadContext&) = delete;
    ReadContext& operator=(const ReadContext&) = delete;

    const TypeRegistry& Registry() const;
    const Content& Source() const { return content_; }

    // Object references resolve in `tree`, whose nodes begin at `offset` in the tree being built
    // (`objects`: its objects by node; empty while checking). Problems name the tree's file.
    void UseTree(const Template& tree, int offset, std::span<SceneObject* const> objects);
    // What the field path starts from ("Tank/Body[Health]").
    void SetLocation(std::string location) { location_ = std::move(location); }

    // Names the field or element being read while it lives.
    class FieldScope {
    public:
        explicit FieldScope(ReadContext& context) : context_(context) {}
        ~FieldScope() { context_.segments_.pop_back(); }
        FieldScope(const FieldScope&) = delete;
        FieldScope& operator=(const FieldScope&) = delete;

    private:
        ReadContext& context_;
    };
    [[nodiscard]] FieldScope Enter(std::string_view field);
    [[nodiscard]] FieldScope Enter(std::size_t index);

    // Reports a problem with the value being read.
    void Error(std::string_view message);
    int ErrorCount() const { return errorCount_; }
    // The field being read, as errors name it.
    std::string FieldPath() const;

    // The asset or template of that id; a missing one is reported and gives null.
    Asset* FindAsset(std::string_view id);
    const Template* FindTemplate(std::string_view id);
    // Reports that an asset is not of the type a field needs.
    void WrongAssetType(const Asset& asset, const std::type_info& wanted);
    // The object a path names in the current tree, checked to carry a component of
    // `componentType` when one is given. Null while checking, or when the path is wrong (reported).
    SceneObject* FindObject(std::string_view path, const std::type_info* componentType);

private:
    struct Segment {
        std::string_view name;
        std::size_t index;
        bool isIndex;
    };

    const Content& content_;
    std::string_view file_;  // held by the loader or the template for as long as this lives
    std::vector<ContentError>* errors_;
    std::string location_;
    std::vector<Segment> segments_;
    int errorCount_ = 0;
    const Template* tree_ = nullptr;
    int offset_ = 0;
    std::span<SceneObject* const> objects_;
};

// Maps what is being copied to its copies, so that references inside the copied tree follow it.
class CopyContext {
public:
    explicit CopyContext(const TypeRegistry& registry) : registry_(registry) {}

    const TypeRegistry& Registry() const { return registry_; }
    void Map(const Object& original, Object& copy) { copies_[&original] = &copy; }
    // The copy of `original` when it is part of what is copied, else `original` itself.
    Object* Remap(Object* original) const;

private:
    const TypeRegistry& registry_;
    std::unordered_map<const Object*, Object*> copies_;
};

namespace detail {

bool ReadEnum(const std::type_info& type, const nlohmann::json& json, std::int64_t& value,
              ReadContext& context);
void ReadRecord(const std::type_info& type, void* record, const nlohmann::json& json, ReadContext& context);
void CopyRecord(const std::type_info& type, const void* from, void* to, const CopyContext& context);
void ReadFloats(const nlohmann::json& json, float* values, std::size_t count, ReadContext& context);
void ReadRotation(const nlohmann::json& json, Quat& rotation, ReadContext& context);
void ReadBounds(const nlohmann::json& json, Bounds& bounds, ReadContext& context);
void ReadPrefab(const nlohmann::json& json, Prefab& prefab, ReadContext& context);
bool IsList(const nlohmann::json& json, ReadContext& context);
// Reports every key of `object` that is not `allowed`; false when `object` is not an object at all.
bool CheckKeys(const nlohmann::json& object, std::initializer_list<std::string_view> allowed,
               ReadContext& context);

template <class V>
void ReadWholeNumber(const nlohmann::json& json, V& value, ReadContext& context) {
    if (json.is_number_unsigned()) {
        const auto number = json.get<std::uint64_t>();
        if (std::in_range<V>(number)) {
            value = static_cast<V>(number);
            return;
        }
    } else if (json.is_number_integer()) {
        const auto number = json.get<std::int64_t>();
        if (std::in_range<V>(number)) {
            value = static_cast<V>(number);
            return;
        }
    } else if (json.is_number_float()) {
        const double number = json.get<double>();
        // Above max + 1 the cast would be undefined; max + 1 is exact in a double for every type.
        const bool inRange = number >= static_cast<double>(std::numeric_limits<V>::min()) &&
                             number < static_cast<double>(std::numeric_limits<V>::max()) + 1.0;
        if (number == std::trunc(number) && inRange) {
            value = static_cast<V>(number);
            return;
        }
    }
    context.Error(json.is_number() ? "the number does not fit: expected a whole number from " +
                                         std::to_string(std::numeric_limits<V>::min()) + " to " +
                                         std::to_string(std::numeric_limits<V>::max())
                                   : "expected a whole number");
}

}  // namespace detail

// Plain records registered with the TypeRegistry. Copying a record copies its registered fields.
template <class V>
struct ValueCodec {
    static_assert(std::is_class_v<V> && std::is_default_constructible_v<V>,
                  "a field of this type needs a ValueCodec, or the type must be a registered record");
    static constexpr bool kPlainCopy = false;
    static void Read(const nlohmann::json& json, V& value, ReadContext& context) {
        detail::ReadRecord(typeid(V), &value, json, context);
    }
    static void Copy(const V& from, V& to, const CopyContext& context) {
        detail::CopyRecord(typeid(V), &from, &to, context);
    }
};

// Types whose copy is a plain assignment.
template <class V>
struct PlainCodec {
    static constexpr bool kPlainCopy = true;
    static void Copy(const V& from, V& to, const CopyContext& /*context*/) { to = from; }
};

template <>
struct ValueCodec<bool> : PlainCodec<bool> {
    static void Read(const nlohmann::json& json, bool& value, ReadContext& context) {
        if (json.is_boolean()) {
            value = json.get<bool>();
        } else {
            context.Error("expected true or false");
        }
    }
};

template <class V>
requires(std::is_arithmetic_v<V> && !std::is_same_v<V, bool>) struct ValueCodec<V> : PlainCodec<V> {
    static void Read(const nlohmann::json& json, V& value, ReadContext& context) {
        if constexpr (std::is_floating_point_v<V>) {
            if (!json.is_number()) {
                context.Error("expected a number");
            } else if (const double number = json.get<double>();
                       std::abs(number) > static_cast<double>(std::numeric_limits<V>::max())) {
                context.Error("the number is too large");
            } else {
                value = static_cast<V>(number);
            }
        } else {
            detail::ReadWholeNumber(json, value, context);
        }
    }
};

template <class E>
requires std::is_enum_v<E>
struct ValueCodec<E> : PlainCodec<E> {
    static void Read(const nlohmann::json& json, E& value, ReadContext& context) {
        std::int64_t number = 0;
        if (detail::ReadEnum(typeid(E), json, number, context)) {
            value = static_cast<E>(number);
        }
    }
};

template <>
struct ValueCodec<std::string> : PlainCodec<std::string> {
    static void Read(const nlohmann::json& json, std::string& value, ReadContext& context) {
        if (json.is_string()) {
            value = json.get_ref<const std::string&>();
        } else {
            context.Error("expected a text");
        }
    }
};

template <glm::length_t L>
struct ValueCodec<glm::vec<L, float, glm::defaultp>> : PlainCodec<glm::vec<L, float, glm::defaultp>> {
    static void Read(const nlohmann::json& json, glm::vec<L, float, glm::defaultp>& value,
                     ReadContext& context) {
        detail::ReadFloats(json, &value[0], static_cast<std::size_t>(L), context);
    }
};

template <>
struct ValueCodec<Color> : PlainCodec<Color> {
    static void Read(const nlohmann::json& json, Color& value, ReadContext& context) {
        float channels[4] = {value.r, value.g, value.b, value.a};
        detail::ReadFloats(json, channels, 4, context);
        value = Color{channels[0], channels[1], channels[2], channels[3]};
    }
};

template <>
struct ValueCodec<Quat> : PlainCodec<Quat> {
    static void Read(const nlohmann::json& json, Quat& value, ReadContext& context) {
        detail::ReadRotation(json, value, context);
    }
};

template <>
struct ValueCodec<Bounds> : PlainCodec<Bounds> {
    static void Read(const nlohmann::json& json, Bounds& value, ReadContext& context) {
        detail::ReadBounds(json, value, context);
    }
};

template <class T>
struct ValueCodec<AssetRef<T>> : PlainCodec<AssetRef<T>> {
    static void Read(const nlohmann::json& json, AssetRef<T>& value, ReadContext& context) {
        if (json.is_null()) {
            value = nullptr;
            return;
        }
        if (!json.is_string()) {
            context.Error("expected an asset id");
            return;
        }
        Asset* asset = context.FindAsset(json.get_ref<const std::string&>());
        if (asset == nullptr) {
            return;
        }
        if (T* typed = dynamic_cast<T*>(asset)) {
            value = typed;
        } else {
            context.WrongAssetType(*asset, typeid(T));
        }
    }
};

template <class T>
requires(std::is_same_v<T, SceneObject> || std::is_base_of_v<Component, T>) struct ValueCodec<Ref<T>> {
    static constexpr bool kPlainCopy = false;
    static void Read(const nlohmann::json& json, Ref<T>& value, ReadContext& context) {
        if (json.is_null()) {
            value = nullptr;
            return;
        }
        if (!json.is_string()) {
            context.Error("expected the path of an object");
            return;
        }
        const std::string& path = json.get_ref<const std::string&>();
        if constexpr (std::is_same_v<T, SceneObject>) {
            value = context.FindObject(path, nullptr);
        } else {
            SceneObject* object = context.FindObject(path, &typeid(T));
            value = object != nullptr ? object->GetComponent<T>() : nullptr;
        }
    }
    static void Copy(const Ref<T>& from, Ref<T>& to, const CopyContext& context) {
        to = dynamic_cast<T*>(context.Remap(from.Get()));
    }
};

template <>
struct ValueCodec<Prefab> {
    static constexpr bool kPlainCopy = false;
    static void Read(const nlohmann::json& json, Prefab& value, ReadContext& context) {
        detail::ReadPrefab(json, value, context);
    }
    static void Copy(const Prefab& from, Prefab& to, const CopyContext& context) {
        if (from.Source() != nullptr || from.Object() == nullptr) {
            to = from;
        } else {
            to = Prefab(*static_cast<SceneObject*>(context.Remap(from.Object())));
        }
    }
};

template <class E>
struct ValueCodec<std::vector<E>> {
    static constexpr bool kPlainCopy = ValueCodec<E>::kPlainCopy;
    static void Read(const nlohmann::json& json, std::vector<E>& value, ReadContext& context) {
        if (!detail::IsList(json, context)) {
            return;
        }
        value.clear();
        value.resize(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            const ReadContext::FieldScope scope = context.Enter(i);
            if constexpr (std::is_same_v<E, bool>) {
                bool element = false;  // std::vector<bool> hands out proxies, not references
                ValueCodec<bool>::Read(json[i], element, context);
                value[i] = element;
            } else {
                ValueCodec<E>::Read(json[i], value[i], context);
            }
        }
    }
    static void Copy(const std::vector<E>& from, std::vector<E>& to, const CopyContext& context) {
        if constexpr (kPlainCopy) {
            to = from;
        } else {
            to.clear();
            to.resize(from.size());
            for (std::size_t i = 0; i < from.size(); ++i) {
                ValueCodec<E>::Copy(from[i], to[i], context);
            }
        }
    }
};

template <class E, std::size_t N>
struct ValueCodec<std::array<E, N>> {
    static constexpr bool kPlainCopy = ValueCodec<E>::kPlainCopy;
    static void Read(const nlohmann::json& json, std::array<E, N>& value, ReadContext& context) {
        if (!detail::IsList(json, context)) {
            return;
        }
        if (json.size() != N) {
            context.Error("expected a list of " + std::to_string(N) + " entries, not " +
                          std::to_string(json.size()));
            return;
        }
        for (std::size_t i = 0; i < N; ++i) {
            const ReadContext::FieldScope scope = context.Enter(i);
            ValueCodec<E>::Read(json[i], value[i], context);
        }
    }
    static void Copy(const std::array<E, N>& from, std::array<E, N>& to, const CopyContext& context) {
        for (std::size_t i = 0; i < N; ++i) {
            ValueCodec<E>::Copy(from[i], to[i], context);
        }
    }
};

}  // namespace engine
