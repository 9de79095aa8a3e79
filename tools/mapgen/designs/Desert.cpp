// Desert: wide sands with long roads, an oasis, a canyon and a fortified keep; the rail line
// runs along the north edge.
#include "Campaign.h"

namespace mapgen {

namespace {

// Dune Sea: long roads between scattered camps; the middle hive sits where every road meets. The
// player starts in the southern camp too.
void map10(MapBuilder& b)
{
    const auto home = b.hive({250, 600});
    const auto air = b.hive({470, 320}, "air");
    const auto camp = b.hive({500, 840});
    const auto well = b.point({690, 590});
    const auto dune = b.hive({820, 300});
    const auto heavy = b.hive({850, 860}, "heavy");
    const auto centre = b.hive({1024, 580});
    b.path({air, home, camp});
    b.path({home, well, centre});
    b.path({air, dune, centre});
    b.path({camp, heavy, centre});
    b.start(1, home);
    b.start(1, camp);
    b.prop("train", {0, 140});
    b.prop("cannon", {640, 140}, 1.5);
    b.mirrorX({});
    b.start(2, b.twin(home), 17);
}

// Oasis: the fogged oasis in the middle holds three hives behind two gates; the camps face each
// other across it, corner to corner. The player starts on its heavy hive too; the enemy with a
// smaller squad.
void map12(MapBuilder& b)
{
    const auto home = b.hive({240, 860});
    const auto west = b.hive({300, 480}, "air");
    const auto heavy = b.hive({600, 890}, "heavy");
    const auto track = b.point({580, 640});
    const auto gate = b.door({780, 580});
    const auto palm = b.hive({900, 440});
    const auto spring = b.hive({1024, 580}, "control");
    const auto north = b.hive({560, 250});
    b.path({west, home, heavy, track, home});
    b.path({west, track, gate, spring});
    b.path({gate, palm, spring});
    b.path({west, north});
    b.start(1, home);
    b.start(1, heavy);
    const auto nw = b.bare({880, 330});
    const auto sw = b.bare({880, 830});
    b.turn({});
    b.roomOn({gate, nw, b.twin(sw), b.twin(gate), b.twin(nw), sw});
    b.prop("train", {0, 120});
    b.start(2, b.twin(home), 16);
}

// Canyon Pass: two roads through a canyon; the ravines on either side are crossed only by
// the bridges their guard hives raise. The player holds the rim and the southern guard; the
// enemy starts small.
void map13(MapBuilder& b)
{
    const auto home = b.hive({220, 580});
    const auto up = b.point({400, 380});
    const auto down = b.point({400, 780});
    const auto guardUp = b.hive({560, 380}, "tesla");
    const auto guardDown = b.hive({560, 780}, "heavy");
    const auto farUp = b.point({830, 380});
    const auto farDown = b.point({830, 780});
    const auto north = b.hive({1024, 380});
    const auto south = b.hive({1024, 780}, "air");
    const auto rim = b.hive({400, 240}, "air");
    b.path({rim, up, home, down, guardDown});
    b.road(up, guardUp);
    b.path({farUp, north});
    b.path({farDown, south});
    b.road(north, south);
    b.bridge(guardUp, guardUp, farUp);
    b.bridge(guardDown, guardDown, farDown);
    b.start(1, home);
    b.start(1, rim);
    b.start(1, guardDown);
    b.prop("cannon", {240, 900}, 1.5);
    b.mirrorX({});
    b.start(2, b.twin(home), 8);
}

// Sandstorm Keep: the enemy holds a walled keep in the east with teslas at both gates; the
// west is open sand, most of it the player's from the start.
void map15(MapBuilder& b)
{
    const auto home = b.hive({220, 560});
    const auto air = b.hive({420, 290}, "air");
    const auto camp = b.hive({440, 840});
    const auto oasis = b.hive({640, 560});
    const auto north = b.point({820, 360});
    const auto south = b.point({820, 760});
    const auto heavy = b.hive({1000, 560}, "heavy");
    const auto gateN = b.door({1200, 380});
    const auto gateS = b.door({1200, 760});
    const auto towerN = b.hive({1400, 300}, "tesla");
    const auto towerS = b.hive({1400, 850}, "tesla");
    const auto keep = b.hive({1600, 560});
    const auto hall = b.hive({1840, 300});
    const auto store = b.hive({1840, 840}, "control");
    b.path({air, home, camp});
    b.path({home, oasis});
    b.path({air, north, oasis, south, camp});
    b.path({north, heavy, south});
    b.path({north, gateN, towerN, keep, towerS, gateS, south});
    b.path({gateN, heavy, gateS});
    b.path({towerN, hall, keep, store, towerS});
    b.start(1, home, 50);
    for (const auto& hive : {air, camp, oasis, heavy}) b.start(1, hive);
    b.start(2, keep, 10);
    b.start(2, hall, 10);
    b.roomOn(
        {gateN, b.bare({1280, 150}), b.bare({2000, 150}), b.bare({2000, 1000}), b.bare({1280, 1000}), gateS});
    b.prop("train", {0, 110});
}

// Sun Temple: the camps face each other north and south; the temple in the middle raises the
// bridges that join the flanks. The player starts with its whole northern row.
void map18(MapBuilder& b)
{
    const auto home = b.hive({1024, 230});
    const auto west = b.hive({700, 270});
    const auto east = b.hive({1348, 270}, "air");
    const auto farWest = b.hive({380, 330}, "heavy");
    const auto farEast = b.hive({1668, 330});
    const auto stairsW = b.point({780, 460});
    const auto stairsE = b.point({1268, 460});
    const auto temple = b.hive({1024, 580}, "control");
    const auto flankW = b.hive({200, 580}, "tesla");
    const auto flankE = b.hive({1848, 580}, "tesla");
    b.path({farWest, west, home, east, farEast});
    b.path({west, stairsW, temple, stairsE, east});
    b.road(farWest, flankW);
    b.road(farEast, flankE);
    b.start(1, home, 40);
    for (const auto& hive : {east, west, farEast, farWest}) b.start(1, hive);
    b.mirrorY({});
    b.bridge(temple, farWest, b.twin(farWest));
    b.bridge(temple, farEast, b.twin(farEast));
    b.start(2, b.twin(home), 14);
    b.start(2, b.twin(farEast), 14);
    b.prop("train", {0, 110});
}

} // namespace

void desertMaps(Designs& d)
{
    d[10] = map10;
    d[12] = map12;
    d[13] = map13;
    d[15] = map15;
    d[18] = map18;
}

} // namespace mapgen
