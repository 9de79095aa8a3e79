// Jungle: the first domain. Open clearings, few hive kinds, one new idea per map; the last two
// maps seat four sides for online rooms.
#include "Campaign.h"

#include <cmath>

namespace mapgen {

namespace {

// First Landing: one road out, two clearings on each side and a camp behind them, the middle
// hive to fight over. The enemy lands with a smaller squad and the player also holds the middle:
// a held-back enemy sits still while it owns as many hives as the player, so with the middle up
// for grabs both sides filled their halves and the battle stalled for minutes in front of it.
void map11(MapBuilder& b)
{
    const auto home = b.hive({220, 600});
    const auto fork = b.point({420, 600});
    const auto north = b.hive({600, 400});
    const auto south = b.hive({600, 800});
    const auto join = b.point({800, 600});
    const auto middle = b.hive({1024, 600});
    const auto back = b.hive({340, 300});
    b.road(home, fork);
    b.road(fork, north);
    b.road(fork, south);
    b.road(north, join);
    b.road(south, join);
    b.road(join, middle);
    b.road(north, back);
    b.start(1, home, 32);
    b.prop("cloud", {0, 140});
    b.mirrorX({});
    b.start(2, b.twin(home), 8);
    b.start(1, middle, 10);
}

// Riverbank: the river splits the map; the ford in the north is a road, the south crossing a
// bridge that only the holder of the ford hive keeps up. Air and heavy hives appear. The player
// also holds the camp on its bank, so the enemy's first rush finds it taken; the enemy lands with
// one bigger squad.
void map1(MapBuilder& b)
{
    const auto home = b.hive({240, 560});
    const auto up = b.point({420, 380});
    const auto down = b.point({420, 740});
    const auto air = b.hive({560, 230}, "air");
    const auto heavy = b.hive({560, 880}, "heavy");
    const auto camp = b.hive({660, 560});
    const auto north = b.point({850, 400});
    const auto south = b.point({850, 740});
    const auto ford = b.hive({1024, 330});
    b.path({air, up, home, down, heavy});
    b.path({up, camp, down});
    b.path({camp, north, ford});
    b.road(camp, south);
    b.start(1, home);
    b.start(1, camp, 10);
    b.prop("cloud", {0, 120});
    b.mirrorX({});
    b.start(2, b.twin(home), 24);
    b.bridge(ford, south, b.twin(south));
}

// Canopy Ring: three camps on a ring of clearings around a tesla in the glade; the two enemy camps
// start smaller than the player's. Only normal hives produce: a free one stands beside the
// player's camp and pink holds the far one, so that orange cannot take both in the first half
// minute and come on with three producers to the player's one.
void map2(MapBuilder& b)
{
    const auto at = [](double deg, double rx, double ry) {
        const double a = deg * M_PI / 180;
        return Pt{int(std::lround(1024 + rx * std::cos(a))), int(std::lround(600 + ry * std::sin(a)))};
    };
    std::vector<std::string> ring;
    const char* kinds[] = {"normal", "normal", "normal", "normal", "heavy", "normal"};
    for (int i = 0; i < 12; ++i)
        ring.push_back(i % 2 == 0 ? b.hive(at(i * 30, 740, 320), kinds[i / 2])
                                  : b.point(at(i * 30, 740, 320)));
    for (int i = 0; i < 12; ++i) b.road(ring[i], ring[(i + 1) % 12]);
    const auto glade = b.hive({1024, 600}, "tesla");
    const auto east = b.point(at(0, 380, 0));
    const auto west = b.point(at(180, 380, 0));
    b.path({ring[0], east, glade, west, ring[6]});
    b.road(ring[3], glade);
    b.road(ring[9], glade);
    b.start(1, ring[6], 29);
    b.start(2, ring[10], 16);
    b.start(3, ring[2], 12);
    b.start(3, ring[0], 10);
    b.prop("hely", {800, 760});
}

// Four Clearings: four camps in the corners; the control hive in the middle holds the two
// bridges that join the heavy hives. The three other camps start smaller.
void map4(MapBuilder& b)
{
    const auto home = b.hive({220, 260});
    const auto east = b.hive({560, 250});
    const auto south = b.hive({340, 450});
    const auto glade = b.point({540, 440});
    const auto heavy = b.hive({790, 410}, "heavy");
    const auto top = b.hive({1024, 240}, "tesla");
    const auto side = b.hive({180, 580}, "air");
    const auto middle = b.hive({1024, 580}, "control");
    b.path({east, home, south, side});
    b.path({east, glade, south});
    b.path({glade, heavy, middle});
    b.road(east, top);
    b.start(1, home, 32);
    b.mirrorX({{1, 2}});
    const auto heavyEast = b.twin(heavy);
    b.mirrorY({{1, 3}, {2, 4}});
    b.bridge(middle, heavy, heavyEast);
    b.bridge(middle, b.twin(heavy), b.twin(heavyEast));
    for (int side : {2, 3, 4}) b.startSize(side, 14);
    b.prop("cloud", {0, 110});
}

// Monsoon Crossroads: four camps turning around a walled glade whose tesla covers every road
// through the middle. The player also holds the camp between its home and its neighbour's, with a
// small squad.
void map7(MapBuilder& b)
{
    const auto one = b.hive({230, 260});
    const auto three = b.hive({230, 900});
    const auto air = b.hive({540, 300}, "air");
    const auto camp = b.hive({480, 600});
    const auto heavy = b.hive({560, 880}, "heavy");
    const auto north = b.point({760, 430});
    const auto south = b.point({760, 740});
    const auto gate = b.door({870, 580});
    const auto glade = b.hive({1024, 580}, "tesla");
    const auto ridge = b.hive({1024, 250});
    b.path({air, one, camp, three, heavy});
    b.path({air, north, camp, south, heavy});
    b.path({north, gate, south});
    b.road(gate, glade);
    b.road(air, ridge);
    b.start(1, one, 20);
    b.start(3, three, 20);
    const auto top = b.bare({1024, 440});
    b.turn();
    b.roomOn({gate, top, b.twin(gate), b.twin(top)});
    b.start(1, camp, 12);
    b.prop("cloud", {0, 130});
}

} // namespace

void jungleMaps(Designs& d)
{
    d[11] = map11;
    d[1] = map1;
    d[2] = map2;
    d[4] = map4;
    d[7] = map7;
}

} // namespace mapgen
