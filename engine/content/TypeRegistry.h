#pragma once
// The types that content can name, each with its fields.
//
// A type describes itself with a static Describe beside the class, defined in the class's own source
// file, naming its content fields and its named operations:
//
//     class NewPlayerCar : public NewCarClass {
//     public:
//         static void Describe(engine::TypeBuilder<NewPlayerCar>& type);
//     };
//
//     void NewPlayerCar::Describe(engine::TypeBuilder<NewPlayerCar>& type) {
//         type.Base<NewCarClass>()                  // the base's fields, hooks and operations come along
//             .Field("boostTime", &NewPlayerCar::boostTime, engine::NonZero)   // also Positive, Required
//             .AfterLoad(&NewPlayerCar::OnAfterLoad)
//             .Operation("RemoveInvincibility", &NewPlayerCar::RemoveInvincibility);
//     }
//
// An enum names its values once beside itself (engine/core/EnumNames.h). Each library lists its
// types in one registration function, one line a type, bases first; it registers the libraries it
// stands on first, and a second call does nothing:
//
//     void RegisterCombatContent(engine::TypeRegistry& registry) {
//         if (!registry.AddLibrary(RegisterCombatContent)) {
//             return;
//         }
//         RegisterCommonContent(registry);
//         registry.Add<DamageType>();
//         registry.Add<NewCarClass>();
//         registry.Add<NewPlayerCar>();
//     }
//
// Add<T> picks the kind from the type: an enum, a component (derived from engine::Component), a data
// asset (derived from engine::Asset), else a plain record held by value in fields. A type is named
// after its class. Field names are the names content uses. In content, a missing field keeps the
// type's default and an unknown field is an error. Misuse of the registry itself (a type or a field
// registered twice, a base that is not registered) is a programming error and throws
// std::logic_error.

#include <functional>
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
#include "engine/content/ContentError.h"
#include "engine/content/Describe.h"
#include "engine/content/ValueCodec.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Operations.h"

namespace engine {

// Marks a field whose zero (a number) or emptiness (a text or a list) content may not have, because
// the code divides by it or picks from it.
inline constexpr struct NonZeroTag {
} NonZero;

// Marks a number, or a vector each of whose components, must be above 0: a mass, a size, a radius.
inline constexpr struct PositiveTag {
} Positive;

// Marks a reference (to an object, a component, an asset or a template) that content must set: a
// missing or null one fails the load. On a text or a list it also asks for one that is not empty.
inline constexpr struct RequiredTag {
} Required;

// One registered field: reads it from content and copies it between two objects of its type.
class FieldBinding {
public:
    explicit FieldBinding(std::string name) : name_(std::move(name)) {}
    virtual ~FieldBinding() = default;
    FieldBinding(const FieldBinding&) = delete;
    FieldBinding& operator=(const FieldBinding&) = delete;

    const std::string& Name() const { return name_; }
    // Content must give it a value that is not null.
    virtual bool Required() const { return false; }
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
    // Reads the fields of a JSON object into `self`; unknown names and required fields that it leaves
    // out are reported.
    void ReadFields(void* self, const nlohmann::json& fields, ReadContext& context) const;
    // Reports each required field for which `isSet` is false.
    void CheckRequired(const std::function<bool(const FieldBinding&)>& isSet, ReadContext& context) const;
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

template <class V>
concept CanBePositive = std::is_arithmetic_v<V> || std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3>;

template <class V>
struct IsReference : std::false_type {};
template <class T>
struct IsReference<Ref<T>> : std::true_type {};
template <class T>
struct IsReference<AssetRef<T>> : std::true_type {};
template <>
struct IsReference<Prefab> : std::true_type {};

enum class Rule { None, NonZero, Positive, Required };

template <class T, class V>
class MemberField final : public FieldBinding {
public:
    MemberField(std::string name, V T::*member, Rule rule)
        : FieldBinding(std::move(name)), member_(member), rule_(rule) {}

