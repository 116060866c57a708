#pragma once
// What shows an object: a material with named colour properties ("_OverlayColor", "_Color") and a box
// around the mesh. Nothing is drawn; the colours and the material are state that tests read.

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"

namespace engine {

struct MaterialColor {
    static void Describe(TypeBuilder<MaterialColor>& type);

    std::string name;  // the property ("_OverlayColor")
    Color color;
};

// A material as content makes it, shared by every renderer that names it.
class Material : public Asset {
public:
    static void Describe(TypeBuilder<Material>& type);

    std::vector<MaterialColor> colors;
};

class Renderer : public Component {
public:
    static void Describe(TypeBuilder<Renderer>& type);

    // The shared material the renderer shows until it is given another; may be empty.
    AssetRef<Material> material;
    // The mesh's box in the object's own space.
    Bounds bounds;
    // The root of the static batch the mesh was combined into; empty while it is not in one.
    Ref<SceneObject> staticBatchRoot;

    // Shows another material and forgets the colours set on the old one.
    void SetMaterial(AssetRef<Material> shared);
    // A colour property: the renderer's own copy once a colour was set, else the shared material's.
    // A missing property logs an error and reads as clear.
    bool HasColor(std::string_view property) const;
    Color GetColor(std::string_view property) const;
    // Sets the colour on the renderer's own copy of its material, which is made from the shared one
    // the first time, so other renderers of the material keep their colours.
    void SetColor(std::string_view property, const Color& color);

    // The mesh's box carried into world space by the object's transform.
    Bounds WorldBounds() const;

private:
    const std::vector<MaterialColor>* Colors() const;

    std::vector<MaterialColor> ownColors_;
    bool ownsColors_ = false;
};

// Static batching: combines the meshes of the renderers on `objects` into one under `root`, for
// geometry that never moves. Nothing is drawn, so combining marks each renderer with its batch's root.
void CombineStatic(const std::vector<SceneObject*>& objects, SceneObject& root);

}  // namespace engine
