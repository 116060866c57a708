#pragma once
// The 32 object layers: their names and which pairs of layers collide. Content settings fill it at
// start-up; physics reads it for every contact and query.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

using LayerMask = std::uint32_t;

inline constexpr int kLayerCount = 32;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

class LayerTable {
public:
    LayerTable();

    // The layer of that name, or -1 when no layer has it.
    int NameToLayer(std::string_view name) const;
    // The name of the layer, empty when it has none.
    const std::string& LayerToName(int layer) const;
    void SetName(int layer, std::string name);
    // The mask of the named layers; unknown names add nothing.
    LayerMask Mask(std::initializer_list<std::string_view> names) const;

    bool Collide(int a, int b) const;
    void SetCollide(int a, int b, bool collide);
    // Layers that `layer` collides with.
    LayerMask CollisionMask(int layer) const;

private:
    std::array<std::string, kLayerCount> names_;
    std::array<LayerMask, kLayerCount> collides_;  // bit b of entry a: a and b collide
};

}  // namespace engine
