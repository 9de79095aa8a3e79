// Doom: black rock split by lava. No leader commands here: the enemy fights at the highest
// level from the first map on.
#include "Campaign.h"

namespace mapgen {

namespace {

// Flame Gate: fire pours from the pit in the north; the tesla below it guards the only road
// across the middle.
void map45(MapBuilder& b)
{
    const auto home = b.hive({220, 580});
    const auto air = b.hive({420, 300}, "air");
    const auto camp = b.hive({420, 860});
    const auto ash = b.hive({640, 580}, "heavy");
    const auto north = b.point({760, 380});
    const auto south = b.point({760, 780});
    const auto gate = b.hive({1024, 480}, "tesla");
    const auto pit = b.hive({1024, 880}, "control");
    b.path({air, home, camp});
    b.road(home, ash);
    b.path({air, north, ash, south, camp});
    b.road(north, gate);
    b.road(south, pit);
    b.start(1, home, 25);
    b.mirrorX({});
    b.start(2, b.twin(home), 30);
}

// Ash Bastion: the player holds the fogged bastion in the middle; enemies come from both
// flanks.
void map48(MapBuilder& b)
{
    const auto lair = b.hive({200, 580});
    const auto north = b.hive({380, 280}, "air");
    const auto south = b.hive({380, 880});
    const auto camp = b.hive({560, 580});
    const auto roadN = b.point({700, 360});
    const auto roadS = b.point({700, 800});
    const auto gate = b.door({820, 580});
    const auto tower = b.hive({1024, 280}, "tesla");
    const auto forge = b.hive({1024, 900}, "heavy");
    const auto bastion = b.hive({1024, 580});
    b.path({north, lair, south});
    b.path({lair, camp, gate, bastion});
    b.path({north, roadN, camp, roadS, south});
    b.road(roadN, tower);
    b.road(roadS, forge);
    b.start(2, lair, 30);
    const auto top = b.bare({1024, 440});
    b.mirrorX({{2, 3}});
    b.roomOn({gate, top, b.twin(gate), b.bare({1024, 730})});
    b.start(1, bastion, 30);
}

// Lava Moat: the enemy sits on an island in a lava lake; the hives on the shore raise the
// bridges, and the enemy's own way out is by air.
void map49(MapBuilder& b)
{
    const auto home = b.hive({200, 580});
    const auto north = b.hive({420, 300}, "air");
    const auto south = b.hive({420, 860}, "heavy");
    const auto camp = b.hive({640, 580});
    const auto roadN = b.point({800, 300});
    const auto roadS = b.point({800, 860});
    const auto shoreN = b.hive({1300, 240});
    const auto shoreS = b.hive({1300, 920}, "tesla");
    const auto shoreW = b.hive({1020, 580}, "control");
    const auto isleN = b.hive({1500, 460}, "tesla");
    const auto isleS = b.hive({1500, 760});
    const auto throne = b.hive({1760, 600});
    const auto eyrie = b.hive({1880, 300}, "air");
    const auto pit = b.hive({1880, 900});
    b.path({north, home, south});
    b.path({home, camp, shoreW});
    b.path({north, roadN, shoreN});
    b.path({south, roadS, shoreS});
    b.road(camp, roadN);
    b.road(camp, roadS);
    b.path({isleN, throne, isleS, isleN});
    b.path({eyrie, throne, pit});
    b.bridge(shoreN, shoreN, isleN);
    b.bridge(shoreS, shoreS, isleS);
    b.bridge(shoreW, shoreW, isleN);
    b.start(1, home, 30);
    b.start(2, throne, 35);
    b.start(2, eyrie, 20);
}

// Last Stand: the player's keep in the middle, enemy camps in all four corners.
void map50(MapBuilder& b)
{
    const auto campN = b.hive({220, 260});
    const auto campS = b.hive({220, 900});
    const auto west = b.hive({200, 580}, "air");
    const auto north = b.hive({520, 300});
    const auto south = b.hive({520, 860}, "heavy");
    const auto yard = b.point({560, 580});
    const auto gate = b.door({800, 580});
    const auto tower = b.hive({1024, 300}, "tesla");
    const auto keep = b.hive({1024, 580});
    b.path({campN, west, campS});
    b.path({campN, north, yard, south, campS});
    b.path({west, yard, gate, keep});
    b.road(north, tower);
    b.start(2, campN, 30);
    b.start(2, campS, 20);
    const auto top = b.bare({1024, 440});
    b.turn({{2, 3}});
    b.road(south, b.twin(tower));
    b.road(b.twin(south), tower);
    b.roomOn({gate, top, b.twin(gate), b.twin(top)});
    b.start(1, keep, 35);
}

} // namespace

void doomMaps(Designs& d)
{
    d[45] = map45;
    d[48] = map48;
    d[49] = map49;
    d[50] = map50;
}

} // namespace mapgen
