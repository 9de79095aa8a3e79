// The battle's state hash: two copies of one battle hash alike frame for frame, and a change of
// any field the simulation keeps shows in the part that holds it, and only there.

#include "game/battle/play/StateHash.h"

#include "engine/Log.h"
#include "game/battle/hives/Hive.h"
#include "game/battle/spells/SpellButton.h"
#include "game/battle/squads/Squad.h"
#include "support/HeadlessBattle.h"
#include "support/TestFolder.h"

#include <functional>
#include <gmock/gmock.h>

namespace game {
namespace {

// Gives a reference into the battle, valid while the squad exists. It throws when none is alive,
// so a case can't go on without a squad to change.
Squad& firstLiveSquad(screenGame& b)
{
    for (const auto& s : b.units)
        if (!s->dead) return *s;
    throw std::runtime_error("no live squad");
}

// asHive gives null for a node that is not a hive, so the search goes on past plain points.
Hive& firstHive(screenGame& b)
{
    for (const auto& n : b.nodes)
        if (Hive* h = screenGame::asHive(n.get())) return *h;
    throw std::runtime_error("no hive");
}

struct ChangeCase
{
    const char* name;
    // The one part whose hash must differ after the change, named as differingParts reports it.
    const char* part;
    // Changes one field of the copy and gives back what puts it back.
    std::function<std::function<void()>(screenGame&)> change;
};

// The undo subtracts the step instead of restoring a saved value, so the step must cancel exactly
// in the field's type. It holds a reference to the field, so the battle must not be stepped or
// destroyed before it runs. Both arguments must share the type T: a double field takes 1.0, an int
// field 1.
template <class T> std::function<void()> nudge(T& field, T by)
{
    field += by;
    return [&field, by] { field -= by; };
}

const ChangeCase kChanges[] = {
    {"SquadAmount", "squads", [](screenGame& b) { return nudge(firstLiveSquad(b).nano, 1.0); }},
    {"SquadPositionByAHair", "squads", [](screenGame& b) { return nudge(firstLiveSquad(b).x, 1e-9); }},
    {"SquadArmour", "squads", [](screenGame& b) { return nudge(firstLiveSquad(b).armor, 2.0); }},
    {"HiveOwner", "hives", [](screenGame& b) { return nudge(firstHive(b).gid, 1); }},
    {"HiveReloadClock", "hives", [](screenGame& b) { return nudge(firstHive(b).reload, 40.0); }},
    {"HiveBarrier", "hives", [](screenGame& b) { return nudge(firstHive(b).bp, 1.0); }},
    {"SideSquadCounter", "sides", [](screenGame& b) { return nudge(b.game_players[2].uuid, 1.0); }},
    {"SideLimit", "sides", [](screenGame& b) { return nudge(b.limits[1], 1); }},
    {"RoadUnlinked", "nodes",
     [](screenGame& b) -> std::function<void()> {
         BattleNode& n = *b.nodes.front();
         // Copied before pop_back destroys it. Putting it back at the end restores the order as
         // well. The first node must have at least one neighbour.
         const std::string last = n.neighbors.back();
         n.neighbors.pop_back();
         return [&n, last] { n.neighbors.push_back(last); };
     }},
    {"SnapshotTaken", "stats",
     [](screenGame& b) -> std::function<void()> {
         b.stats.snapshots.emplace_back();
         return [&b] { b.stats.snapshots.pop_back(); };
     }},
    {"SideKills", "stats", [](screenGame& b) { return nudge(b.stats.killed[1], 1.0); }},
    {"PlayerKills", "player", [](screenGame& b) { return nudge(b.stats.squads_kills, 1.0); }},
    {"BattleTime", "clock", [](screenGame& b) { return nudge(b.battleMs, 1.0); }},
    {"SpellCooldown", "player",
     [](screenGame& b) -> std::function<void()> {
         SpellButton& button = *b.spells.button("strike");
         // Saved whole, because a cooldown can be empty, and arithmetic could not bring that back.
         const std::optional<double> was = button.cooldown;
         button.cooldown = 1234;
         return [&button, was] { button.cooldown = was; };
     }},
};

// Battle a is never altered and serves as the reference, while b takes the changes one at a time.
// Matching exactly one name fails both when a change goes unseen and when it shows in a second
// part.
TEST(StateHashTest, TwoCopiesHashAlikeAndEveryChangeShowsInItsOwnPartOnly)
{
    const engine::QuietLog quiet;
    // Each battle has its own folder, declared before it and so destroyed after it.
    test::TestFolder left("hash-a"), right("hash-b");
    test::HeadlessBattle a(left.path()), b(right.path());
    // The same two battles run on from one frame to the next, so a drift that begins after frame
    // 48 can still show at 240.
    for (const long long frame : {24LL, 48LL, 240LL}) {
        ASSERT_TRUE(a.runToFrame(frame) && b.runToFrame(frame))
            << "the battles did not reach frame " << frame;
        const StateHash ha = hashBattleState(*a.battle()), hb = hashBattleState(*b.battle());
        EXPECT_EQ(ha.frame, frame);
        EXPECT_THAT(differingParts(ha, hb), testing::IsEmpty()) << "copies of one battle at frame " << frame;
    }
    screenGame& copy = *b.battle();
    ASSERT_GT(copy.units.size(), 1u);
    const StateHash same = hashBattleState(*a.battle());
    for (const ChangeCase& c : kChanges) {
        SCOPED_TRACE(c.name);
        const std::function<void()> undo = c.change(copy);
        EXPECT_THAT(differingParts(same, hashBattleState(copy)), testing::ElementsAre(c.part));
        // Undone before the next case, or later cases would report this part too.
        undo();
        EXPECT_THAT(differingParts(same, hashBattleState(copy)), testing::IsEmpty()) << "undone";
    }
}

TEST(StateHashTest, DumpShowsWhatTheHashCoversReadably)
{
    const engine::QuietLog quiet;
    test::TestFolder folder("hash-dump");
    test::HeadlessBattle game(folder.path());
    ASSERT_TRUE(game.runToFrame(48));
    screenGame& b = *game.battle();
    const StateDump dump = dumpBattleState(b);
    std::vector<std::string> names;
    for (const auto& [name, lines] : dump) names.push_back(name);
    EXPECT_THAT(names, testing::ElementsAre("clock", "sides", "hives", "nodes", "squads", "stats", "player"));
    const Squad& s = firstLiveSquad(b);
    // Index 4 is "squads" in the order checked just above; a part added before it would shift this
    // index.
    const auto& squads = dump[4].second;
    // One entry for each squad in the list, dead ones included.
    ASSERT_EQ(squads.size(), b.units.size());
    EXPECT_THAT(squads, testing::Contains(testing::HasSubstr("squad=" + s._id + " utype=" + s.utype)));
    EXPECT_THAT(dump[0].second, testing::ElementsAre(testing::StartsWith("frame=48 ")));

    // Online each game holds only its own player's spell buttons and totals: they stay out.
    b.multiplayer = true;
    // "player" comes last in a full dump, so with it left out "stats" is at the end.
    EXPECT_EQ(dumpBattleState(b).back().first, "stats");
}

// A hash is written as exactly 16 lowercase hex digits, and the value here begins with a zero
// digit to show that padding is kept. Several of the bad texts also have 16 characters, such as
// those with a minus sign or 0x, which common number parsers accept, so checking the length is not
// enough.
TEST(StateHashTest, HashTextReadsBackAndRefusesAnythingElse)
{
    std::uint64_t hash = 0;
    ASSERT_TRUE(parseHashText(hashText(0x0123456789abcdefull), hash));
    EXPECT_EQ(hash, 0x0123456789abcdefull);
    for (const char* bad : {"", "0123456789abcde", "0123456789abcdef0", "0123456789ABCDEF",
                            "-123456789abcdef", "0x23456789abcdef", "0123456789abcdeg"}) {
        EXPECT_FALSE(parseHashText(bad, hash)) << bad;
    }
}

} // namespace
} // namespace game
