/*
 * Checks the car catalogue's owned list, levels and index lookup on three cars built in memory.
 * Every test gets a new fixture, so a level changed in one does not reach the next. The cars are
 * declared before the catalogue that refers to them, and so outlive it.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "profile/CarsData.h"

namespace {

// A catalogue of three cars, loaded as content loads it.
class CarsDataTest : public ::testing::Test {
protected:
    CarsDataTest() {
        for (std::size_t i = 0; i < cars_.size(); ++i) {
            cars_[i].carName = kNames[i];
            cars_[i].OnAfterLoad();
            catalogue_.TotalCars.emplace_back(&cars_[i]);
        }
        // Runs last, because the first owned car is taken from the list filled above.
        catalogue_.OnAfterLoad();
    }

    static constexpr std::array<const char*, 3> kNames = {"LaraCar", "Buggy", "BossCar"};
    std::array<CarStatsScriptable, 3> cars_;
    CarsData catalogue_;
};

TEST_F(CarsDataTest, AFreshCatalogueOwnsItsFirstCarAtLevelOne) {
    ASSERT_EQ(catalogue_.OwnedCars.size(), 1u);
    EXPECT_EQ(catalogue_.OwnedCars[0].ID, "LaraCar");
    EXPECT_EQ(catalogue_.OwnedCars[0].Level, 1);
    EXPECT_TRUE(catalogue_.IsPurchased("LaraCar"));
    EXPECT_FALSE(catalogue_.IsPurchased("Buggy"));
}

TEST_F(CarsDataTest, EveryCarTakesItsOwnedLevelAndAnUnownedOneLevelOne) {
    cars_[0].level = 7;
    // Buggy takes 5, LaraCar's old 7 falls to 1 as it is no longer owned, and Retired matches no
    // car.
    catalogue_.OwnedCars = {{"Buggy", 5}, {"Retired", 9}};
    catalogue_.LoadOwnedCars();
    EXPECT_EQ(cars_[0].level, 1);
    EXPECT_EQ(cars_[1].level, 5);
    EXPECT_EQ(cars_[2].level, 1);
}

TEST_F(CarsDataTest, ACarsIndexIsItsPlaceInTheCatalogue) {
    struct Case {
        const char* id;
        int index;
    };
    for (const Case& c : {Case{"LaraCar", 0}, Case{"BossCar", 2}, Case{"Retired", -1}, Case{"", -1}}) {
        EXPECT_EQ(catalogue_.ReturnCarIndex(c.id), c.index) << c.id;
    }
}

}  // namespace