    bool Required() const override { return rule_ == Rule::Required; }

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
        const int errorsBefore = context.ErrorCount();
        ValueCodec<V>::Read(value, slot, context);
        if (context.ErrorCount() != errorsBefore) {
            return;
        }
        if constexpr (CanBeZero<V>) {
            bool zero = false;
            if constexpr (std::is_arithmetic_v<V>) {
                zero = slot == V{};
            } else {
                zero = slot.empty();
            }
            if ((rule_ == Rule::NonZero || (rule_ == Rule::Required && !std::is_arithmetic_v<V>)) && zero) {
                context.Error("must not be zero or empty");
            }
        }
        if constexpr (CanBePositive<V>) {
            bool positive = true;
            if constexpr (std::is_arithmetic_v<V>) {
                positive = slot > V{};
            } else {
                for (glm::length_t i = 0; i < V::length(); ++i) {
                    positive = positive && slot[i] > 0.0f;
                }
            }
            if (rule_ == Rule::Positive && !positive) {
                context.Error("must be above 0");
            }
        }
        if (rule_ == Rule::Required && value.is_null()) {
            context.Error("must be set");
        }
    }

    V T::*member_;
    Rule rule_;
};

// A base's field seen from a derived type: converts the derived address to the base's first.
class InheritedField final : public FieldBinding {
public:
    InheritedField(const FieldBinding& field, void* (*toBase)(void*))
        : FieldBinding(field.Name()), field_(field), toBase_(toBase) {}

    bool Required() const override { return field_.Required(); }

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
        if constexpr (std::is_base_of_v<Component, T>) {
            OperationTable::Of<T>().Inherit(OperationTable::Of<B>());
        }
        return *this;
    }

