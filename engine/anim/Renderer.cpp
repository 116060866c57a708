/*
 * Answers colour reads and writes from one of two lists: the shared material's, or the renderer's
 * own once a colour has been set. Reads go through Colors, which picks the list, and Find, which
 * searches it by name. SetColor switches to the own list before it writes, so the shared one is
 * not changed here, and SetMaterial undoes that switch. The rest places the mesh's box in the
 * world, marks static batches and describes the fields.
 */
#include "engine/anim/Renderer.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// A template so that one search serves both the const list of the reads and the writable list of
// SetColor. The first entry of that name wins.
template <class Colors>
auto Find(Colors& colors, std::string_view property) {
    return std::find_if(colors.begin(), colors.end(),
                        [property](const MaterialColor& entry) { return entry.name == property; });
}

}  // namespace

void Renderer::SetMaterial(AssetRef<Material> shared) {
    material = shared;
    ownColors_.clear();
    ownsColors_ = false;
}

// Null when there is neither an own list nor a material, so callers check before they search.
const std::vector<MaterialColor>* Renderer::Colors() const {
    if (ownsColors_) {
        return &ownColors_;
    }
    return material ? &material->colors : nullptr;
}

bool Renderer::HasColor(std::string_view property) const {
    const std::vector<MaterialColor>* colors = Colors();
    return colors != nullptr && Find(*colors, property) != colors->end();
}

Color Renderer::GetColor(std::string_view property) const {
    if (const std::vector<MaterialColor>* colors = Colors()) {
        if (const auto entry = Find(*colors, property); entry != colors->end()) {
            return entry->color;
        }
    }
    Log::Error("Material doesn't have a color property '" + std::string(property) + "'", this);
    return colors::Clear;
}

void Renderer::SetColor(std::string_view property, const Color& color) {
    if (!ownsColors_) {
        if (material) {
            ownColors_ = material->colors;
        }
        // Set even without a material: the own list then starts empty and still answers later
        // reads.
        ownsColors_ = true;
    }
    if (const auto entry = Find(ownColors_, property); entry != ownColors_.end()) {
        entry->color = color;
    } else {
        ownColors_.push_back({std::string(property), color});
    }
}

Bounds Renderer::WorldBounds() const {
    return TransformBounds(Owner().LocalToWorld(), bounds);
}

void CombineStatic(const std::vector<SceneObject*>& objects, SceneObject& root) {
    for (const SceneObject* object : objects) {
        for (Renderer* renderer : object->GetComponents<Renderer>()) {
            renderer->staticBatchRoot = root;
        }
    }
}

void MaterialColor::Describe(TypeBuilder<MaterialColor>& type) {
    type.Field("name", &MaterialColor::name, NonZero).Field("color", &MaterialColor::color);
}

void Material::Describe(TypeBuilder<Material>& type) {
    type.Field("colors", &Material::colors);
}

void Renderer::Describe(TypeBuilder<Renderer>& type) {
    type.Field("material", &Renderer::material).Field("bounds", &Renderer::bounds);
}

}  // namespace engine
