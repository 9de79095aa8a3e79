// Alien: living ground. Webs of veins, cells with membranes for doors, spore magnets, and the
// nest at the heart of the last map.
#include "Campaign.h"

namespace mapgen {

namespace {

// Outbreak: a web of veins; whatever the enemy grows strongest turns into the virus.
void map25(MapBuilder& b)
{
    const auto home = b.hive({200, 580});
    const auto north = b.hive({380, 320});
    const auto south = b.hive({380, 840}, "air");
    const auto cell = b.hive({560, 580}, "heavy");
    const auto veinN = b.point({700, 380});
    const auto veinS = b.point({700, 780});
    const auto crown = b.hive({900, 250});
    const auto root = b.hive({900, 910});
    const auto heart = b.hive({1024, 580}, "control");
    b.path({north, home, south});
    b.path({north, cell, south});
    b.road(home, cell);
    b.path({north, veinN, cell, veinS, south});
    b.path({veinN, crown});
    b.path({veinS, root});
    b.path({veinN, heart, veinS});
    b.start(1, home, 25);
    b.mirrorX({});
    b.road(crown, b.twin(crown));
    b.road(root, b.twin(root));
    b.start(2, b.twin(home), 30);
}

// Hive Mind: a triangle web between opposite corners; the brain in the middle is a fogged
// cell with three ways in.
void map26(MapBuilder& b)
{
    const auto home = b.hive({220, 880});
    const auto bud = b.hive({230, 520}, "air");
    const auto pod = b.hive({560, 900});
    const auto node = b.point({480, 700});
    const auto lobe = b.hive({620, 420}, "heavy");
    const auto stalk = b.point({780, 720});
    const auto sinew = b.door({860, 520});
    const auto brain = b.hive({1024, 580}, "tesla");
    const auto tip = b.hive({420, 260});
    b.path({bud, home, pod});
    b.path({bud, node, pod});
    b.road(home, node);
    b.path({node, lobe, sinew, brain});
    b.path({node, stalk, brain});
    b.road(pod, stalk);
    b.path({bud, tip, lobe});
    b.start(1, home);
    const auto top = b.bare({1000, 400});
    b.turn({});
    b.roomOn({sinew, top, b.twin(stalk), b.twin(sinew), b.twin(top), stalk});
    b.road(tip, b.twin(pod));
    b.road(b.twin(tip), pod);
    b.start(2, b.twin(home), 30);
    b.start(2, b.twin(bud), 20);
}

// Spore Garden: the camps face each other north and south; spore magnets hang off the middle
// hives, and two spore rooms lie on the flanks.
void map28(MapBuilder& b)
{
    const auto home = b.hive({1024, 240});
    const auto west = b.hive({660, 280}, "air");
    const auto east = b.hive({1388, 280});
    const auto stemW = b.point({480, 480});
    const auto stemE = b.point({1568, 480});
    const auto podW = b.hive({260, 580}, "heavy");
    const auto podE = b.hive({1788, 580}, "heavy");
    const auto bedW = b.hive({760, 580});
    const auto bedE = b.hive({1288, 580}, "control");
    const auto sporeW = b.magnet({640, 430});
    const auto sporeE = b.magnet({1408, 430});
    b.path({west, home, east});
    b.path({west, stemW, podW});
    b.path({east, stemE, podE});
    b.path({stemW, bedW});
    b.path({stemE, bedE});
    b.road(bedW, sporeW);
    b.road(bedE, sporeE);
    b.start(1, home);
    b.mirrorY({});
    b.road(bedW, bedE);
    b.roomOn({stemW, b.bare({140, 440}), b.bare({140, 720}), b.twin(stemW), b.bare({400, 580})});
    b.roomOn({stemE, b.bare({1648, 580}), b.twin(stemE), b.bare({1908, 720}), b.bare({1908, 440})});
    b.start(2, b.twin(home), 30);
    b.start(2, b.twin(west), 20);
}

// Membrane: three cells in a row, each behind membranes on both sides; the way round the
// cells runs along the north and the south.
void map29(MapBuilder& b)
{
    const auto home = b.hive({200, 580});
    const auto north = b.hive({400, 280}, "air");
    const auto south = b.hive({400, 880});
    const auto skinW = b.door({420, 580});
    const auto cell = b.hive({560, 580}, "heavy");
    const auto skinE = b.door({700, 580});
    const auto skinM = b.door({850, 580});
    const auto nucleus = b.hive({1024, 580}, "tesla");
    const auto ridge = b.hive({720, 260});
    const auto trench = b.hive({720, 900});
    const auto top = b.point({1024, 300});
    const auto bottom = b.point({1024, 880});
    b.path({north, home, south});
    b.path({home, skinW, cell, skinE, skinM, nucleus});
    b.path({north, ridge, top});
    b.path({south, trench, bottom});
    b.roomOn({skinW, b.bare({560, 440}), skinE, b.bare({560, 720})});
    b.start(1, home, 25);
    const auto cap = b.bare({1024, 440});
    b.mirrorX({});
    b.roomOn({skinM, cap, b.twin(skinM), b.bare({1024, 720})});
    b.start(2, b.twin(home), 35);
    b.start(2, b.twin(cell), 15);
}

// The Nest: the nest fills the middle, fogged, guarded and held from the start; the player
// comes in from the two western corners and the enemy also holds the east.
void map30(MapBuilder& b)
{
    const auto homeN = b.hive({200, 260});
    const auto homeS = b.hive({200, 900});
    const auto west = b.hive({320, 580}, "air");
    const auto north = b.hive({560, 300});
    const auto south = b.hive({560, 860}, "heavy");
    const auto yard = b.point({600, 580});
    const auto mawN = b.door({840, 400});
    const auto mawW = b.door({800, 580});
    const auto mawS = b.door({840, 760});
    const auto eggN = b.hive({1000, 360}, "tesla");
    const auto eggS = b.hive({1000, 800}, "tesla");
    const auto queen = b.hive({1120, 580});
    const auto mawE = b.door({1320, 580});
    const auto eastN = b.hive({1560, 300});
    const auto eastS = b.hive({1560, 860}, "air");
    const auto spawn = b.hive({1820, 580}, "control");
    b.path({homeN, west, homeS});
    b.path({homeN, north, mawN, eggN, queen});
    b.path({homeS, south, mawS, eggS, queen});
    b.path({west, yard, mawW, queen, mawE});
    b.path({north, yard, south});
    b.path({mawE, eastN, spawn, eastS, mawE});
    b.start(1, homeN, 25);
    b.start(1, homeS, 20);
    b.start(2, queen, 40);
    b.start(2, eggN, 15);
    b.start(2, spawn, 25);
    b.roomOn({mawN, b.bare({1080, 180}), mawE, b.bare({1080, 980}), mawS, mawW});
}

} // namespace

void alienMaps(Designs& d)
{
    d[25] = map25;
    d[26] = map26;
    d[28] = map28;
    d[29] = map29;
    d[30] = map30;
}

} // namespace mapgen