    // A field, by member pointer; `Owner` is T or one of its bases.
    template <class Owner, class V>
    TypeBuilder& Field(std::string name, V Owner::*member) {
        return AddField<Owner, V>(std::move(name), member, detail::Rule::None);
    }
    template <class Owner, class V>
    TypeBuilder& Field(std::string name, V Owner::*member, NonZeroTag /*nonZero*/) {
        static_assert(detail::CanBeZero<V>, "NonZero applies to numbers, texts and lists");
        return AddField<Owner, V>(std::move(name), member, detail::Rule::NonZero);
    }
    template <class Owner, class V>
    TypeBuilder& Field(std::string name, V Owner::*member, PositiveTag /*positive*/) {
        static_assert(detail::CanBePositive<V>, "Positive applies to numbers and vectors");
        return AddField<Owner, V>(std::move(name), member, detail::Rule::Positive);
    }
    template <class Owner, class V>
    TypeBuilder& Field(std::string name, V Owner::*member, RequiredTag /*required*/) {
        static_assert(detail::IsReference<V>::value || (detail::CanBeZero<V> && !std::is_arithmetic_v<V>),
                      "Required applies to references, texts and lists");
        return AddField<Owner, V>(std::move(name), member, detail::Rule::Required);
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
    // returns is an error of the asset's file, and the load fails. A derived type's check runs after
    // its base's, whose problems still count.
    template <class Owner>
    TypeBuilder& Check(std::vector<std::string> (Owner::*check)() const) {
        static_assert(std::is_base_of_v<Owner, T>, "the check must be a member of the type or of a base");
        static_assert(std::is_base_of_v<Asset, T>, "checks run on assets");
        info_.check_ = [check, before = info_.check_](void* self) {
            std::vector<std::string> problems = before ? before(self) : std::vector<std::string>{};
            for (std::string& problem : (static_cast<const T*>(self)->*check)()) {
                problems.push_back(std::move(problem));
            }
            return problems;
        };
        return *this;
    }

    // Components only: a member function that delayed calls and animation events call by name.
    template <class Owner>
    TypeBuilder& Operation(std::string name, void (Owner::*operation)()) {
        static_assert(std::is_base_of_v<Owner, T>, "the operation must be a member of the type or of a base");
        static_assert(std::is_base_of_v<Component, T>, "operations belong to components");
        OperationTable::Of<T>().Add(std::move(name), static_cast<void (T::*)()>(operation));
        return *this;
    }

private:
    template <class Owner, class V>
    TypeBuilder& AddField(std::string name, V Owner::*member, detail::Rule rule) {
        static_assert(std::is_base_of_v<Owner, T>, "the field must be a member of the type or of a base");
        V T::*own = member;
        info_.AddField(std::make_unique<detail::MemberField<T, V>>(std::move(name), own, rule));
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

    // Starts the registration of a library, whose function is `registration`: true the first time,
    // false when that library's types are registered already.
    bool AddLibrary(void (*registration)(TypeRegistry&));

    // A type, of the kind its class makes it, described by its Describe when it has one.
    template <class T>
    void Add();

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    const EnumInfo* FindEnum(std::type_index type) const;
    // The registered name of a type, or its class name when it is not registered.
    std::string NameOf(const std::type_info& type) const;

    // A check of the whole pack, for what no one asset can tell alone (a stage naming another by its
    // ID, a timeline that the flow of a screen needs). Every check runs once each asset's fields are
    // read and its own check passed; each error it returns fails the load.
    using PackCheck = std::vector<ContentError> (*)(const Content& content);
    void AddPackCheck(PackCheck check) { packChecks_.push_back(check); }
    const std::vector<PackCheck>& PackChecks() const { return packChecks_; }

private:
    TypeInfo& AddInfo(std::string name, TypeKind kind, const std::type_info& type);
    void AddEnum(const std::type_info& type, EnumInfo info);

    std::vector<std::unique_ptr<TypeInfo>> infos_;
    std::unordered_map<std::type_index, TypeInfo*> types_;
    std::map<std::string, TypeInfo*, std::less<>> byName_;
    std::unordered_map<std::type_index, EnumInfo> enums_;
    std::vector<void (*)(TypeRegistry&)> libraries_;
    std::vector<PackCheck> packChecks_;
};

namespace detail {

// True when T declares a Describe of its own, not only one it inherits.
template <class T>
concept DescribesItself = requires {
    { &T::Describe } -> std::same_as<void (*)(TypeBuilder<T>&)>;
};

}  // namespace detail

template <class T>
void TypeRegistry::Add() {
    if constexpr (std::is_enum_v<T>) {
        static_assert(NamedEnum<T>, "an enum names its values beside itself with NamesOf (EnumNames.h)");
        EnumInfo info{ShortTypeName(typeid(T)), {}};
        for (const EnumEntry<T>& entry : EnumNamesOf<T>()) {
            info.values.emplace_back(std::string(entry.name), static_cast<std::int64_t>(entry.value));
        }
        AddEnum(typeid(T), std::move(info));
    } else {
        static_assert(std::is_class_v<T>, "content types are classes and enums");
        static_assert(
            !requires { &T::Describe; } || detail::DescribesItself<T>,
            "a class whose base describes itself needs a Describe of its own, naming the base");
        TypeInfo* info = nullptr;
        if constexpr (std::is_base_of_v<Component, T>) {
            info = &AddInfo(ShortTypeName(typeid(T)), TypeKind::Component, typeid(T));
            if constexpr (!std::is_abstract_v<T>) {
                info->addComponent_ = [](SceneObject& object) -> Component& {
                    return object.AddComponent<T>();
                };
            }
            info->componentSelf_ = [](Component& component) -> void* {
                return detail::DownCast<T>(&component);
            };
        } else if constexpr (std::is_base_of_v<Asset, T>) {
            info = &AddInfo(ShortTypeName(typeid(T)), TypeKind::Asset, typeid(T));
            if constexpr (!std::is_abstract_v<T>) {
                info->newAsset_ = []() -> std::unique_ptr<Asset> { return std::make_unique<T>(); };
            }
            info->assetSelf_ = [](Asset& asset) -> void* { return static_cast<T*>(&asset); };
        } else {
            info = &AddInfo(ShortTypeName(typeid(T)), TypeKind::Record, typeid(T));
        }
        info->abstract_ = std::is_abstract_v<T>;
        if constexpr (detail::DescribesItself<T>) {
            TypeBuilder<T> builder(types_, *info);
            T::Describe(builder);
        }
    }
}

}  // namespace engine
