// "UpdateProfileStageProgress" on a real server: the stamp moves up to the game data's once, and the
// reply is the whole record the client installs.

#include "backend/tests/functions/FunctionFixture.h"

namespace backend {
namespace {

class UpdateProfileStageProgressTest : public FunctionFixture {
protected:
    // Puts the game data's stamp at 5000, the mark that the profile stamps 0, 5000 and 9000 in the
    // tests fall below, on and above.
    void SetUp() override {
        FunctionFixture::SetUp();
        SeedGameData({{"LastStageUpdateTime", {{"value", 5000}}}});
    }
    // One builder gives both the seeded profile and the expected one, so gold and stages must come
    // back untouched and only the stamp may differ.
    nlohmann::json StatsStampedAt(std::int64_t stamp) {
        return {{"Gold", 40}, {"Stages", {{{"ID", "Stage1"}}}}, {"LastStageUpdateTime", {{"value", stamp}}}};
    }
};

TEST_F(UpdateProfileStageProgressTest, AnEarlierStampMovesUpOnceAndTheWholeRecordComesBack) {
    SeedProfile(StatsStampedAt(0));
    const Reply updated = Call("UpdateProfileStageProgress", {});
    EXPECT_EQ(updated.status, 200);
    EXPECT_EQ(updated.body, StatsStampedAt(5000));
    EXPECT_EQ(Stored(), StatsStampedAt(5000));
    // The first call has stored 5000, so the same request now finds nothing to move and gets 260
    // instead of 200.
    EXPECT_EQ(Call("UpdateProfileStageProgress", {}).status, 260);
}

TEST_F(UpdateProfileStageProgressTest, AStampAsRecentAsTheGameDataOrARequestOutOfItsSettingsChangesNothing) {
    // The "other settings" row keeps stamp 0, which would move up under "v5", so its 400 comes
    // from the version alone.
    ExpectRefusals("UpdateProfileStageProgress", {
                                                     {"same stamp", StatsStampedAt(5000), "v5", 260},
                                                     {"later stamp", StatsStampedAt(9000), "v5", 260},
                                                     {"other settings", StatsStampedAt(0), "v4", 400},
                                                     {"no profile", nullptr, "v5", 410},
                                                 });
}

}  // namespace
}  // namespace backend
