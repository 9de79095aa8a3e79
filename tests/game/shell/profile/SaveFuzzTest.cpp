/*
 * Damages a valid save at random, loads it and checks that the resulting profile is usable and
 * stable. Each of the 200 rounds starts from the same stored document, while the App carries on
 * from the round before. The seed is fixed, so a failing round can be repeated.
 */
#include "ProfileFixture.h"
#include "engine/Random.h"
#include "game/shell/profile/Profile.h"
#include "game/shell/profile/Saves.h"

// Damaged profiles never crash the game: every field is repaired to something the game can use,
// and what was read saves and reads back the same.
namespace game {

namespace {

using nlohmann::json;

// The range is inclusive and must match the ten values above; a value added to the list needs a
// wider range.
json oddValue(engine::Random& random)
{
    const json values[] = {
        nullptr, "text", json::array({1, "2"}), json::object({{"a", 1}}), -1e300, 1e300, 0.5, -3, "l9", true};
    return values[random.range(0, 9)];
}

TEST_F(ProfileFixture, DamagedSaveFilesAreRepairedAndRoundTrip)
{
    login_obj_reset(app);
    ASSERT_TRUE(saveData(app));
    const json original = readDocument(kSaveFile);
    engine::Random random(11);
    const engine::QuietLog quiet;
    for (int round = 0; round < 200; ++round) {
        json doc = original;
        // A new player has no map records, so one is added to give the damage a nested object to
        // reach.
        doc["maps_stats"] = {{"map6", {{"stars", 2}}}};
        // Rounds make one to five changes, and a later change may hit a field already damaged.
        for (int k = 0; k < 1 + round % 5; ++k) {
            auto it = doc.begin();
            std::advance(it, static_cast<long>(random.range(0, static_cast<long long>(doc.size()) - 1)));
            // About half the time a non-empty object is damaged inside instead of being replaced
            // whole.
            if (it->is_object() && !it->empty() && random.range(0, 1) == 0) {
                auto inner = it->begin();
                std::advance(inner,
                             static_cast<long>(random.range(0, static_cast<long long>(it->size()) - 1)));
                *inner = oddValue(random);
            } else {
                *it = oddValue(random);
            }
        }
        writeDocument(kSaveFile, doc.dump());
        loadData(app);

        const LoginObj& p = app.login_obj;
        EXPECT_TRUE(app.rules.domains.count(p.domain)) << doc.dump();
        EXPECT_GE(p.gid, 1);
        EXPECT_LE(p.gid, 9);
        const Commander* light = findCommander(app.rules, p.light);
        EXPECT_TRUE(light && light->itype == "light") << p.light;
        for (const auto& [name, value] : p.items) EXPECT_FALSE(name.empty());

        // The first save writes the repaired profile; loading and saving that must give the same
        // document, or repairs would drift from one start to the next.
        ASSERT_TRUE(saveData(app));
        const json written = readDocument(kSaveFile);
        loadData(app);
        ASSERT_TRUE(saveData(app));
        EXPECT_EQ(readDocument(kSaveFile), written) << "a repaired profile reads back the same";
    }
}

} // namespace
} // namespace game
