/*
 * Keeps a name and a 32-bit collision mask for each layer, where bit b of entry a says whether a
 * and b collide. SetCollide writes both entries of a pair, so Collide and CollisionMask need to
 * read just one. Layer numbers are range-checked before they index an array or shift a bit.
 */
#include "engine/core/LayerTable.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

bool ValidLayer(int layer) {
    return layer >= 0 && layer < kLayerCount;
}

}  // namespace

// Every pair collides until SetCollide turns it off.
LayerTable::LayerTable() {
    names_[0] = "Default";
    collides_.fill(kAllLayers);
}

int LayerTable::NameToLayer(std::string_view name) const {
    // Unnamed layers hold an empty string, so without this test an empty name would match the
    // first of them.
    if (name.empty()) {
        return -1;
    }
    // When two layers share a name, the lower number wins.
    for (int layer = 0; layer < kLayerCount; ++layer) {
        if (names_[static_cast<std::size_t>(layer)] == name) {
            return layer;
        }
    }
    return -1;
}

const std::string& LayerTable::LayerToName(int layer) const {
    // The function returns a reference, so the empty result needs storage that outlives the call.
    static const std::string kNone;
    return ValidLayer(layer) ? names_[static_cast<std::size_t>(layer)] : kNone;
}

void LayerTable::SetName(int layer, std::string name) {
    if (!ValidLayer(layer)) {
        Log::Error("A layer must be between 0 and 31, not " + std::to_string(layer));
        return;
    }
    names_[static_cast<std::size_t>(layer)] = std::move(name);
}

LayerMask LayerTable::Mask(std::initializer_list<std::string_view> names) const {
    LayerMask mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer >= 0) {
            mask |= LayerMask{1} << layer;
        }
    }
    return mask;
}

bool LayerTable::Collide(int a, int b) const {
    return ValidLayer(a) && ValidLayer(b) && (collides_[static_cast<std::size_t>(a)] >> b & 1u) != 0;
}

void LayerTable::SetCollide(int a, int b, bool collide) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Error("Layers must be between 0 and 31");
        return;
    }
    // The table stays symmetric because each entry gets the other's bit: turning off 3 and 5
    // leaves entry 3 at 0xFFFFFFDF and entry 5 at 0xFFFFFFF7.
    auto set = [collide](LayerMask& mask, int bit) {
        mask = collide ? (mask | LayerMask{1} << bit) : (mask & ~(LayerMask{1} << bit));
    };
    set(collides_[static_cast<std::size_t>(a)], b);
    set(collides_[static_cast<std::size_t>(b)], a);
}

LayerMask LayerTable::CollisionMask(int layer) const {
    return ValidLayer(layer) ? collides_[static_cast<std::size_t>(layer)] : 0;
}

}  // namespace engine
