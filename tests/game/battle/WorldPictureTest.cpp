// The battle's world drawn by the software renderer with the shipped art, on map37: markers and
// icons that lie under the hive bodies must still show beside them.

#include "BattlePictureFixture.h"
#include "game/battle/world/BattleNode.h"
#include "game/lib/ombrelArt.h"

#include <algorithm>

namespace game {
namespace {

using WorldPictureTest = BattlePictureFixture;

// A box in world units around a node.
struct WorldBox
{
    double x0, y0, x1, y1;
};

TEST_F(WorldPictureTest, TargetRingAndBridgeIconShowBesideTheHiveBodies)
{
    screenGame* b = startBattle("map37");
    ASSERT_TRUE(b) << "the battle on map37 did not load within 20 s";
    frames(48); // the curtain lifts
    const int w = static_cast<int>(runtime.width()), h = static_cast<int>(runtime.height());
    engine::sdl::SurfaceTarget plain(w, h), marked(w, h);
    ASSERT_TRUE(marked.valid());
    // Pixels that differ between the two pictures in the box, and the box's size on the screen.
    const auto changed = [&](const BattleNode& n, WorldBox box) {
        const engine::Point a = b->nodesLayer->localToContent(n.x + box.x0, n.y + box.y0);
        const engine::Point c = b->nodesLayer->localToContent(n.x + box.x1, n.y + box.y1);
        const int x0 = std::max(0, static_cast<int>(a.x)), y0 = std::max(0, static_cast<int>(a.y));
        const int x1 = std::min(w, static_cast<int>(c.x)), y1 = std::min(h, static_cast<int>(c.y));
        EXPECT_GT((x1 - x0) * (y1 - y0), 50) << "the box should lie on the screen";
        return std::pair{changedPixels(plain, marked, x0, y0, x1, y1), (x1 - x0) * (y1 - y0)};
    };

    // The target ring, placed as a drag over a hive places it: its sides show left and right of
    // the widest hive body (hive_bot_2 is 140 wide, the tops at most 112).
    for (const char* id : {"7", "10"}) {
        SCOPED_TRACE(id);
        const BattleNode& hive = *b->node(id);
        plain.render(runtime.stage(), *text);
        auto marker = addGfxByID(app, *b->markersLayer, hive.x, hive.y - 60, "attack_over");
        marked.render(runtime.stage(), *text);
        marker->removeSelf();
        const auto [left, leftArea] = changed(hive, {-92, -80, -72, -40});
        const auto [right, rightArea] = changed(hive, {72, -80, 92, -40});
        EXPECT_GT(left, leftArea / 10) << "the ring shows left of the body";
        EXPECT_GT(right, rightArea / 10) << "the ring shows right of the body";
    }

    // The bridge icon of the tesla column: drawn under the column and the flag, its glyph stands
    // to their right.
    const BattleNode& tesla = *b->node("10");
    ASSERT_TRUE(tesla.bridgeIcon);
    tesla.bridgeIcon->isVisible = false;
    plain.render(runtime.stage(), *text);
    tesla.bridgeIcon->isVisible = true;
    marked.render(runtime.stage(), *text);
    const auto [beside, area] = changed(tesla, {50, -112, 96, -68});
    EXPECT_GT(beside, area / 10) << "the bridge glyph shows beside the column";
}

} // namespace
} // namespace game
