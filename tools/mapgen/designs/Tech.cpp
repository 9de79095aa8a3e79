// Tech: city blocks of metal. Grids, server rooms, relay teslas and magnets; the last map
// walls the enemy into its mainframe.
#include "Campaign.h"

namespace mapgen {

namespace {

// Grid Lock: a street grid; every crossing of the middle column is a hive, the tesla between two
// plain ones. Both sides start light, the player on its home, the hive east of it and both
// corners, so the grid fills up before the fighting; the enemy starts smaller still.
void map3(MapBuilder& b)
{
    const int xs[] = {220, 520, 810, 1024};
    const int ys[] = {260, 580, 900};
    // What stands at each crossing, column by column.
    const char* kind[4][3] = {{"air", "normal", "heavy"},
                              {"", "normal", ""},
                              {"normal", "", "normal"},
                              {"normal", "tesla", "normal"}};
    std::string grid[4][3];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            grid[c][r] = *kind[c][r] ? b.hive({xs[c], ys[r]}, kind[c][r]) : b.point({xs[c], ys[r]});
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r) {
            if (c + 1 < 4) b.road(grid[c][r], grid[c + 1][r]);
            if (r + 1 < 3) b.road(grid[c][r], grid[c][r + 1]);
        }
    const auto coil = b.magnet({370, 420});
    b.road(grid[1][1], coil);
    b.start(1, grid[0][1], 15);
    b.start(1, grid[1][1], 8);
    b.start(1, grid[0][2], 8);
    b.start(1, grid[0][0], 8);
    b.prop("fan", {670, 420});
    b.mirrorX({});
    b.start(2, b.twin(grid[0][1]), 3);
}

// Server Farm: a corridor with server rooms on both sides; each room's hive is fogged until a
// squad steps through its door. The player holds its three server rooms and the control hive.
void map9(MapBuilder& b)
{
    const auto home = b.hive({200, 580});
    const auto hallA = b.point({520, 580});
    const auto hallB = b.point({860, 580});
    const auto centre = b.hive({1024, 580}, "control");
    b.path({home, hallA, hallB, centre});
    const auto server = [&](int x, bool up, const char* kind) {
        const int edge = up ? 460 : 700, far = up ? 160 : 990;
        const auto gate = b.door({x, edge});
        const auto rack = b.hive({x, up ? 300 : 880}, kind);
        b.road(hallA, gate);
        b.road(gate, rack);
        b.roomOn({b.bare({x - 130, far}), b.bare({x + 130, far}), b.bare({x + 130, edge}), gate,
                  b.bare({x - 130, edge})});
        return rack;
    };
    const auto heavy = server(520, true, "heavy");
    const auto air = server(520, false, "air");
    const auto topGate = b.door({860, 460});
    const auto topRack = b.hive({860, 300}, "tesla");
    b.path({hallB, topGate, topRack});
    b.roomOn({b.bare({740, 160}), b.bare({980, 160}), b.bare({980, 460}), topGate, b.bare({740, 460})});
    const auto coil = b.magnet({1024, 780});
    b.road(centre, coil);
    b.start(1, home, 50);
    for (const auto& hive : {heavy, air, centre, topRack}) b.start(1, hive, 25);
    b.prop("fan", {240, 860});
    b.mirrorX({});
    b.start(2, b.twin(home), 8);
}

// Relay Towers: a diagonal lattice of relays; the teslas stand where the lattice narrows. The
// player holds the whole western lattice with strong squads; the enemy lands with little.
void map20(MapBuilder& b)
{
    const auto home = b.hive({220, 880});
    const auto west = b.hive({220, 540});
    const auto south = b.hive({560, 900}, "air");
    const auto relay1 = b.point({400, 710});
    const auto tower = b.hive({600, 560}, "tesla");
    const auto relay2 = b.point({780, 760});
    const auto north = b.hive({420, 300});
    const auto relay3 = b.point({760, 380});
    const auto hub = b.hive({1024, 580}, "heavy");
    const auto top = b.hive({1024, 260});
    b.path({west, home, south});
    b.path({home, relay1, tower, relay2, hub});
    b.path({west, relay1, south, relay2});
    b.path({west, north, relay3, tower});
    b.path({relay3, top});
    b.road(relay3, hub);
    const auto coil = b.magnet({220, 240});
    b.road(north, coil);
    b.start(1, home, 80);
    for (const auto& hive : {west, south, tower, north, hub, top}) b.start(1, hive, 50);
    b.prop("hely", {900, 120});
    b.turn({});
    b.start(2, b.twin(home), 1);
    b.start(2, b.twin(west), 1);
}

// Data Bridge: two platforms over a gap, joined only by the bridges of their edge hives and by
// the air hives' flights. The player holds its whole platform with strong squads; the enemy
// lands with little.
void map23(MapBuilder& b)
{
    const auto home = b.hive({220, 580});
    const auto air = b.hive({420, 280}, "air");
    const auto heavy = b.hive({420, 880}, "heavy");
    const auto yard = b.point({520, 580});
    const auto edgeN = b.hive({760, 360}, "tesla");
    const auto edgeS = b.hive({760, 800});
    const auto pier = b.point({820, 580});
    b.path({air, home, heavy});
    b.path({air, yard, heavy});
    b.path({home, yard, pier});
    b.path({edgeN, pier, edgeS});
    b.road(air, edgeN);
    b.road(heavy, edgeS);
    const auto coil = b.magnet({620, 160});
    b.road(edgeN, coil);
    b.start(1, home, 80);
    for (const auto& hive : {air, heavy, edgeN, edgeS}) b.start(1, hive, 40);
    b.prop("fan", {250, 130});
    b.mirrorX({});
    b.bridge(edgeN, edgeN, b.twin(edgeN));
    b.bridge(edgeS, pier, b.twin(pier));
    b.bridge(b.twin(edgeS), edgeS, b.twin(edgeS));
    b.start(2, b.twin(home), 5);
    b.start(2, b.twin(air), 1);
}

// Mainframe: the fogged core with its teslas stands between the player, who comes in from both
// west corners and holds the three hives between them, and the enemy, who starts beyond it on the
// eastern control hive and the far south.
void map24(MapBuilder& b)
{
    const auto homeN = b.hive({200, 260});
    const auto homeS = b.hive({200, 900});
    const auto west = b.hive({300, 580}, "air");
    const auto north = b.hive({600, 300});
    const auto south = b.hive({600, 860}, "heavy");
    const auto hall = b.point({620, 580});
    const auto gateN = b.door({860, 400});
    const auto gateS = b.door({860, 760});
    const auto gateW = b.door({860, 580});
    const auto coreN = b.hive({1040, 340}, "tesla");
    const auto coreS = b.hive({1040, 820}, "tesla");
    const auto core = b.hive({1100, 580});
    const auto east = b.hive({1440, 580}, "control");
    const auto farN = b.hive({1500, 280});
    const auto farS = b.hive({1500, 880});
    const auto exitN = b.point({1760, 440});
    const auto exitS = b.point({1760, 720});
    b.path({homeN, west, homeS});
    b.path({homeN, north, gateN, coreN, core});
    b.path({homeS, south, gateS, coreS, core});
    b.path({west, hall, gateW, core});
    b.path({north, hall, south});
    b.path({core, east});
    b.path({coreN, farN, exitN, east, exitS, farS, coreS});
    const auto coil = b.magnet({1880, 580});
    b.road(east, coil);
    b.start(1, homeN, 50);
    b.start(1, homeS, 50);
    for (const auto& hive : {west, north, south}) b.start(1, hive);
    b.start(2, farS, 10);
    b.start(2, east, 10);
    b.roomOn({b.bare({860, 200}), b.bare({1280, 200}), b.bare({1280, 960}), b.bare({860, 960}), gateS, gateW,
              gateN});
    b.prop("hely", {1800, 180});
}

} // namespace

void techMaps(Designs& d)
{
    d[3] = map3;
    d[9] = map9;
    d[20] = map20;
    d[23] = map23;
    d[24] = map24;
}

} // namespace mapgen
