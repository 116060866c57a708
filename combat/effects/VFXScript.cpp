/*
 * Names pooled effects by kind and number, and keeps a playing effect beside the object it
 * follows. Loaded copies get their id from MakeID; IdOf runs the same method on a scratch script
 * filled from the template, so both ids agree without a copy being built. LateFrameStep does the
 * following, and DisableStep ends it.
 */
#include "combat/effects/VFXScript.h"

#include <array>
#include <typeindex>

#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/content/ValueCodec.h"

namespace {

// Reads the VFXScript fields that a template's root sets into `values`; false when the root has none.
bool ReadRootFields(const engine::Template& effect, VFXScript& values) {
    bool found = false;
    for (const engine::TemplateComponent& component : effect.Nodes().front().components) {
        if (component.type->Type() != std::type_index(typeid(VFXScript))) {
            continue;
        }
        found = true;
        for (const engine::TemplateField& field : component.fields) {
            engine::ReadContext context(field.source->Owner(), field.source->File());
            // The binding writes straight into `values`, so a field the template leaves out keeps
            // its default, such as Number 0.
            field.binding->Read(&values, *field.value, context);
        }
    }
    return found;
}

}  // namespace

std::string VFXScript::IdOf(const engine::Prefab& effect) {
    if (const engine::SceneObject* object = effect.Object()) {
        const VFXScript* script = object->GetComponent<VFXScript>();
        return script != nullptr ? script->VFXID : std::string();
    }
    const engine::Template* source = effect.Source();
    if (source == nullptr) {
        return {};
    }
    // Only kind and number make the id, so a scratch component that never joins a scene will do.
    VFXScript values;
    if (!ReadRootFields(*source, values)) {
        return {};
    }
    values.MakeID();
    return values.VFXID;
}

void VFXScript::MakeID() {
    VFXID = std::string(engine::EnumName(VFXType)) + std::to_string(Number);
}

void VFXScript::LateFrameStep() {
    if (const engine::SceneObject* followed = target.Get()) {
        // The offset is added as it stands, without regard to the followed object's rotation.
        Owner().SetPosition(followed->Position() + offSet);
    }
}

void VFXScript::DisableStep() {
    if (target) {
        // Copies are reused, so a target left here would drag the next effect along.
        target.Reset();
        offSet = engine::Vec3{0.0f};
    }
}

void VFXScript::Describe(engine::TypeBuilder<VFXScript>& type) {
    type.Field("VFXType", &VFXScript::VFXType)
        .Field("Number", &VFXScript::Number)
        .AfterLoad(&VFXScript::MakeID);
}
