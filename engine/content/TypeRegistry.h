#pragma once
// The types that content can name, each with its fields.
//
// Every library registers its types in one function, called explicitly by the app and by the tests
// that need them (static registration is unreliable in static libraries):
//
//     void RegisterCombatContent(engine::TypeRegistry& registry) {
//         registry.RegisterEnum<DamageType>({{"Bullet", DamageType::Bullet}, {"Fire", DamageType::Fire}});
//         registry.RegisterRecord<QueuedNumber>().Field("Value", &QueuedNumber::Value);
//         registry.RegisterAsset<Item>()
//             .Field("ID", &Item::ID)
//             .Field("priceValue", &Item::priceValue)
//             .AfterLoad(&Item::OnAfterLoad);
//         registry.RegisterAsset<WeaponScriptable>()
//             .Base<Item>()                                   // Item's fields and hook come along
//             .Field("baseBulletAmount", &WeaponScriptable::baseBulletAmount, engine::NonZero)
//             .Field("weaponPrefab", &WeaponScriptable::weaponPrefab);
//         registry.RegisterComponent<NewCarClass>()
//             .Field("hitEffect", &NewCarClass::hitEffect)
//             .Field("vehicleBehaviour", &NewCarClass::vehicleBehaviour);
//     }
//
// The app calls each library's function in dependency order before it loads content. A type is
// registered once, under its class name unless another name is given; register a base before the
// types derived from it. Field names are the names content uses. In content, a missing field keeps
// the type's default and an unknown field is an error. Misuse of the registry itself (a type or a
// field registered twice, a base that is not registered) is a programming error and throws
// std::logic_error.

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Asset.h"
#include "engine/content/ValueCodec.h"
#include "engine/core/Component.h"

namespace engine {

// Marks a field whose zero (a number) or emptiness (a text or a list) content may not have, because
// the code divides by it or picks from it.
inline constexpr struct NonZeroTag {
} NonZero;

// One registered field: reads it from content and copies it between two objects of its type.
class FieldBinding {
public:
    explicit FieldBinding(std::string name) : name_(std::move(name)) {}
    virtual ~FieldBinding() = default;
    FieldBinding(const FieldBinding&) = delete;
    FieldBinding& operator=(const FieldBinding&) = delete;

    const std::string& Name() const { return name_; }
    // `self` points at an object of the type the field was registered on.
    virtual void Read(void* self, const nlohmann::json& value, ReadContext& context) const = 0;
    // Reads into a scratch value: how content is checked before any object exists.
    virtual void Check(const nlohmann::json& value, ReadContext& context) const = 0;
    virtual void Copy(const void* from, void* to, const CopyContext& context) const = 0;

private:
    std::string name_;
};

enum class TypeKind { Record, Asset, Component };

class TypeInfo {
public:
    TypeInfo(std::string name, TypeKind kind, std::type_index type)
        : name_(std::move(name)), kind_(kind), type_(type) {}
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    const std::string& Name() const { return name_; }
    TypeKind Kind() const { return kind_; }
    std::type_index Type() const { return type_; }
    const TypeInfo* Base() const { return base_; }
    // True for the type itself and for each registered base.
    bool IsA(std::type_index type) const;
    // An abstract type can be a base and be referred to, but content cannot make one.
    bool IsAbstract() const { return abstract_; }

    // Own and inherited fields, base fields first.
    const std::vector<std::unique_ptr<FieldBinding>>& Fields() const { return fields_; }
    const FieldBinding* FindField(std::string_view name) const;
    // Reads the fields of a JSON object into `self`; unknown names are reported.
    void ReadFields(void* self, const nlohmann::json& fields, ReadContext& context) const;
    void CopyFields(const void* from, void* to, const CopyContext& context) const;
    void RunAfterLoad(void* self) const;
    // The problems the type's check finds; none when it has no check.
    std::vector<std::string> RunCheck(void* self) const;

    // Components: adds a new one to `object`; the component's address as its registered type.
    Component& AddTo(SceneObject& object) const { return addComponent_(object); }
    void* SelfOf(Component& component) const { return componentSelf_(component); }
    // Assets: a new instance; the asset's address as its registered type.
    std::unique_ptr<Asset> NewAsset() const { return newAsset_(); }
    void* SelfOf(Asset& asset) const { return assetSelf_(asset); }

private:
    template <class T>
    friend class TypeBuilder;
    friend class TypeRegistry;

    void AddField(std::unique_ptr<FieldBinding> field);

