/*
 * Follows one icon through three grants, starting from texts that still hold an old count, to show
 * that initializing clears both texts and that the count appears from the second grant on.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "hud/SmallPowerupIconScript.h"
#include "hud/tests/InterfaceFixture.h"

namespace {

class SmallPowerupIconTest : public hud::testing::InterfaceTest {};

TEST_F(SmallPowerupIconTest,
       AFirstGrantShowsThePictureWithoutACountAndEveryLaterOneShowsTheCountOnBothTexts) {
    auto& icon = *Make("Interface/SmallPowerupIcon").GetComponent<SmallPowerupIconScript>();
    icon.PowerupCountText->text = "x7";  // left by the car that held it before
    icon.PowerupCountTextOutline->text = "x7";

    icon.InitializeIcon("Powerups/SmallBomb");
    EXPECT_EQ(icon.PowerupSprite->sprite, "Powerups/SmallBomb");
    // Count and text are recorded together after each grant, so one comparison covers the whole
    // sequence and a failure prints all of it.
    std::vector<std::pair<int, std::string>> shown{{icon.PowerupCount, icon.PowerupCountText->text}};
    icon.Increment();
    shown.emplace_back(icon.PowerupCount, icon.PowerupCountText->text);
    icon.Increment();
    shown.emplace_back(icon.PowerupCount, icon.PowerupCountText->text);

    EXPECT_EQ(shown, (std::vector<std::pair<int, std::string>>{{1, ""}, {2, "x2"}, {3, "x3"}}));
    EXPECT_EQ(icon.PowerupCountTextOutline->text, "x3");
}

}  // namespace
