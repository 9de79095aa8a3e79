// The bottom HUD counters on real maps at 1280x720: no hive of the player lies under them at the
// start, and every hive can be scrolled clear of them (boxes, as drawn on the screen).

#include "BattlePictureFixture.h"
#include "game/battle/world/BattleNode.h"

#include <sstream>

namespace game {
namespace {

class HudCountersClearTest : public BattlePictureFixture, public testing::WithParamInterface<const char*>
{
};

engine::Bounds countersBox(const screenGame& b)
{
    engine::Bounds box;
    for (const engine::Group* o : {b.squadsico.get(), b.squadstxt.get(), b.populationico.get(),
                                   b.populationtxt.get(), b.hivesico.get(), b.hivestxt.get()})
        box.add(o->contentBounds());
    return box;
}

bool meet(const engine::Bounds& a, const engine::Bounds& b)
{
    return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

// The hives (of one side, or of all with side < 0) whose boxes meet the counters'.
std::string hivesUnderCounters(const screenGame& b, int side)
{
    const engine::Bounds counters = countersBox(b);
    std::ostringstream under;
    for (const auto& node : b.nodes)
        if (node->utype == "hive" && node->view && (side < 0 || node->gid == side) &&
            meet(node->view->contentBounds(), counters))
            under << node->_id << " ";
    return under.str();
}

void holdKey(engine::Runtime& rt, const char* name, bool down)
{
    engine::KeyEvent event;
    event.keyName = name;
    event.phase = down ? "down" : "up";
    rt.key(event);
}

TEST_P(HudCountersClearTest, NoHiveStaysUnderTheBottomCounters)
{
    screenGame* b = startBattle(GetParam());
    ASSERT_TRUE(b) << "the battle did not load within 20 s";
    frames(2);
    ASSERT_EQ(runtime.width(), 1280);
    ASSERT_EQ(runtime.height(), 720);
    ASSERT_FALSE(countersBox(*b).isEmpty());
    EXPECT_EQ(hivesUnderCounters(*b, b->player_gid), "")
        << "the player's hives under the counters at the start";

    // Scrolled as far down the map as it goes, the lowest hives stand above the counters.
    holdKey(runtime, "s", true);
    frames(48);
    holdKey(runtime, "s", false);
    frames(1);
    EXPECT_EQ(hivesUnderCounters(*b, -1), "")
        << "hives under the counters with the map scrolled to its bottom";
}

// Maps whose hives met the counters at the start or at the map's bottom edge.
INSTANTIATE_TEST_SUITE_P(Maps, HudCountersClearTest,
                         testing::Values("map3", "map5", "map16", "map27", "map42"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

} // namespace
} // namespace game