    std::string name_;
    TypeKind kind_;
    std::type_index type_;
    const TypeInfo* base_ = nullptr;
    bool abstract_ = false;
    std::vector<std::unique_ptr<FieldBinding>> fields_;
    std::map<std::string, const FieldBinding*, std::less<>> fieldsByName_;
    std::function<void(void*)> afterLoad_;
    std::function<std::vector<std::string>(void*)> check_;
    Component& (*addComponent_)(SceneObject&) = nullptr;
    void* (*componentSelf_)(Component&) = nullptr;
    std::unique_ptr<Asset> (*newAsset_)() = nullptr;
    void* (*assetSelf_)(Asset&) = nullptr;
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, std::int64_t>> values;
};

namespace detail {

template <class V>
concept CanBeZero = std::is_arithmetic_v<V> || requires(const V& value) {
    value.empty();
};

template <class T, class V>
class MemberField final : public FieldBinding {
public:
    MemberField(std::string name, V T::*member, bool nonZero)
        : FieldBinding(std::move(name)), member_(member), nonZero_(nonZero) {}

    void Read(void* self, const nlohmann::json& value, ReadContext& context) const override {
        ReadInto(static_cast<T*>(self)->*member_, value, context);
    }
    void Check(const nlohmann::json& value, ReadContext& context) const override {
        V scratch{};
        ReadInto(scratch, value, context);
    }
    void Copy(const void* from, void* to, const CopyContext& context) const override {
        ValueCodec<V>::Copy(static_cast<const T*>(from)->*member_, static_cast<T*>(to)->*member_, context);
    }

private:
    void ReadInto(V& slot, const nlohmann::json& value, ReadContext& context) const {
        ValueCodec<V>::Read(value, slot, context);
        if constexpr (CanBeZero<V>) {
            bool zero = false;
            if constexpr (std::is_arithmetic_v<V>) {
                zero = slot == V{};
            } else {
                zero = slot.empty();
            }
            if (nonZero_ && zero) {
                context.Error("must not be zero or empty");
            }
        }
    }

    V T::*member_;
    bool nonZero_;
};

// A base's field seen from a derived type: converts the derived address to the base's first.
class InheritedField final : public FieldBinding {
public:
    InheritedField(const FieldBinding& field, void* (*toBase)(void*))
        : FieldBinding(field.Name()), field_(field), toBase_(toBase) {}

    void Read(void* self, const nlohmann::json& value, ReadContext& context) const override {
        field_.Read(toBase_(self), value, context);
    }
    void Check(const nlohmann::json& value, ReadContext& context) const override {
        field_.Check(value, context);
    }
    void Copy(const void* from, void* to, const CopyContext& context) const override {
        field_.Copy(toBase_(const_cast<void*>(from)), toBase_(to), context);
    }

private:
    const FieldBinding& field_;
    void* (*toBase_)(void*);
};

}  // namespace detail

template <class T>
class TypeBuilder {
public:
    TypeBuilder(const std::unordered_map<std::type_index, TypeInfo*>& types, TypeInfo& info)
        : types_(types), info_(info) {}

    // Inherits the fields and the after-load hook of the registered base B. Call it first.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>,
                      "Base<B> needs a base class of the type");
        const auto found = types_.find(std::type_index(typeid(B)));
        if (found == types_.end() || found->second->Kind() != info_.Kind()) {
            throw std::logic_error("content type " + info_.Name() +
                                   ": its base is not registered as the same kind");
        }
        if (info_.base_ != nullptr || !info_.fields_.empty()) {
            throw std::logic_error("content type " + info_.Name() + ": Base<> comes once, before any field");
        }
        const TypeInfo& base = *found->second;
        info_.base_ = &base;
        void* (*toBase)(void*) = [](void* self) -> void* { return static_cast<B*>(static_cast<T*>(self)); };
        for (const std::unique_ptr<FieldBinding>& field : base.Fields()) {
            info_.AddField(std::make_unique<detail::InheritedField>(*field, toBase));
        }
        if (base.afterLoad_) {
            info_.afterLoad_ = [hook = base.afterLoad_, toBase](void* self) { hook(toBase(self)); };
        }
        if (base.check_) {
            info_.check_ = [check = base.check_, toBase](void* self) { return check(toBase(self)); };
        }
        return *this;
    }

    // A field, by member pointer; `Owner` is T or one of its bases.
    template <class Owner, class V>
    TypeBuilder& Field(std::string name, V Owner::*member) {
        return AddField<Owner, V>(std::move(name), member, false);
    }
    template <class Owner, class V>
    TypeBuilder& Field(std::string name, V Owner::*member, NonZeroTag /*nonZero*/) {
        static_assert(detail::CanBeZero<V>, "NonZero applies to numbers, texts and lists");
        return AddField<Owner, V>(std::move(name), member, true);
    }

    // Runs on each object of the type once its fields are set: on an asset after every asset is
    // loaded, on a component before its wake step. A derived type's hook replaces its base's; a hook
    // that is a virtual function reaches the derived type's override anyway.
    template <class Owner>
    TypeBuilder& AfterLoad(void (Owner::*hook)()) {
        static_assert(std::is_base_of_v<Owner, T>, "the hook must be a member of the type or of a base");
        info_.afterLoad_ = [hook](void* self) { (static_cast<T*>(self)->*hook)(); };
        return *this;
    }

    // Assets only: a check of what one field alone cannot tell (a transition to a state that does not
    // exist). It runs once every asset's fields are read, before the after-load hooks; each problem it
    // returns is an error of the asset's file, and the load fails.
    template <class Owner>
    TypeBuilder& Check(std::vector<std::string> (Owner::*check)() const) {
        static_assert(std::is_base_of_v<Owner, T>, "the check must be a member of the type or of a base");
        static_assert(std::is_base_of_v<Asset, T>, "checks run on assets");
        info_.check_ = [check](void* self) { return (static_cast<const T*>(self)->*check)(); };
        return *this;
    }

