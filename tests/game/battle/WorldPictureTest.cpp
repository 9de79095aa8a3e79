// The battle's world drawn by the software renderer with the shipped art: on map37 markers and
// icons that lie under the hive bodies must still show beside them; on map4 four sides show four
// colours.

#include "BattlePictureFixture.h"
#include "game/battle/squads/Squad.h"
#include "game/battle/world/BattleNode.h"
#include "game/lib/ombrelArt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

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

// The hue most of the object's strongly coloured pixels show (10° bins), read from what changes
// when it is drawn; -1 when nothing coloured shows.
int dominantHue(const engine::sdl::SurfaceTarget& with, const engine::sdl::SurfaceTarget& without)
{
    int bins[36] = {};
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            const engine::sdl::Rgba p = with.pixel(x, y), q = without.pixel(x, y);
            if (p.r == q.r && p.g == q.g && p.b == q.b) continue;
            const int hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
            if (hi < 80 || hi - lo < 60) continue; // ink, metal and shadows carry no side colour
            double h = hi == p.r   ? static_cast<double>(p.g - p.b) / (hi - lo)
                       : hi == p.g ? 2 + static_cast<double>(p.b - p.r) / (hi - lo)
                                   : 4 + static_cast<double>(p.r - p.g) / (hi - lo);
            h *= 60;
            if (h < 0) h += 360;
            ++bins[static_cast<int>(h / 10) % 36];
        }
    const int* top = std::max_element(std::begin(bins), std::end(bins));
    return *top > 0 ? static_cast<int>(top - bins) * 10 + 5 : -1;
}

int hueDistance(int a, int b)
{
    const int d = std::abs(a - b) % 360;
    return std::min(d, 360 - d);
}

// Four Clearings starts four sides; each one's squads and hives show a colour of its own.
TEST_F(WorldPictureTest, EverySideOfAFourSideMapShowsItsOwnColour)
{
    screenGame* b = startBattle("map4");
    ASSERT_TRUE(b) << "the battle on map4 did not load within 20 s";
    frames(48); // the curtain lifts
    const std::map<int, std::string> home = {{1, "1"}, {2, "9"}, {3, "15"}, {4, "21"}};
    for (int i = 0;
         i < 24 * 10 && !std::all_of(home.begin(), home.end(),
                                     [&](const auto& h) { return b->node(h.second)->gid == h.first; });
         ++i)
        frames(1);
    const int w = static_cast<int>(runtime.width()), h = static_cast<int>(runtime.height());
    // The whole world on the screen.
    b->gamemc->xScale = b->gamemc->yScale = std::min(w / 2048.0, h / 1024.0);
    b->gamemc->x = (w - 2048 * b->gamemc->xScale) / 2;
    b->gamemc->y = (h - 1024 * b->gamemc->yScale) / 2;
    engine::sdl::SurfaceTarget with(w, h), without(w, h);
    const auto hueOf = [&](engine::DisplayObject& object) {
        with.render(runtime.stage(), *text);
        object.isVisible = false;
        without.render(runtime.stage(), *text);
        object.isVisible = true;
        return dominantHue(with, without);
    };
    std::map<std::string, int> hues; // "squad 2", "hive 2" ...
    for (const auto& [side, id] : home) {
        const BattleNode& hive = *b->node(id);
        ASSERT_EQ(hive.gid, side) << "side " << side << " took its home hive " << id;
        hues["hive " + std::to_string(side)] = hueOf(*hive.view);
        const auto squad = std::find_if(b->units.begin(), b->units.end(), [&, side = side](const auto& s) {
            return s->gid == side && !s->dead;
        });
        ASSERT_NE(squad, b->units.end()) << "side " << side << " has a squad";
        hues["squad " + std::to_string(side)] = hueOf(*(*squad)->view);
    }
    for (const char* kind : {"hive ", "squad "})
        for (int a = 1; a <= 4; ++a)
            for (int c = a + 1; c <= 4; ++c) {
                const int ha = hues[kind + std::to_string(a)], hc = hues[kind + std::to_string(c)];
                EXPECT_GE(hueDistance(ha, hc), 30)
                    << kind << a << " shows hue " << ha << ", " << kind << c << " hue " << hc;
            }
}

// Raised clear of the HUD band, the view shows ground under the world's bottom edge, not the bare
// screen: the strip right of the counters, below the edge, is no black band. In a window made
// smaller during the battle the counters come along to the new bottom edge.
TEST_F(WorldPictureTest, UnderTheRaisedWorldTheGroundGoesOn)
{
    screenGame* b = startBattle("map11");
    ASSERT_TRUE(b) << "the battle on map11 did not load within 20 s";
    frames(48);
    ASSERT_GE(b->gamemc->numChildren(), 3u);
    EXPECT_EQ(b->gamemc->child(2).get(), b->background.get())
        << "one strip of ground above the world, one below";
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{800, 600}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        runtime.resize(w, h);
        frames(2);
        engine::KeyEvent key;
        key.keyName = "s";
        key.phase = "down";
        runtime.key(key);
        frames(48); // scrolled down as far as it goes
        key.phase = "up";
        runtime.key(key);
        frames(1);
        const int worldBottom = static_cast<int>(std::ceil(b->gamemc->y + 1024 * b->gamemc->yScale));
        ASSERT_LT(worldBottom, h - 20) << "the view did not rise clear of the band";
        const engine::Bounds counters = b->hivestxt->contentBounds();
        EXPECT_GT(counters.yMin, worldBottom - 1) << "the counters stand in the band";
        EXPECT_LT(counters.yMax, h) << "the counters stand on the screen";

        engine::sdl::SurfaceTarget shot(w, h);
        ASSERT_TRUE(shot.valid());
        shot.render(runtime.stage(), *text);
        if (const char* dir = std::getenv("OD_SHOT_DIR"))
            shot.savePng(std::string(dir) + "/world_edge_" + std::to_string(w) + ".png");
        int black = 0, all = 0;
        for (int y = worldBottom + 1; y < h; ++y)
            for (int x = static_cast<int>(counters.xMax) + 20; x < w - 4; ++x, ++all) {
                const engine::sdl::Rgba p = shot.pixel(x, y);
                black += p.r < 16 && p.g < 16 && p.b < 16;
            }
        ASSERT_GT(all, 0);
        EXPECT_LT(black, all / 10) << black << " of " << all << " pixels under the world's edge are black";
    }
}

} // namespace
} // namespace game
