// Doom: black rock split by lava. No leader commands here: the enemy fights at the highest
// level from the first map on, and its squads shrug off the player's in a fight. So each map
// holds it to one champion on a hive that grows nothing, and lines the champion's road with
// the player's teslas, the one thing that wears it down; the champion's size sets how often it
// breaks through.
#include "Campaign.h"

namespace mapgen {

namespace {

// Flame Gate: fire pours from the pit in the north; the one road across the middle runs under
// the player's teslas, the last of them near the enemy's gate.
void map45(MapBuilder& b)
{
    const auto home = b.hive({220, 580});
    const auto air = b.hive({420, 300}, "air");
    const auto camp = b.hive({420, 860});
    const auto front = b.hive({600, 580});
    const auto westGun = b.hive({760, 800}, "tesla");
    const auto gate = b.hive({1100, 800}, "tesla");
    const auto eastGun = b.hive({1560, 780}, "tesla");
    const auto pit = b.hive({1024, 440}, "control");
    const auto w = b.point({880, 580});
    const auto m = b.point({1180, 580});
    const auto e = b.point({1460, 580});
    const auto enemy = b.hive({1828, 580}, "control");
    b.path({air, home, camp});
    b.path({home, front, w, m, e, enemy});
    b.path({air, front, camp});
    b.path({camp, westGun, gate, eastGun});
    b.path({w, pit, m});
    b.start(1, home, 25);
    for (const auto& gun : {westGun, gate, eastGun}) b.start(1, gun, 10);
    b.start(2, enemy, 85);
}

// Ash Bastion: the player holds the fogged bastion in the middle, with guns along the western
// ash road where the enemy's champion comes; a lesser host holds the east.
void map48(MapBuilder& b)
{
    const auto lair = b.hive({200, 580}, "control");
    const auto ashW = b.point({440, 580});
    const auto ashE = b.point({680, 580});
    const auto gate = b.door({860, 580});
    const auto gun1 = b.hive({340, 780}, "tesla");
    const auto gun2 = b.hive({620, 780}, "tesla");
    const auto gun3 = b.hive({880, 780}, "tesla");
    const auto roadN = b.point({700, 360});
    const auto tower = b.hive({1024, 280});
    const auto forge = b.hive({1024, 900}, "heavy");
    const auto bastion = b.hive({1024, 580}, "control");
    b.path({lair, ashW, ashE, gate, bastion});
    b.path({ashE, roadN, tower});
    b.path({gun1, gun2, gun3, forge, bastion});
    const auto eastGate = b.door({1188, 580});
    const auto fieldN = b.hive({1380, 300});
    const auto fieldS = b.hive({1380, 860}, "air");
    const auto ford = b.point({1420, 580});
    const auto den = b.hive({1848, 580});
    const auto denN = b.hive({1668, 300});
    const auto denS = b.hive({1668, 860});
    b.path({bastion, eastGate, ford, den});
    b.path({tower, fieldN, ford, fieldS, forge});
    b.path({denN, den, denS});
    b.path({fieldN, denN});
    b.path({fieldS, denS});
    b.roomOn({gate, b.bare({1024, 440}), eastGate, b.bare({1024, 730})});
    b.start(2, lair, 109);
    b.start(3, den, 30);
    b.start(1, bastion, 30);
    for (const auto& hive : {gun1, gun2, gun3, tower, forge}) b.start(1, hive, 10);
}

// Lava Moat: the enemy's champion sits on an island in a lava lake; the hives on the shore
// raise the bridges, and the player's guns cover the western one.
void map49(MapBuilder& b)
{
    const auto home = b.hive({200, 580});
    const auto north = b.hive({420, 300}, "air");
    const auto south = b.hive({420, 860}, "heavy");
    const auto camp = b.hive({640, 580});
    const auto roadN = b.point({800, 300});
    const auto roadS = b.point({800, 860});
    const auto shoreN = b.hive({1300, 240});
    const auto shoreS = b.hive({1300, 940});
    const auto shoreW = b.hive({1020, 580}, "control");
    const auto gun0 = b.hive({820, 740}, "tesla");
    const auto gun1 = b.hive({1180, 780}, "tesla");
    const auto gun2 = b.hive({1440, 800}, "tesla");
    const auto isleN = b.point({1500, 420});
    const auto isleW = b.point({1480, 600});
    const auto isleS = b.point({1640, 800});
    const auto throne = b.hive({1760, 600}, "air");
    b.path({north, home, south});
    b.path({home, camp, shoreW});
    b.path({north, roadN, shoreN});
    b.path({south, roadS, shoreS});
    b.road(camp, roadN);
    b.road(camp, roadS);
    b.path({roadS, gun1, gun2});
    b.road(roadS, gun0);
    b.path({isleN, throne, isleS});
    b.road(isleW, throne);
    b.bridge(shoreN, shoreN, isleN);
    b.bridge(shoreS, shoreS, isleS);
    b.bridge(shoreW, shoreW, isleW);
    b.start(1, home, 30);
    b.start(1, shoreW, 20);
    for (const auto& gun : {gun0, gun1, gun2}) b.start(1, gun, 10);
    b.start(2, throne, 50);
}

// Last Stand: the player's keep in the middle, enemy camps in three corners. The champion of
// the north-western camp comes down the ridge road under the player's guns; the eastern camps
// send a lesser host.
void map50(MapBuilder& b)
{
    const auto lair = b.hive({220, 260}, "control");
    const auto ridgeW = b.point({470, 230});
    const auto ridgeE = b.point({740, 230});
    const auto tower = b.hive({1024, 300}, "control");
    const auto gunW = b.hive({420, 420}, "tesla");
    const auto gunE = b.hive({700, 420}, "tesla");
    const auto west = b.hive({200, 580}, "air");
    const auto campS = b.hive({220, 900});
    const auto south = b.hive({520, 860}, "heavy");
    const auto yard = b.point({560, 580});
    const auto gateW = b.door({800, 580});
    const auto keep = b.hive({1024, 580});
    b.path({lair, ridgeW, ridgeE, tower, keep});
    b.path({campS, west, gunW, gunE, yard});
    b.path({west, yard, gateW, keep});
    b.path({campS, south, yard});

    const auto campNE = b.hive({1828, 260});
    const auto campSE = b.hive({1828, 900});
    const auto east = b.hive({1848, 580}, "air");
    const auto forge = b.hive({1528, 300}, "heavy");
    const auto field = b.hive({1528, 860});
    const auto yardE = b.point({1488, 580});
    const auto gateE = b.door({1248, 580});
    const auto pylon = b.hive({1024, 860}, "tesla");
    b.path({campNE, east, campSE});
    b.path({campNE, forge, yardE, field, campSE});
    b.path({east, yardE, gateE, keep});
    b.path({south, pylon, field});
    b.road(forge, tower);
    const auto gunN = b.hive({1200, 440}, "tesla");
    b.road(gunN, keep);
    b.roomOn({gateW, b.bare({1024, 440}), gateE, b.bare({1024, 720})});

    b.start(2, lair, 103);
    b.start(3, campNE, 20);
    b.start(3, campSE, 30);
    b.start(1, keep, 35);
    for (const auto& hive : {gunW, gunE, gunN, tower, campS}) b.start(1, hive, 10);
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
