/*
 * Checks that a LayerTable finds layers by name and names by layer, builds masks from names and
 * keeps one collision setting for both orders of a pair.
 */
#include <gtest/gtest.h>

#include "engine/core/LayerTable.h"

namespace engine::testing {
namespace {

TEST(LayerTableTest, NamesMasksAndTheSymmetricMatrix) {
    LayerTable layers;
    layers.SetName(8, "Obstacle");
    layers.SetName(10, "Enemy");
    EXPECT_EQ(layers.NameToLayer("Obstacle"), 8);
    EXPECT_EQ(layers.NameToLayer("Missing"), -1);
    EXPECT_EQ(layers.NameToLayer(""), -1);
    EXPECT_EQ(layers.LayerToName(10), "Enemy");
    EXPECT_EQ(layers.LayerToName(40), "");
    // The unknown name adds no bit, which leaves 256 | 1024 = 1280.
    EXPECT_EQ(layers.Mask({"Obstacle", "Enemy", "Missing"}), (1u << 8) | (1u << 10));

    EXPECT_TRUE(layers.Collide(8, 10));
    // Set as (10, 8) and read back as (8, 10), to show the matrix is symmetric.
    layers.SetCollide(10, 8, false);
    EXPECT_FALSE(layers.Collide(8, 10));
    EXPECT_FALSE(layers.CollisionMask(8) & (1u << 10));
    EXPECT_TRUE(layers.Collide(8, 8));
    EXPECT_FALSE(layers.Collide(-1, 8));
}

}  // namespace
}  // namespace engine::testing
