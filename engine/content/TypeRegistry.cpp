/*
 * Answers lookups over registered types and moves field values in and out of objects known only by
 * a void pointer. Registration fills the maps first, bases before derived types. Loading then
 * finds a TypeInfo by name or C++ type and hands each value to the binding of that name. Mistakes
 * in content go to the ReadContext, while mistakes in registration throw std::logic_error.
 */
#include "engine/content/TypeRegistry.h"

#include <algorithm>

namespace engine {

bool TypeInfo::IsA(std::type_index type) const {
    // Starts at the type itself and climbs one base at a time: NewPlayerCar passes for NewCarClass
    // on the second step, but NewCarClass fails for NewPlayerCar.
    for (const TypeInfo* info = this; info != nullptr; info = info->base_) {
        if (info->type_ == type) {
            return true;
        }
    }
    return false;
}

const FieldBinding* TypeInfo::FindField(std::string_view name) const {
    const auto found = fieldsByName_.find(name);
    return found != fieldsByName_.end() ? found->second : nullptr;
}

void TypeInfo::AddField(std::unique_ptr<FieldBinding> field) {
    // The map borrows the pointer that fields_ owns, which stays valid when the vector grows.
    // Inherited fields are already in the map, so a derived type can't reuse a base's field name.
    if (!fieldsByName_.emplace(field->Name(), field.get()).second) {
        throw std::logic_error("content type " + name_ + ": field " + field->Name() + " is registered twice");
    }
    fields_.push_back(std::move(field));
}

// `self` must be the object's address as this exact type, since bindings cast it back without a
// check.
void TypeInfo::ReadFields(void* self, const nlohmann::json& fields, ReadContext& context) const {
    if (!fields.is_object()) {
        context.Error("expected an object of " + name_ + " fields");
        return;
    }
    for (auto entry = fields.begin(); entry != fields.end(); ++entry) {
        // The scope must live until the field is read, so that errors carry its key. A bad field
        // doesn't stop the loop, so one pass reports them all.
        const ReadContext::FieldScope scope = context.Enter(entry.key());
        if (const FieldBinding* field = FindField(entry.key())) {
            field->Read(self, entry.value(), context);
        } else {
            context.Error(name_ + " has no such field");
        }
    }
    // Looks only for absent keys; a required key holding null counts as present here and is
    // reported by its binding's Read.
    CheckRequired([&fields](const FieldBinding& field) { return fields.contains(field.Name()); }, context);
}

void TypeInfo::CheckRequired(const std::function<bool(const FieldBinding&)>& isSet,
                             ReadContext& context) const {
    for (const std::unique_ptr<FieldBinding>& field : fields_) {
        if (field->Required() && !isSet(*field)) {
            const ReadContext::FieldScope scope = context.Enter(field->Name());
            context.Error("must be set");
        }
    }
}

void TypeInfo::CopyFields(const void* from, void* to, const CopyContext& context) const {
    for (const std::unique_ptr<FieldBinding>& field : fields_) {
        field->Copy(from, to, context);
    }
}

void TypeInfo::RunAfterLoad(void* self) const {
    if (afterLoad_) {
        afterLoad_(self);
    }
}

std::vector<std::string> TypeInfo::RunCheck(void* self) const {
    return check_ ? check_(self) : std::vector<std::string>{};
}

bool TypeRegistry::AddLibrary(void (*registration)(TypeRegistry&)) {
    if (std::find(libraries_.begin(), libraries_.end(), registration) != libraries_.end()) {
        return false;
    }
    // Recorded before the caller adds its types, so libraries that register each other don't
    // recurse forever.
    libraries_.push_back(registration);
    return true;
}

TypeInfo& TypeRegistry::AddInfo(std::string name, TypeKind kind, const std::type_info& type) {
    if (name.empty()) {
        name = ShortTypeName(type);
    }
    // Both checks come before any change, so a throw leaves the registry as it was.
    if (types_.contains(type)) {
        throw std::logic_error("content type " + ShortTypeName(type) + " is registered twice");
    }
    if (byName_.contains(name)) {
        throw std::logic_error("two content types are registered as " + name);
    }
    // Held by unique_ptr because both maps and derived types' base_ keep this address while infos_
    // grows.
    infos_.push_back(std::make_unique<TypeInfo>(name, kind, type));
    TypeInfo& info = *infos_.back();
    types_.emplace(type, &info);
    byName_.emplace(std::move(name), &info);
    return info;
}

void TypeRegistry::AddEnum(const std::type_info& type, EnumInfo info) {
    if (!enums_.emplace(type, std::move(info)).second) {
        throw std::logic_error("enum " + ShortTypeName(type) + " is registered twice");
    }
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    const auto found = byName_.find(name);
    return found != byName_.end() ? found->second : nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    const auto found = types_.find(type);
    return found != types_.end() ? found->second : nullptr;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
    const auto found = enums_.find(type);
    return found != enums_.end() ? &found->second : nullptr;
}

std::string TypeRegistry::NameOf(const std::type_info& type) const {
    if (const TypeInfo* info = Find(type)) {
        return info->Name();
    }
    if (const EnumInfo* info = FindEnum(type)) {
        return info->name;
    }
    return ShortTypeName(type);
}

}  // namespace engine
