// Oriental: gardens and lantern streets. Walled gardens behind gates, ponds crossed by small
// bridges, a hanging sign over the valley road, and a palace held by two commanders.
#include "Campaign.h"

namespace mapgen {

namespace {

// Lantern Street: one long street with alleys to the north and south; the hotel sign hangs
// over the middle of the street. The player holds the hives of its end of the street; the enemy
// lands with little.
void map17(MapBuilder& b)
{
    const auto home = b.hive({200, 620});
    const auto corner = b.point({440, 620});
    const auto shop = b.hive({680, 620});
    const auto lane = b.point({870, 660});
    const auto square = b.hive({1024, 720});
    const auto tea = b.hive({440, 300}, "air");
    const auto alley = b.point({680, 270});
    const auto shrine = b.hive({840, 250});
    const auto bath = b.hive({420, 900}, "heavy");
    const auto steps = b.point({720, 900});
    const auto market = b.hive({1024, 940});
    b.path({home, corner, shop, lane, square});
    b.path({corner, tea, alley, shrine});
    b.path({corner, bath, steps, market});
    b.road(alley, shop);
    b.road(steps, shop);
    b.start(1, home, 60);
    for (const auto& hive : {bath, tea, shop, shrine}) b.start(1, hive, 35);
    b.mirrorX({});
    b.road(shrine, b.twin(shrine));
    b.start(2, b.twin(home), 26);
}

// Bamboo Gate: walled gardens on the middle road, each entered by its gates; the long ways
// round go by the north and south paths. The player holds its garden and both ways round; the
// enemy holds only its home, with a garrison the player must wear down: a small one, or a second
// camp, made the battle a quick sweep or a lost one.
void map16(MapBuilder& b)
{
    const auto home = b.hive({220, 580});
    const auto gateW = b.door({500, 580});
    const auto garden = b.hive({640, 580}, "heavy");
    const auto gateE = b.door({780, 580});
    const auto courtGate = b.door({890, 580});
    const auto court = b.hive({1024, 580}, "control");
    const auto north = b.hive({420, 300}, "air");
    const auto grove = b.hive({760, 260});
    const auto peak = b.hive({1024, 240}, "tesla");
    const auto south = b.hive({420, 880});
    const auto pond = b.hive({760, 900});
    const auto bridgeS = b.point({1024, 940});
    b.path({home, gateW, garden, gateE, courtGate, court});
    b.path({home, north, grove, peak});
    b.path({home, south, pond, bridgeS});
    b.roomOn({gateW, b.bare({640, 430}), gateE, b.bare({640, 730})});
    b.start(1, home, 70);
    for (const auto& hive : {north, south, garden, grove, pond, peak}) b.start(1, hive, 42);
    const auto top = b.bare({1024, 450});
    b.mirrorX({});
    b.roomOn({courtGate, top, b.twin(courtGate), b.bare({1024, 710})});
    b.start(2, b.twin(home), 260);
}

// Koi Bridges: the camps face each other north and south; the tesla in the middle pond is
// reached only by the garden bridges. The player holds its row and the western flank; the enemy
// lands with little.
void map27(MapBuilder& b)
{
    const auto home = b.hive({1024, 240});
    const auto west = b.hive({640, 300});
    const auto east = b.hive({1408, 300}, "heavy");
    const auto pathW = b.point({800, 460});
    const auto pathE = b.point({1248, 460});
    const auto farW = b.hive({300, 420}, "air");
    const auto farE = b.hive({1748, 420});
    const auto flankW = b.hive({480, 580}, "control");
    const auto flankE = b.hive({1568, 580});
    const auto pond = b.hive({1024, 580}, "tesla");
    b.path({farW, west, home, east, farE});
    b.path({west, pathW});
    b.path({east, pathE});
    b.path({farW, flankW});
    b.path({farE, flankE});
    b.path({pathW, flankW});
    b.path({pathE, flankE});
    b.bridge(west, pathW, pond);
    b.bridge(east, pathE, pond);
    b.start(1, home, 70);
    for (const auto& hive : {west, east, farW, farE, flankW}) b.start(1, hive, 48);
    b.mirrorY({});
    b.start(2, b.twin(home), 3);
    b.start(2, b.twin(east), 3);
}

// The Falling Sign: a huge sign hangs on chains over the valley road; a fortress beast comes
// down that road for the western hives. Once the four towers around the middle fly one flag, a
// tap brings the sign down onto the valley, where it crushes whatever walks beneath it, the beast
// too; the roads over the hills and along the bottom go round it. The beast's lair lies far up in
// the east, so the player has time to take the eastern towers before it reaches the valley.
void map19(MapBuilder& b)
{
    b.reserve({"1", "2", "7", "8", "9", "12", "13", "19", "26", "27", "28", "35", "37", "38", "39", "40"});
    const auto home = b.hive({200, 580}, "normal", "7");
    const auto air = b.hive({320, 300}, "air", "8");
    const auto heavy = b.hive({320, 860}, "heavy", "9");
    const auto north = b.hive({660, 470}, "normal", "1");
    const auto south = b.hive({660, 880}, "normal", "12");
    const auto slopeW = b.point({760, 660}, "19");
    const auto floorW = b.point({900, 780}, "26");
    const auto floorE = b.point({1148, 780}, "27");
    const auto slopeE = b.point({1288, 660}, "28");
    const auto northE = b.hive({1388, 470}, "normal", "2");
    const auto southE = b.hive({1388, 880}, "normal", "13");
    const auto lair = b.point({1880, 160}, "35");
    const auto cliff = b.point({1640, 200});
    const auto ledge = b.point({1500, 620});
    const auto towerN = b.hive({1728, 360}, "tesla");
    const auto towerS = b.hive({1600, 940});
    const auto enemy = b.hive({1880, 560});
    const auto court = b.point({1900, 860});
    b.path({air, home, heavy});
    b.path({air, north, slopeW, south, heavy});
    b.path({slopeW, floorW, floorE, slopeE, northE});
    // The ways round the valley climb in short steps, so that every send but the beast's takes
    // them rather than the valley road.
    b.path({north, b.point({780, 360}), b.point({900, 290}), b.point({1024, 270}), b.point({1148, 290}),
            b.point({1268, 360}), northE});
    b.path({south, b.point({790, 930}), b.point({910, 955}), b.point({1024, 960}), b.point({1138, 955}),
            b.point({1258, 930}), southE});
    b.path({lair, cliff, ledge, slopeE});
    b.path({towerN, enemy, court, towerS, southE});
    // The chains' anchors.
    b.bare({460, 160}, "37");
    b.bare({460, 230}, "38");
    b.bare({1588, 160}, "39");
    b.bare({1588, 230}, "40");
    b.start(1, home, 80);
    for (const auto& hive : {air, heavy, north, south, northE}) b.start(1, hive, 45);
    b.start(2, enemy, 36);
}

// Dragon Court: the palace in the east, with its courts behind three gates, is held by two
// commanders at once. The player holds the west up to the lodge and the northern court; the
// palace's commanders start small.
void map47(MapBuilder& b)
{
    const auto home = b.hive({200, 580});
    const auto north = b.hive({380, 300}, "air");
    const auto south = b.hive({380, 860}, "heavy");
    const auto yard = b.hive({560, 580});
    const auto roadN = b.point({720, 330});
    const auto roadS = b.point({720, 830});
    const auto lodge = b.hive({840, 580}, "control");
    const auto gateN = b.door({1080, 330});
    const auto gateW = b.door({1080, 580});
    const auto gateS = b.door({1080, 830});
    const auto courtN = b.hive({1260, 300}, "tesla");
    const auto courtS = b.hive({1260, 860}, "tesla");
    const auto throne = b.hive({1420, 580});
    const auto wingN = b.hive({1700, 300});
    const auto wingS = b.hive({1700, 860});
    const auto sanctum = b.hive({1860, 580}, "heavy");
    b.path({north, home, south});
    b.path({home, yard, lodge, gateW, throne, sanctum});
    b.path({north, roadN, gateN, courtN, throne, courtS, gateS, roadS, south});
    b.path({yard, roadN});
    b.path({yard, roadS});
    b.path({courtN, wingN, sanctum, wingS, courtS});
    b.start(1, home, 60);
    for (const auto& hive : {north, south, yard, lodge, courtN}) b.start(1, hive, 30);
    b.start(2, throne, 5);
    b.start(2, wingN, 5);
    b.start(3, wingS, 5);
    b.roomOn({b.bare({1080, 150}), b.bare({2000, 150}), b.bare({2000, 1000}), b.bare({1080, 1000}), gateS,
              gateW, gateN});
}

} // namespace

void orientalMaps(Designs& d)
{
    d[17] = map17;
    d[16] = map16;
    d[27] = map27;
    d[19] = map19;
    d[47] = map47;
}

} // namespace mapgen
