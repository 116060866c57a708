#pragma once
// Shared variables: named values a tree holds, which its tasks' fields may be bound to, so that the
// tasks of one tree read and write the same value and game code can set it by name.
//
// A variable type is a class that names itself (the name content uses) over the value it holds:
//
//     class SharedFloat : public SharedVariable<SharedFloat, float> {};
//
// A task field of type SharedField<SharedFloat> either holds a value of its own, given in content as
// the plain value, or is bound to a tree variable, given as {"variable": "LowHealth"}. The field is
// made with its task (`SharedField<SharedFloat> threshold{this};`) so that the tree finds it to bind.

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/ai/Task.h"
#include "engine/content/Describe.h"
#include "engine/content/ValueCodec.h"

namespace engine::bt {

class SharedVariableBase {
public:
    virtual ~SharedVariableBase() = default;

    virtual std::unique_ptr<SharedVariableBase> Clone() const = 0;
    // Takes the value of `other`, which must be of the same type; false when it is not.
    virtual bool Assign(const SharedVariableBase& other) = 0;

protected:
    SharedVariableBase() = default;
    SharedVariableBase(const SharedVariableBase&) = default;
    SharedVariableBase& operator=(const SharedVariableBase&) = default;
};

template <class Self, class V>
class SharedVariable : public SharedVariableBase {
public:
    using ValueType = V;

    SharedVariable() = default;
    SharedVariable(V value) : Value(std::move(value)) {}  // NOLINT(google-explicit-constructor)

    std::unique_ptr<SharedVariableBase> Clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
    bool Assign(const SharedVariableBase& other) override {
        const auto* same = dynamic_cast<const Self*>(&other);
        if (same == nullptr) {
            return false;
        }
        Value = same->Value;
        return true;
    }

    V Value{};
};

class SharedFloat : public SharedVariable<SharedFloat, float> {
public:
    using SharedVariable::SharedVariable;
    static void Describe(TypeBuilder<SharedFloat>& type);
};

class SharedInt : public SharedVariable<SharedInt, int> {
public:
    using SharedVariable::SharedVariable;
    static void Describe(TypeBuilder<SharedInt>& type);
};

class SharedBool : public SharedVariable<SharedBool, bool> {
public:
    using SharedVariable::SharedVariable;
    static void Describe(TypeBuilder<SharedBool>& type);
};

class SharedFieldBase {
public:
    virtual ~SharedFieldBase() = default;
    SharedFieldBase(const SharedFieldBase&) = delete;
    SharedFieldBase& operator=(const SharedFieldBase&) = delete;

    // The variable content binds the field to; empty when it holds its own value.
    const std::string& VariableName() const { return variable_; }
    // Where content bound it, for messages ("root.children[0].fields.AIScript").
    const std::string& BoundAt() const { return boundAt_; }
    // Binds the field to `variable`; false when the variable is of another type.
    virtual bool Bind(SharedVariableBase& variable) = 0;
    // Whether the field can be bound to `variable`.
    virtual bool Accepts(const SharedVariableBase& variable) const = 0;
    // The name of the variable type the field takes.
    virtual std::string TypeName() const = 0;

protected:
    // Null when it belongs to no task (a scratch value that content is checked with).
    explicit SharedFieldBase(Task* owner) {
        if (owner != nullptr) {
            owner->sharedFields_.push_back(this);
        }
    }

    std::string variable_;
    std::string boundAt_;
};

template <class V>
class SharedField final : public SharedFieldBase {
public:
    using ValueType = typename V::ValueType;

    SharedField() : SharedFieldBase(nullptr) {}
    explicit SharedField(Task* owner) : SharedFieldBase(owner) {}

    const ValueType& Get() const { return bound_ != nullptr ? bound_->Value : own_.Value; }
    void Set(ValueType value) { (bound_ != nullptr ? bound_->Value : own_.Value) = std::move(value); }

    bool Bind(SharedVariableBase& variable) override {
        bound_ = dynamic_cast<V*>(&variable);
        return bound_ != nullptr;
    }
    bool Accepts(const SharedVariableBase& variable) const override {
        return dynamic_cast<const V*>(&variable) != nullptr;
    }
    std::string TypeName() const override { return ShortTypeName(typeid(V)); }

private:
    friend struct engine::ValueCodec<SharedField<V>>;

    V own_;
    V* bound_ = nullptr;
};

}  // namespace engine::bt

namespace engine {

// A shared field in content: its own value, or {"variable": name}. Copying copies the value and the
// name, not a binding, which belongs to the tree the copy is made for.
template <class V>
struct ValueCodec<bt::SharedField<V>> {
    static constexpr bool kPlainCopy = false;
    static void Read(const nlohmann::json& json, bt::SharedField<V>& field, ReadContext& context) {
        if (json.is_object() && json.contains("variable")) {
            if (!detail::CheckKeys(json, {"variable"}, context)) {
                return;
            }
            field.boundAt_ = context.FieldPath();
            const ReadContext::FieldScope scope = context.Enter("variable");
            std::string name;
            ValueCodec<std::string>::Read(json["variable"], name, context);
            if (name.empty()) {
                context.Error("names no variable");
            }
            field.variable_ = std::move(name);
            return;
        }
        field.variable_.clear();
        ValueCodec<typename V::ValueType>::Read(json, field.own_.Value, context);
    }
    static void Copy(const bt::SharedField<V>& from, bt::SharedField<V>& to, const CopyContext& context) {
        ValueCodec<typename V::ValueType>::Copy(from.own_.Value, to.own_.Value, context);
        to.variable_ = from.variable_;
        to.boundAt_ = from.boundAt_;
    }
};

}  // namespace engine