private:
    template <class Owner, class V>
    TypeBuilder& AddField(std::string name, V Owner::*member, bool nonZero) {
        static_assert(std::is_base_of_v<Owner, T>, "the field must be a member of the type or of a base");
        V T::*own = member;
        info_.AddField(std::make_unique<detail::MemberField<T, V>>(std::move(name), own, nonZero));
        return *this;
    }

    const std::unordered_map<std::type_index, TypeInfo*>& types_;
    TypeInfo& info_;
};

class TypeRegistry {
public:
    TypeRegistry() = default;
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    // A scene component type. An abstract class can be registered as a base.
    template <class T>
    TypeBuilder<T> RegisterComponent(std::string name = {}) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        TypeInfo& info = Add(std::move(name), TypeKind::Component, typeid(T));
        info.abstract_ = std::is_abstract_v<T>;
        if constexpr (!std::is_abstract_v<T>) {
            info.addComponent_ = [](SceneObject& object) -> Component& { return object.AddComponent<T>(); };
        }
        info.componentSelf_ = [](Component& component) -> void* { return static_cast<T*>(&component); };
        return TypeBuilder<T>(types_, info);
    }

    // A data asset type. An abstract class can be registered as a base.
    template <class T>
    TypeBuilder<T> RegisterAsset(std::string name = {}) {
        static_assert(std::is_base_of_v<Asset, T>, "data assets derive from engine::Asset");
        TypeInfo& info = Add(std::move(name), TypeKind::Asset, typeid(T));
        info.abstract_ = std::is_abstract_v<T>;
        if constexpr (!std::is_abstract_v<T>) {
            info.newAsset_ = []() -> std::unique_ptr<Asset> { return std::make_unique<T>(); };
        }
        info.assetSelf_ = [](Asset& asset) -> void* { return static_cast<T*>(&asset); };
        return TypeBuilder<T>(types_, info);
    }

    // A plain record held by value in fields (structs, lists of structs).
    template <class T>
    TypeBuilder<T> RegisterRecord(std::string name = {}) {
        static_assert(std::is_class_v<T> && !std::is_base_of_v<Component, T> && !std::is_base_of_v<Asset, T>,
                      "records are plain classes, neither components nor assets");
        return TypeBuilder<T>(types_, Add(std::move(name), TypeKind::Record, typeid(T)));
    }

    // An enum with its names; content gives a name or one of the numbers.
    template <class E>
    void RegisterEnum(std::initializer_list<std::pair<std::string_view, E>> values, std::string name = {}) {
        static_assert(std::is_enum_v<E>, "RegisterEnum takes an enum");
        EnumInfo info{name.empty() ? ShortTypeName(typeid(E)) : std::move(name), {}};
        for (const auto& [valueName, value] : values) {
            info.values.emplace_back(std::string(valueName), static_cast<std::int64_t>(value));
        }
        AddEnum(typeid(E), std::move(info));
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    const EnumInfo* FindEnum(std::type_index type) const;
    // The registered name of a type, or its class name when it is not registered.
    std::string NameOf(const std::type_info& type) const;

private:
    TypeInfo& Add(std::string name, TypeKind kind, const std::type_info& type);
    void AddEnum(const std::type_info& type, EnumInfo info);

    std::vector<std::unique_ptr<TypeInfo>> infos_;
    std::unordered_map<std::type_index, TypeInfo*> types_;
    std::map<std::string, TypeInfo*, std::less<>> byName_;
    std::unordered_map<std::type_index, EnumInfo> enums_;
};

}  // namespace engine
